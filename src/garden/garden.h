#pragma once
// The Garden: the one object that owns the player's garden and enforces its rules. Pure logic: it
// never draws, stores or reads a clock. Player actions and fairies report what they did by appending
// events; the game flow empties the queue. A Garden is a value and may be copied.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "garden/catalogue.h"
#include "garden/random.h"
#include "garden/record.h"

namespace sproutle::garden {

// What a queued event reports.
enum class EventKind { plant, water, harvest, level, order };

// The kind's name as the game's texts write it ("plant", "water", ...).
constexpr std::string_view eventName(EventKind kind) {
  switch (kind) {
    case EventKind::plant: return "plant";
    case EventKind::water: return "water";
    case EventKind::harvest: return "harvest";
    case EventKind::level: return "level";
    case EventKind::order: return "order";
  }
  return "";
}

// One queued event: its kind `t` and the fields of that kind.
struct Event {
  EventKind t = EventKind::plant;
  int plot = -1;           // "plant", "water", "harvest"
  double coins = 0;        // "harvest": coins paid, golden soil included
  double xp = 0;           // "harvest": the plant's catalogue xp (a fairy harvest adds half of it)
  std::string_view plant{};  // "harvest": plant id
  bool automatic = false;  // "harvest": the record's `auto`, yes for a fairy harvest
  int level = 0;           // "level": the level just reached
  std::vector<std::string_view> unlocks{};  // "level": names of the plants that open at it
  std::int64_t id = 0;                    // "order": a complete request

  bool operator==(const Event&) const = default;
};

struct AwayResult {
  double seconds = 0;   // the absence actually caught up, 0 to 28800
  double coins = 0;     // change of the coin balance
  double harvests = 0;  // harvests by fairies
  int ready = 0;        // plots ready to harvest afterwards

  bool operator==(const AwayResult&) const = default;
};

inline constexpr double unlimited = std::numeric_limits<double>::infinity();

class Garden {
 public:
  // A new garden from a seed: four empty plots, 30 coins, two requests.
  explicit Garden(std::uint32_t seed = 12345);
  // Restores a saved garden (a copy of the record); the generator continues from its `rng`.
  explicit Garden(const GardenRecord& record);

  GardenRecord s;
  Mulberry32 rng;
  std::vector<Event> events;
  double awayLeft = unlimited;  // fairy harvests still allowed; limited only during `away`

  // The live record with `rng` brought up to date; what a save writes.
  GardenRecord& state();

  // Queries.
  int perk(std::string_view id) const;
  std::vector<const Plant*> unlockedPlants() const;
  int ownedPlots() const;
  int nextPlot() const;  // the first locked plot of the unlock order, or -1 when all are owned
  double nextPlotCost() const;
  double waterTime() const;
  double speed(const Plot& plot) const;
  bool ready(int i) const;
  double progress(int i) const;
  double timeLeft(int i) const;
  double xpToNext() const;

  // Player actions: each answers whether it did anything; a refused one changes nothing.
  bool plant(int i, std::string_view id);
  bool water(int i);
  bool harvest(int i, bool automatic = false);
  void addXp(double n);
  int buyPlot();  // index of the new plot, or -1
  double upgradeCost(std::string_view id) const;
  bool canUpgrade(std::string_view id) const;
  bool buyUpgrade(std::string_view id);
  bool buyDecor(std::string_view id);

  // Villager requests.
  Request newOrder();
  static bool orderDone(const Request& request);
  bool claim(std::int64_t id);
  bool skipOrder(std::int64_t id);

  // Time.
  void tick(double dt);
  AwayResult away(double seconds);

 private:
  const Plot* ownedPlot(int i) const;
  void countDelivery(std::string_view plantId);
  void announceCompleteOrders();
  void runFairies(double dt);
  void topUpOrders();
};

// The random-comparator shuffle used to pick a request's plants (one to three entries); each
// comparison takes one number in [0, 1) from `draw`.
void shuffleForRequest(std::vector<const Plant*>& list, const std::function<double()>& draw);

}  // namespace sproutle::garden
