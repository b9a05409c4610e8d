// Construction, queries and the player actions of the Garden.
#include "garden/garden.h"

#include <algorithm>
#include <cmath>

namespace sproutle::garden {

namespace {

// Plot numbers from callers are checked here before they index the plots.
bool isPlotIndex(int i) { return i >= 0 && i < plotSlots; }

int requestsDueAt(int level) { return level >= levelOfThirdRequest ? startingRequests + 1 : startingRequests; }

}  // namespace

// A new garden owns slots 9, 10, 13 and 14, the first four of the unlock order.
Garden::Garden(std::uint32_t seed) : rng(seed) {
  for (int k = 0; k < startingPlots; ++k) s.plots[plotUnlockOrder[k]] = Plot{};
  s.coins = startingCoins;
  s.rng = seed;
  while (s.orders.size() < startingRequests) s.orders.push_back(newOrder());
}

Garden::Garden(const GardenRecord& record) : s(record) {
  // The generator is restored before any missing request is drawn, so the draws continue from the
  // saved state.
  rng.setState(record.rng);
  topUpOrders();
}

// Only a damaged save can hold the wrong number of requests: extra ones are let go, missing ones
// are drawn anew, so the request board always shows what the level promises.
void Garden::topUpOrders() {
  const std::size_t due = requestsDueAt(s.level);
  if (s.orders.size() > due) s.orders.resize(due);
  while (s.orders.size() < due) s.orders.push_back(newOrder());
}

GardenRecord& Garden::state() {
  // The record's copy of the generator state goes stale as numbers are drawn. Take the record to
  // be saved from here, not from `s`.
  s.rng = rng.state();
  return s;
}

// ---- Queries ----

int Garden::perk(std::string_view id) const {
  // A perk that was never bought has no entry and reads as level 0.
  for (const Perk& p : s.perks)
    if (p.id == id) return p.level;
  return 0;
}

std::vector<const Plant*> Garden::unlockedPlants() const {
  std::vector<const Plant*> open;
  for (const Plant& p : plants)
    if (p.level <= s.level) open.push_back(&p);
  return open;
}

int Garden::ownedPlots() const {
  return static_cast<int>(std::count_if(s.plots.begin(), s.plots.end(), [](const auto& p) { return p.has_value(); }));
}

double Garden::nextPlotCost() const {
  const int owned = ownedPlots();
  return owned >= plotSlots ? 0 : plotPrice(owned);
}

double Garden::waterTime() const { return baseWaterTime + 30.0 * perk("can"); }

double Garden::speed(const Plot& plot) const {
  // The two bonuses multiply: sprinkler level 2 on a watered plot gives 1.2 x 2 = 2.4.
  return (1 + 0.1 * perk("sprinkler")) * (plot.water > 0 ? wateredGrowth : 1);
}

// The shared guard of queries and actions: nullptr for an index off the grid as well as for a plot
// not yet bought.
const Plot* Garden::ownedPlot(int i) const {
  if (!isPlotIndex(i) || !s.plots[i]) return nullptr;
  return &*s.plots[i];
}

bool Garden::ready(int i) const {
  const Plot* plot = ownedPlot(i);
  return plot && plot->plant && plot->grown >= plot->plant->grow;
}

double Garden::progress(int i) const {
  const Plot* plot = ownedPlot(i);
  if (!plot || !plot->plant) return 0;
  return std::min(1.0, plot->grown / plot->plant->grow);
}

double Garden::timeLeft(int i) const {
  const Plot* plot = ownedPlot(i);
  if (!plot || !plot->plant) return 0;
  // Assumes the present speed lasts, so the answer jumps when water is added or runs out. A
  // Moonbell grown 10 of 20 has 10 s left dry and 5 s watered, without sprinklers.
  return std::max(0.0, (plot->plant->grow - plot->grown) / speed(*plot));
}

double Garden::xpToNext() const { return levelCurve(s.level); }

// ---- Actions ----

bool Garden::plant(int i, std::string_view id) {
  const Plot* plot = ownedPlot(i);
  const Plant* seed = findPlant(id);
  // Every condition is tested before anything changes, so a refused planting costs nothing.
  if (!plot || plot->plant || !seed || seed->level > s.level || s.coins < seed->cost) return false;
  s.coins -= seed->cost;
  Plot& target = *s.plots[i];
  target.plant = seed;
  target.grown = 0;
  s.lastSeed = std::string(seed->id);
  events.push_back({.t = EventKind::plant, .plot = i});
  return true;
}

bool Garden::water(int i) {
  const Plot* plot = ownedPlot(i);
  // Watering again is allowed once at most 1 s of water is left. The time is then set, not added,
  // so water never piles up beyond waterTime().
  if (!plot || !plot->plant || ready(i) || plot->water > 1) return false;
  s.plots[i]->water = waterTime();
  events.push_back({.t = EventKind::water, .plot = i});
  return true;
}

bool Garden::harvest(int i, bool automatic) {
  if (!ready(i)) return false;
  Plot& plot = *s.plots[i];
  // Refers to the catalogue entry, not to the plot, so it stays usable after the plot is cleared
  // below.
  const Plant& crop = *plot.plant;
  const double paid = harvestCoins(crop, perk("soil"));

  s.coins = addAmount(s.coins, paid);
  s.earned = addAmount(s.earned, paid);
  s.total = addAmount(s.total, 1);
  auto counted = std::find_if(s.harvested.begin(), s.harvested.end(),
                              [&](const HarvestCount& h) { return h.plant == crop.id; });
  if (counted == s.harvested.end())
    s.harvested.push_back({std::string(crop.id), 1});
  else
    counted->count = addAmount(counted->count, 1);

  plot = Plot{};
  countDelivery(crop.id);
  events.push_back({.t = EventKind::harvest, .plot = i, .coins = paid, .xp = crop.xp, .plant = crop.id, .automatic = automatic});
  // An automatic harvest earns half the experience, rounded up: 13 instead of 25 for a Crystal
  // Rose. Levels are settled before complete requests are announced, so level events precede the
  // new order events.
  addXp(automatic ? std::ceil(crop.xp / 2) : crop.xp);
  announceCompleteOrders();
  return true;
}

// One harvest fills at most one want of each request that still needs the crop.
void Garden::countDelivery(std::string_view plantId) {
  for (Request& request : s.orders) {
    for (Want& want : request.wants) {
      if (want.plant == plantId && want.got < want.n) {
        want.got += 1;
        // Leaves only the wants of this request; the same harvest still counts for the next
        // request.
        break;
      }
    }
  }
}

// A complete request is announced after every harvest until claimed, once per emptying of the queue.
void Garden::announceCompleteOrders() {
  for (const Request& request : s.orders) {
    if (!orderDone(request)) continue;
    const bool queued = std::any_of(events.begin(), events.end(),
                                    [&](const Event& e) { return e.t == EventKind::order && e.id == request.id; });
    if (!queued) events.push_back({.t = EventKind::order, .id = request.id});
  }
}

void Garden::addXp(double n) {
  s.xp = addAmount(s.xp, n);
  // A loop, because one gain may cross several levels. Level 1 needs 26, so 29 experience leads to
  // level 2 with 3 left over. At the highest level experience just accumulates.
  while (s.level < maxLevel && s.xp >= levelCurve(s.level)) {
    // Subtract before raising the level, as the threshold depends on it.
    s.xp -= levelCurve(s.level);
    s.level += 1;
    Event reached{.t = EventKind::level, .level = s.level};
    for (const Plant& p : plants)
      if (p.level == s.level) reached.unlocks.push_back(p.name);
    events.push_back(std::move(reached));
    if (s.orders.size() < startingRequests + 1 && s.level >= levelOfThirdRequest) s.orders.push_back(newOrder());
  }
}

int Garden::nextPlot() const {
  // Searches for the first gap in the unlock order instead of indexing by the number owned, so a
  // set of plots with gaps still yields a free slot.
  auto slot = std::find_if(plotUnlockOrder.begin(), plotUnlockOrder.end(), [&](int i) { return !s.plots[i]; });
  return slot == plotUnlockOrder.end() ? -1 : *slot;
}

int Garden::buyPlot() {
  const double price = nextPlotCost();
  const int slot = nextPlot();
  // Returns the opened slot, or -1 with nothing spent.
  if (slot < 0 || price == 0 || s.coins < price) return -1;
  s.coins -= price;
  s.plots[slot] = Plot{};
  return slot;
}

double Garden::upgradeCost(std::string_view id) const {
  const Upgrade* upgrade = findUpgrade(id);
  if (!upgrade) return 0;
  const int k = perk(id);
  // Keeps the index inside the cost list. An answer of 0 means nothing to buy: an unknown id or an
  // upgrade at its highest level.
  if (k < 0 || k >= upgrade->max) return 0;
  return upgrade->costs[k];
}

bool Garden::canUpgrade(std::string_view id) const {
  const Upgrade* upgrade = findUpgrade(id);
  const double cost = upgradeCost(id);
  // The test for a cost above 0 matters: without it a finished upgrade would count as affordable.
  return upgrade && cost > 0 && s.level >= upgrade->level && s.coins >= cost;
}

bool Garden::buyUpgrade(std::string_view id) {
  if (!canUpgrade(id)) return false;
  // Charged before the level rises, since the cost is looked up by the current level: the first
  // watering can costs 120, the next 900.
  s.coins -= upgradeCost(id);
  auto owned = std::find_if(s.perks.begin(), s.perks.end(), [&](const Perk& p) { return p.id == id; });
  if (owned == s.perks.end())
    s.perks.push_back({std::string(id), 1});
  else
    owned->level += 1;
  return true;
}

bool Garden::buyDecor(std::string_view id) {
  const Decoration* decoration = findDecoration(id);
  if (!decoration) return false;
  const bool owned = std::find(s.decor.begin(), s.decor.end(), id) != s.decor.end();
  // Each decoration can be bought once; a second attempt is refused without charge.
  if (owned || s.level < decoration->level || s.coins < decoration->cost) return false;
  s.coins -= decoration->cost;
  s.decor.push_back(std::string(id));
  return true;
}

}  // namespace sproutle::garden
