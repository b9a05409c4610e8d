// The Garden record in its stored JSON form, and how a damaged record is read.
//
// The save loader accepts any record whose `v` is 1 and whose `garden` is present, so the garden
// part may be damaged in every way. It is read so that everything that can be trusted is kept and
// every rule of the garden can rely on the record's types and ranges:
//
// - `garden` that is not an object: read as an object without fields.
// - `plots` missing or not a list: the four starting plots (9, 10, 13, 14), empty, so the garden is
//   playable. A list is read entry by entry: entries past the 20th are ignored, missing ones are
//   locked; an object is an owned plot, anything else (null, a number, text) a locked one.
// - A plot whose `plant` is not a plant id of the catalogue (unknown text, a number, missing) is an
//   empty plot; the plant it names cannot be grown or harvested by any rule.
// - `grown`: a number, held between 0 and the plant's grow; anything else 0. `water`: a number of 0
//   or more, anything else 0; an empty plot always has 0 of both.
// - Whole-number counters (`coins`, `xp`, `total`, `earned`, request `coins` and `xp`, `harvested`
//   counts): a finite number of 0 or more, rounded down to a whole number; a negative one is 0;
//   anything else 0.
// - `level`: a number rounded down and held between 1 and 30; anything else 1.
// - `perks`: only catalogue upgrade ids with a number, held between 0 and the upgrade's max; other
//   entries are dropped, and anything but an object is no perks.
// - `orders`: only objects are requests. A want is kept when its `plant` is a catalogue plant and its
//   `n` a number of 1 or more; `got` is held between 0 and `n`. A request without any kept want is
//   dropped; `id` defaults to 0 and `who` to empty text. Anything but a list is no requests. (The
//   Garden built from the record lets go of extra requests and draws the missing ones.)
// - `decor`: only catalogue decoration ids, each once, in their order.
// - `harvested`: only catalogue plant ids with a count.
// - `lastSeed`: a catalogue plant id, else "moonbell".
// - `time`, `fairyT`: finite numbers of 0 or more, else 0.
// - `nextId`: a whole number of 1 or more, raised above every request id so ids are never reused.
// - `rng`: any number, cut to a whole number and taken modulo 2^32 (-1 reads as 4294967295);
//   anything else 0.
// - Numbers are held below 2^53 where they become integers (ids, counts), so nothing overflows.
#include "garden/record.h"

#include <algorithm>
#include <cmath>

#include "garden/json_text.h"

namespace sproutle::garden {

namespace {

using Json = nlohmann::ordered_json;

constexpr double largestExactWhole = 9007199254740992.0;  // 2^53

const Json& field(const Json& object, const char* name) {
  static const Json missing;
  if (!object.is_object()) return missing;
  auto found = object.find(name);
  return found == object.end() ? missing : *found;
}

// A finite number, or nothing.
std::optional<double> numberOf(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  const double x = value.get<double>();
  if (!std::isfinite(x)) return std::nullopt;
  return x;
}

double amountOf(const Json& value) {
  const auto x = numberOf(value);
  return x ? std::clamp(*x, 0.0, std::numeric_limits<double>::max()) : 0;
}

double wholeAmountOf(const Json& value) { return std::floor(amountOf(value)); }

std::int64_t wholeBetween(const Json& value, double low, double high, double fallback) {
  const auto x = numberOf(value);
  return static_cast<std::int64_t>(x ? std::clamp(std::floor(*x), low, high) : fallback);
}

std::uint32_t generatorStateOf(const Json& value) {
  if (value.is_number_unsigned()) return static_cast<std::uint32_t>(value.get<std::uint64_t>());
  if (value.is_number_integer()) return static_cast<std::uint32_t>(value.get<std::int64_t>());
  const auto x = numberOf(value);
  if (!x) return 0;
  const double wrapped = std::fmod(std::trunc(*x), 4294967296.0);
  return static_cast<std::uint32_t>(wrapped < 0 ? wrapped + 4294967296.0 : wrapped);
}

const Plant* plantOf(const Json& value) { return value.is_string() ? findPlant(value.get<std::string>()) : nullptr; }

std::optional<Plot> plotOf(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  Plot plot;
  plot.plant = plantOf(field(value, "plant"));
  if (plot.plant) {
    plot.grown = std::min(amountOf(field(value, "grown")), plot.plant->grow);
    plot.water = amountOf(field(value, "water"));
  }
  return plot;
}

std::array<std::optional<Plot>, plotSlots> plotsOf(const Json& value) {
  std::array<std::optional<Plot>, plotSlots> plots{};
  if (!value.is_array()) {
    for (int k = 0; k < startingPlots; ++k) plots[plotUnlockOrder[k]] = Plot{};
    return plots;
  }
  for (std::size_t i = 0; i < plots.size() && i < value.size(); ++i) plots[i] = plotOf(value[i]);
  return plots;
}

std::optional<Want> wantOf(const Json& value) {
  const Plant* plant = plantOf(field(value, "plant"));
  const auto n = numberOf(field(value, "n"));
  if (!plant || !n || *n < 1) return std::nullopt;
  Want want;
  want.plant = std::string(plant->id);
  want.n = static_cast<int>(std::min(std::floor(*n), 1e9));
  want.got = static_cast<int>(wholeBetween(field(value, "got"), 0, want.n, 0));
  return want;
}

std::optional<Request> requestOf(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  Request request;
  const Json& wants = field(value, "wants");
  if (wants.is_array())
    for (const Json& entry : wants)
      if (auto want = wantOf(entry)) request.wants.push_back(*want);
  if (request.wants.empty()) return std::nullopt;
  request.id = wholeBetween(field(value, "id"), -largestExactWhole, largestExactWhole, 0);
  const Json& who = field(value, "who");
  request.who = who.is_string() ? who.get<std::string>() : "";
  request.coins = wholeAmountOf(field(value, "coins"));
  request.xp = wholeAmountOf(field(value, "xp"));
  return request;
}

std::vector<Perk> perksOf(const Json& value) {
  std::vector<Perk> perks;
  if (!value.is_object()) return perks;
  for (const auto& [id, level] : value.items()) {
    const Upgrade* upgrade = findUpgrade(id);
    if (upgrade && numberOf(level)) perks.push_back({id, static_cast<int>(wholeBetween(level, 0, upgrade->max, 0))});
  }
  return perks;
}

std::vector<std::string> decorOf(const Json& value) {
  std::vector<std::string> decor;
  if (!value.is_array()) return decor;
  for (const Json& entry : value) {
    if (!entry.is_string() || !findDecoration(entry.get<std::string>())) continue;
    if (std::find(decor.begin(), decor.end(), entry.get<std::string>()) == decor.end())
      decor.push_back(entry.get<std::string>());
  }
  return decor;
}

std::vector<HarvestCount> harvestedOf(const Json& value) {
  std::vector<HarvestCount> counts;
  if (!value.is_object()) return counts;
  for (const auto& [id, count] : value.items())
    if (findPlant(id) && numberOf(count)) counts.push_back({id, wholeAmountOf(count)});
  return counts;
}

Json plotJson(const std::optional<Plot>& plot) {
  if (!plot) return nullptr;
  Json out = Json::object();
  out["plant"] = plot->plant ? Json(std::string(plot->plant->id)) : Json(nullptr);
  out["grown"] = jsonNumber(plot->grown);
  out["water"] = jsonNumber(plot->water);
  return out;
}

Json requestJson(const Request& request) {
  Json wants = Json::array();
  for (const Want& want : request.wants) {
    Json w = Json::object();
    w["plant"] = want.plant;
    w["n"] = want.n;
    w["got"] = want.got;
    wants.push_back(std::move(w));
  }
  Json out = Json::object();
  out["id"] = request.id;
  out["who"] = request.who;
  out["wants"] = std::move(wants);
  out["coins"] = jsonNumber(request.coins);
  out["xp"] = jsonNumber(request.xp);
  return out;
}

}  // namespace

Json toJson(const GardenRecord& record) {
  Json plots = Json::array();
  for (const auto& plot : record.plots) plots.push_back(plotJson(plot));
  Json perks = Json::object();
  for (const Perk& perk : record.perks) perks[perk.id] = perk.level;
  Json orders = Json::array();
  for (const Request& request : record.orders) orders.push_back(requestJson(request));
  Json harvested = Json::object();
  for (const HarvestCount& h : record.harvested) harvested[h.plant] = jsonNumber(h.count);

  Json out = Json::object();
  out["v"] = record.v;
  out["plots"] = std::move(plots);
  out["coins"] = jsonNumber(record.coins);
  out["xp"] = jsonNumber(record.xp);
  out["level"] = record.level;
  out["perks"] = std::move(perks);
  out["orders"] = std::move(orders);
  out["decor"] = record.decor;
  out["harvested"] = std::move(harvested);
  out["total"] = jsonNumber(record.total);
  out["earned"] = jsonNumber(record.earned);
  out["lastSeed"] = record.lastSeed;
  out["time"] = jsonNumber(record.time);
  out["fairyT"] = jsonNumber(record.fairyT);
  out["nextId"] = record.nextId;
  out["rng"] = record.rng;
  return out;
}

GardenRecord gardenRecordFromJson(const Json& json) {
  GardenRecord record;
  record.plots = plotsOf(field(json, "plots"));
  record.coins = wholeAmountOf(field(json, "coins"));
  record.xp = wholeAmountOf(field(json, "xp"));
  record.level = static_cast<int>(wholeBetween(field(json, "level"), 1, maxLevel, 1));
  record.perks = perksOf(field(json, "perks"));
  const Json& orders = field(json, "orders");
  if (orders.is_array())
    for (const Json& entry : orders)
      if (auto request = requestOf(entry)) record.orders.push_back(std::move(*request));
  record.decor = decorOf(field(json, "decor"));
  record.harvested = harvestedOf(field(json, "harvested"));
  record.total = wholeAmountOf(field(json, "total"));
  record.earned = wholeAmountOf(field(json, "earned"));
  const Plant* lastSeed = plantOf(field(json, "lastSeed"));
  record.lastSeed = std::string(lastSeed ? lastSeed->id : plants[0].id);
  record.time = amountOf(field(json, "time"));
  record.fairyT = amountOf(field(json, "fairyT"));
  std::int64_t highestId = 0;
  for (const Request& request : record.orders) highestId = std::max(highestId, request.id);
  record.nextId = std::max(wholeBetween(field(json, "nextId"), 1, largestExactWhole, 1), highestId + 1);
  record.rng = generatorStateOf(field(json, "rng"));
  return record;
}

}  // namespace sproutle::garden
