/*
 * Plays one step on a garden through its own actions, which check their own conditions, so the
 * helpers may try a move that gets refused. Harvesting comes first because it pays coins,
 * completes requests and frees plots for the planting that follows. Purchases use what planting
 * left over, and watering comes last so that new seeds get it too.
 */
#include "garden/bot.h"

#include <algorithm>
#include <functional>

namespace sproutle::garden {

namespace {

struct Purchase {
  double weight;  // ranks the options and decides whether the reserve is kept
  std::function<void()> buy;
};

void sortByWeight(std::vector<Purchase>& options) {
  std::stable_sort(options.begin(), options.end(),
                   [](const Purchase& a, const Purchase& b) { return a.weight < b.weight; });
}

void harvestEverything(Garden& garden) {
  for (int i = 0; i < plotSlots; ++i)
    if (garden.ready(i)) garden.harvest(i);
}

void claimCompleteRequests(Garden& garden) {
  // A copy, so the loop stays valid if claiming changes the garden's list.
  const std::vector<Request> requests = garden.s.orders;
  for (const Request& request : requests)
    if (Garden::orderDone(request)) garden.claim(request.id);
}

// The most advanced seed whose cost fits a share of the coins; the Moonbell when none does.
void plantEmptyPlots(Garden& garden) {
  std::vector<const Plant*> seeds = garden.unlockedPlants();
  std::reverse(seeds.begin(), seeds.end());
  if (seeds.empty()) return;
  std::vector<int> empties;
  for (int i = 0; i < plotSlots; ++i)
    if (garden.s.plots[i] && !garden.s.plots[i]->plant) empties.push_back(i);
  const double share = std::max<std::size_t>(1, empties.size());
  for (int i : empties) {
    // The budget follows the falling coins while the share stays fixed. With 300 coins and two
    // empty plots it is 225, then 150 after a Crystal Rose at 100.
    const double budget = garden.s.coins / share * 1.5;
    auto fits = std::find_if(seeds.begin(), seeds.end(), [&](const Plant* p) { return p->cost <= budget; });
    garden.plant(i, (fits == seeds.end() ? seeds.back() : *fits)->id);
  }
}

std::vector<Purchase> purchaseOptions(Garden& garden) {
  std::vector<Purchase> options;
  // A price of 0 means every plot is owned. Unlike upgrades, a plot is listed even when the coins
  // do not reach.
  if (garden.nextPlotCost() > 0) options.push_back({garden.nextPlotCost(), [&garden] { garden.buyPlot(); }});
  for (const Upgrade& upgrade : upgrades) {
    if (!garden.canUpgrade(upgrade.id)) continue;
    const double favour = upgrade.id == "fairy" ? 0.7 : 1.2;
    // The id is captured by value, but the garden by reference, so an option must not outlive it.
    options.push_back({garden.upgradeCost(upgrade.id) * favour, [&garden, id = upgrade.id] { garden.buyUpgrade(id); }});
  }
  sortByWeight(options);
  if (garden.ownedPlots() == plotSlots) {
    for (const Decoration& decoration : decorations) {
      const bool owned = std::find(garden.s.decor.begin(), garden.s.decor.end(), decoration.id) != garden.s.decor.end();
      if (owned || garden.s.level < decoration.level) continue;
      options.push_back({1.5 * decoration.cost, [&garden, id = decoration.id] { garden.buyDecor(id); }});
    }
    sortByWeight(options);
  }
  return options;
}

void buyWhatIsWorthIt(Garden& garden, double reserve) {
  // Options are rebuilt each round because a purchase changes coins and prices.
  for (int round = 0; round < 3; ++round) {
    const std::vector<Purchase> options = purchaseOptions(garden);
    // Only the lightest option is considered, by weight and not price: a fairy helper costing 5000
    // counts as 3500.
    if (options.empty() || garden.s.coins - options.front().weight < reserve) return;
    options.front().buy();
  }
}

void waterEverything(Garden& garden) {
  for (int i = 0; i < plotSlots; ++i) garden.water(i);
}

}  // namespace

void botStep(Garden& garden, const BotOptions& options) {
  harvestEverything(garden);
  claimCompleteRequests(garden);
  plantEmptyPlots(garden);
  const std::vector<const Plant*> open = garden.unlockedPlants();
  const double reserve = open.empty() ? 0 : 2 * open.back()->cost;
  buyWhatIsWorthIt(garden, reserve);
  if (options.water) waterEverything(garden);
}

}  // namespace sproutle::garden
