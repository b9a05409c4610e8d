// Villager requests: building, claiming and swapping them, all drawn from the garden's generator.
#include <algorithm>
#include <utility>

#include "garden/garden.h"

namespace sproutle::garden {

namespace {

using Draw = std::function<double()>;

bool isLow(const Draw& draw) { return draw() < 0.5; }

// Three entries: a run of two or three is formed first, then C is inserted into an ordered pair.
void shuffleThree(std::vector<const Plant*>& list, const Draw& draw) {
  const Plant* a = list[0];
  const Plant* b = list[1];
  const Plant* c = list[2];
  // Two equal draws settle the order alone: low, low gives c, b, a and high, high gives a, b, c.
  // Otherwise the first draw orders a and b, and one or two more place c, so a shuffle uses two to
  // four draws and shifts what the generator gives next.
  const bool falling = isLow(draw);
  const bool agrees = isLow(draw) == falling;
  if (agrees) {
    list = falling ? std::vector{c, b, a} : std::vector{a, b, c};
    return;
  }
  const Plant* p = falling ? b : a;
  const Plant* q = falling ? a : b;
  if (!isLow(draw))
    list = {p, q, c};
  else if (isLow(draw))
    list = {c, p, q};
  else
    list = {p, c, q};
}

// At grow 60, draw 0.5 and 8 plots this is 4 × 2 × 2 = 16. The grow floor of 20 and the plot
// factor's cap of 4 keep the count at 144 or less for draws below 1.
double wantedCount(const Plant& plant, double draw, int ownedPlots) {
  const double raw = 240 / std::max(20.0, plant.grow) * (1 + 2 * draw) * std::min(4.0, ownedPlots / 4.0);
  return std::max(2.0, roundHalfUp(raw));
}

}  // namespace

void shuffleForRequest(std::vector<const Plant*>& list, const Draw& draw) {
  if (list.size() == 2) {
    if (isLow(draw)) std::swap(list[0], list[1]);
  } else if (list.size() == 3) {
    shuffleThree(list, draw);
  }
}

Request Garden::newOrder() {
  std::vector<const Plant*> candidates = unlockedPlants();
  if (candidates.empty()) candidates.push_back(&plants[0]);
  // Keeps the last three of the list.
  if (candidates.size() > 3) candidates.erase(candidates.begin(), candidates.end() - 3);

  // The chance is asked before the size is tested, so a lone candidate still takes its turn at the
  // generator.
  const bool twoWants = rng.chance(0.5) && candidates.size() >= 2;
  shuffleForRequest(candidates, [this] { return rng.next(); });
  candidates.resize(twoWants ? 2 : 1);

  Request request;
  double saleValue = 0;
  double xpValue = 0;
  for (const Plant* plant : candidates) {
    const double n = wantedCount(*plant, rng.next(), ownedPlots());
    request.wants.push_back({std::string(plant->id), static_cast<int>(n), 0});
    saleValue += n * plant->coins;
    xpValue += n * plant->xp;
  }
  // The part before the flat 10 is a multiple of 5: a sale value of 47 gives 28.2 / 5, rounded to
  // 6, so 40 coins.
  request.coins = roundHalfUp(saleValue * 0.6 / 5) * 5 + 10;
  request.xp = roundHalfUp(xpValue * 0.8) + 2;
  // Must run before the id is taken, since it resets nextId.
  if (s.nextId > bounds::largestRequestId) numberRequestsFromOne(s);
  request.id = s.nextId;
  s.nextId += 1;
  request.who = std::string(rng.pick(villagerNames));
  return request;
}

bool Garden::orderDone(const Request& request) {
  return std::all_of(request.wants.begin(), request.wants.end(), [](const Want& w) { return w.got >= w.n; });
}

bool Garden::claim(std::int64_t id) {
  auto found = std::find_if(s.orders.begin(), s.orders.end(), [&](const Request& r) { return r.id == id; });
  if (found == s.orders.end() || !orderDone(*found)) return false;
  const auto position = found - s.orders.begin();
  // A copy, because a growing list would leave `found` dangling.
  const Request claimed = *found;
  s.coins = addAmount(s.coins, claimed.coins);
  s.earned = addAmount(s.earned, claimed.coins);
  addXp(claimed.xp);  // may append the third request, so the position is kept as an index
  s.orders[position] = newOrder();
  return true;
}

// Works on unfinished requests too and pays nothing; the replacement takes the same place in the
// list.
bool Garden::skipOrder(std::int64_t id) {
  auto found = std::find_if(s.orders.begin(), s.orders.end(), [&](const Request& r) { return r.id == id; });
  if (found == s.orders.end()) return false;
  *found = newOrder();
  return true;
}

}  // namespace sproutle::garden
