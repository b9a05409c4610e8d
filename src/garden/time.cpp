// Time: growth, watering timers and the fairy helpers, and the catch-up after an absence.
#include <algorithm>
#include <cmath>

#include "garden/garden.h"

namespace sproutle::garden {

void Garden::tick(double dt) {
  // A step that is not a finite time of 0 or more would poison the saved clock and timers.
  if (!std::isfinite(dt) || dt < 0) return;
  s.time = addAmount(s.time, dt);

  // Each plot grows at the speed it had when the step began, even when its watering runs out midway.
  const double sprinklers = 1 + 0.1 * perk("sprinkler");
  for (auto& slot : s.plots) {
    if (!slot || !slot->plant) continue;
    Plot& plot = *slot;
    const double stepSpeed = sprinklers * (plot.water > 0 ? wateredGrowth : 1);
    if (plot.grown < plot.plant->grow) plot.grown = std::min(plot.plant->grow, plot.grown + dt * stepSpeed);
    if (plot.water > 0) plot.water = std::max(0.0, plot.water - dt);
  }

  runFairies(dt);
}

// Each fairy cycle harvests the first ready plot and replants the same seed. A cycle that finds
// nothing throws its time away, so fairy time never builds up while nothing is ready.
void Garden::runFairies(double dt) {
  const int fairies = perk("fairy");
  if (fairies <= 0) return;
  s.fairyT += dt;
  const double interval = fairyCycle / fairies;
  while (s.fairyT >= interval) {
    s.fairyT -= interval;
    if (awayLeft <= 0) {
      s.fairyT = 0;
      return;
    }
    int first = 0;
    while (first < plotSlots && !ready(first)) ++first;
    if (first == plotSlots) {
      s.fairyT = 0;
      return;
    }
    const Plant* seed = s.plots[first]->plant;
    harvest(first, true);
    awayLeft -= 1;
    plant(first, seed->id);
  }
}

AwayResult Garden::away(double seconds) {
  const double caughtUp = std::isnan(seconds) ? 0 : std::clamp(seconds, 0.0, awayCap);
  const double coinsBefore = s.coins;
  const double totalBefore = s.total;

  awayLeft = fairyHarvestsPerAbsence * perk("fairy");
  for (double remaining = caughtUp; remaining > 0; remaining -= catchUpStep) tick(std::min(catchUpStep, remaining));
  awayLeft = unlimited;

  // The catch-up makes no pops or sounds of its own: only level-ups and complete requests remain.
  std::erase_if(events, [](const Event& e) { return e.t != EventKind::level && e.t != EventKind::order; });

  AwayResult result{.seconds = caughtUp, .coins = s.coins - coinsBefore, .harvests = s.total - totalBefore};
  for (int i = 0; i < plotSlots; ++i)
    if (ready(i)) result.ready += 1;
  return result;
}

}  // namespace sproutle::garden
