#pragma once
// The Garden record: everything a garden knows, as kept in the save. Field order follows the stored
// JSON. A plot's plant points into the plant catalogue, so a record never holds an unknown plant.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "garden/bounded_json.h"
#include "garden/catalogue.h"

namespace sproutle::garden {

// Bounds of a stored record. The rules make every list small and every count far smaller than
// these; a stored value beyond them can only come from a damaged or hostile text.
namespace bounds {
// Coins, experience, counters and rewards stay below 2^53, where doubles still count in ones and
// every number format holds them; sums that would pass it stop there.
inline constexpr double largestAmount = 9007199254740991.0;  // 2^53 - 1
inline constexpr std::size_t requestsRead = 8;               // a garden keeps at most 3
inline constexpr std::size_t wantsPerRequest = 2;
inline constexpr int largestWant = 10000;  // the rules ask for at most 144 of a crop
inline constexpr std::size_t decorEntriesRead = 64;
// Request ids stay at or below this, far below 2^53 where doubles stop counting in ones: a garden
// whose next id would pass it numbers its requests again from 1.
inline constexpr std::int64_t largestRequestId = (std::int64_t{1} << 53) - (std::int64_t{1} << 32);
}  // namespace bounds

// `total` + `amount`, held between 0 and the largest amount; an amount that is not a finite number
// changes nothing. Every sum of coins, experience and counters goes through it, so none becomes
// infinite or loses its ones.
double addAmount(double total, double amount);

struct Plot {
  const Plant* plant = nullptr;  // nullptr: an empty plot
  double grown = 0;              // seconds of growth done at speed 1, 0 to the plant's grow
  double water = 0;              // seconds of watering left; watered while above 0

  bool operator==(const Plot&) const = default;
};

struct Want {
  std::string plant;  // plant id
  int n = 2;          // how many are wanted
  int got = 0;        // how many have been delivered, 0 to n

  bool operator==(const Want&) const = default;
};

struct Request {
  std::int64_t id = 0;
  std::string who;          // villager name
  std::vector<Want> wants;  // 1 or 2, each plant at most once
  double coins = 0;         // reward on claiming
  double xp = 0;

  bool operator==(const Request&) const = default;
};

struct Perk {
  std::string id;  // upgrade id
  int level = 0;   // 1 to the upgrade's max

  bool operator==(const Perk&) const = default;
};

struct HarvestCount {
  std::string plant;  // plant id
  double count = 0;

  bool operator==(const HarvestCount&) const = default;
};

struct GardenRecord {
  int v = 1;
  std::array<std::optional<Plot>, plotSlots> plots{};  // nullopt: a locked plot
  double coins = 0;
  double xp = 0;  // experience within the current level; keeps growing at level 30
  int level = 1;
  std::vector<Perk> perks;  // in order of first purchase; absent ids are at level 0
  std::vector<Request> orders;
  std::vector<std::string> decor;         // decoration ids in order of purchase
  std::vector<HarvestCount> harvested;    // in order of first harvest
  double total = 0;                       // harvests, manual and by fairies
  double earned = 0;                      // coins from harvests and claimed requests
  std::string lastSeed = "moonbell";
  double time = 0;    // seconds the garden has been advanced
  double fairyT = 0;  // seconds toward the next fairy harvest
  std::int64_t nextId = 1;
  std::uint32_t rng = 0;  // the seeded generator's state

  bool operator==(const GardenRecord&) const = default;
};

// Gives the requests the ids 1, 2, ... in list order and `nextId` the next one: for a garden whose
// ids reached the largest id.
void numberRequestsFromOne(GardenRecord& record);

// The stored JSON form. Whole numbers are written without a fraction.
nlohmann::ordered_json toJson(const GardenRecord& record);
// Reads any JSON value as a Garden record; damaged or missing parts get the safe readings listed at
// the top of record.cpp. (A Garden restored from it also tops its requests up to the due count.)
GardenRecord gardenRecordFromJson(const nlohmann::ordered_json& json);

// The parts of a stored Garden record worth reading, for `parseBounded`.
extern const JsonShape gardenShape;

}  // namespace sproutle::garden
