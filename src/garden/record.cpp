// The Garden record in its stored JSON form, and how a damaged record is read.
//
// The save loader accepts any record whose `v` is 1 and whose `garden` is present, so the garden
// part may be damaged in every way, or written to hurt. It is read so that everything that can be
// trusted is kept and every rule of the garden can rely on the record's types, sizes and ranges.
//
// While parsing (`gardenShape`, with `parseBounded`), so that no text costs more than its length:
// - only the known fields of the garden, plots, requests and wants are read; others are dropped;
// - `plots`: the first 20 entries; `orders`: the first 8; `wants`: the first 2 of each request;
//   `decor`: the first 64 entries;
// - `perks` and `harvested`: only catalogue upgrade ids and plant ids are read as keys;
// - texts longer than 256 bytes (a villager name, a plant id) read as missing.
//
// Then each value:
// - `garden` that is not an object: read as an object without fields.
// - `plots` missing or not a list: the four starting plots (9, 10, 13, 14), empty, so the garden is
//   playable. A list is read entry by entry: missing entries are locked; an object is an owned plot,
//   anything else (null, a number, text) a locked one.
// - A plot whose `plant` is not a plant id of the catalogue (unknown text, a number, missing) is an
//   empty plot; the plant it names cannot be grown or harvested by any rule.
// - `grown`: a number, held between 0 and the plant's grow; anything else 0. `water`: a number held
//   between 0 and the longest watering (150 s), anything else 0; an empty plot always has 0 of both.
// - Amounts (`coins`, `xp`, `total`, `earned`, request `coins` and `xp`, `harvested` counts): a
//   finite number, rounded down to a whole number and held between 0 and 2^53 - 1; anything else 0.
// - `level`: a number rounded down and held between 1 and 30; anything else 1.
// - `perks`: catalogue upgrade ids with a number, held between 0 and the upgrade's max; anything but
//   an object is no perks.
// - `orders`: only objects are requests. A want is kept when its `plant` is a catalogue plant not
//   already wanted by the request and its `n` a number of 1 or more (held at 10000); `got` is held
//   between 0 and `n`. A request without any kept want is dropped; `who` defaults to empty text.
//   Anything but a list is no requests. (The Garden built from the record lets go of extra
//   requests and draws the missing ones.)
// - Request ids: a whole number from 1 to `bounds::largestRequestId` that no earlier request has is
//   kept; any other id (missing, shared, too large) is replaced by a fresh one from `nextId`; when
//   that would pass the largest id, all requests are numbered again from 1.
// - `nextId`: a whole number up to the largest id + 1, raised above every request id.
// - `decor`: only catalogue decoration ids, each once, in their order.
// - `lastSeed`: a catalogue plant id, else "moonbell".
// - `time`, `fairyT`: finite numbers held between 0 and 2^53 - 1, else 0.
// - `rng`: any number, cut to a whole number and taken modulo 2^32 (-1 reads as 4294967295);
//   anything else 0.
#include "garden/record.h"

#include <algorithm>
#include <cmath>

#include "garden/json_text.h"

namespace sproutle::garden {

namespace {

using Json = nlohmann::ordered_json;

constexpr double longestWatering = baseWaterTime * (1 + upgrades[0].max);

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
  return x ? std::clamp(*x, 0.0, bounds::largestAmount) : 0;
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
    plot.water = std::min(amountOf(field(value, "water")), longestWatering);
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
  want.n = static_cast<int>(std::min(std::floor(*n), double{bounds::largestWant}));
  want.got = static_cast<int>(wholeBetween(field(value, "got"), 0, want.n, 0));
  return want;
}

std::optional<Request> requestOf(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  Request request;
  const Json& wants = field(value, "wants");
  if (wants.is_array())
    for (const Json& entry : wants) {
      auto want = wantOf(entry);
      const auto sameCrop = [&](const Want& kept) { return want && kept.plant == want->plant; };
      if (want && std::none_of(request.wants.begin(), request.wants.end(), sameCrop)) request.wants.push_back(*want);
    }
  if (request.wants.empty()) return std::nullopt;
  // 0 marks an id to be replaced (see requestsOf).
  request.id = wholeBetween(field(value, "id"), 0, static_cast<double>(bounds::largestRequestId) + 1, 0);
  if (request.id > bounds::largestRequestId) request.id = 0;
  const Json& who = field(value, "who");
  request.who = who.is_string() ? who.get<std::string>() : "";
  request.coins = wholeAmountOf(field(value, "coins"));
  request.xp = wholeAmountOf(field(value, "xp"));
  return request;
}

// Requests keep their ids when they are usable and unique; the others get fresh ones after the
// highest kept id, so no two requests share an id and `nextId` stays above them all. When fresh ids
// would pass the largest id, every request is numbered again from 1 (as the garden itself does).
void requestsOf(const Json& value, const Json& storedNextId, GardenRecord& record) {
  if (value.is_array())
    for (const Json& entry : value)
      if (auto request = requestOf(entry)) record.orders.push_back(std::move(*request));
  std::vector<std::int64_t> kept;
  std::int64_t fresh = 0;
  for (Request& request : record.orders) {
    if (std::find(kept.begin(), kept.end(), request.id) != kept.end()) request.id = 0;
    if (request.id != 0)
      kept.push_back(request.id);
    else
      ++fresh;
  }
  const std::int64_t highest = kept.empty() ? 0 : *std::max_element(kept.begin(), kept.end());
  const double ceiling = static_cast<double>(bounds::largestRequestId) + 1;
  record.nextId = std::max<std::int64_t>(wholeBetween(storedNextId, 1, ceiling, 1), highest + 1);
  if (record.nextId + fresh - 1 > bounds::largestRequestId) {
    numberRequestsFromOne(record);
    return;
  }
  for (Request& request : record.orders)
    if (request.id == 0) request.id = record.nextId++;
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

bool isPlantId(std::string_view id) { return findPlant(id) != nullptr; }
bool isUpgradeId(std::string_view id) { return findUpgrade(id) != nullptr; }

const JsonField plotFields[] = {{"plant", nullptr}, {"grown", nullptr}, {"water", nullptr}};
const JsonShape plotShape = JsonShape::object(plotFields);
const JsonShape plotsShape = JsonShape::list(plotSlots, &plotShape);
const JsonShape perksShape = JsonShape::map(isUpgradeId);
const JsonShape harvestedShape = JsonShape::map(isPlantId);
const JsonField wantFields[] = {{"plant", nullptr}, {"n", nullptr}, {"got", nullptr}};
const JsonShape wantShape = JsonShape::object(wantFields);
const JsonShape wantsShape = JsonShape::list(bounds::wantsPerRequest, &wantShape);
const JsonField requestFields[] = {
    {"id", nullptr}, {"who", nullptr}, {"wants", &wantsShape}, {"coins", nullptr}, {"xp", nullptr}};
const JsonShape requestShape = JsonShape::object(requestFields);
const JsonShape ordersShape = JsonShape::list(bounds::requestsRead, &requestShape);
const JsonShape decorShape = JsonShape::list(bounds::decorEntriesRead);
const JsonField gardenFields[] = {
    {"v", nullptr},        {"plots", &plotsShape}, {"coins", nullptr},    {"xp", nullptr},
    {"level", nullptr},    {"perks", &perksShape}, {"orders", &ordersShape}, {"decor", &decorShape},
    {"harvested", &harvestedShape}, {"total", nullptr}, {"earned", nullptr}, {"lastSeed", nullptr},
    {"time", nullptr},     {"fairyT", nullptr},    {"nextId", nullptr},   {"rng", nullptr}};

}  // namespace

const JsonShape gardenShape = JsonShape::object(gardenFields);

void numberRequestsFromOne(GardenRecord& record) {
  record.nextId = 1;
  for (Request& request : record.orders) request.id = record.nextId++;
}

double addAmount(double total, double amount) {
  if (!std::isfinite(amount)) return total;
  return std::clamp(total + amount, 0.0, bounds::largestAmount);
}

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
  requestsOf(field(json, "orders"), field(json, "nextId"), record);
  record.decor = decorOf(field(json, "decor"));
  record.harvested = harvestedOf(field(json, "harvested"));
  record.total = wholeAmountOf(field(json, "total"));
  record.earned = wholeAmountOf(field(json, "earned"));
  const Plant* lastSeed = plantOf(field(json, "lastSeed"));
  record.lastSeed = std::string(lastSeed ? lastSeed->id : plants[0].id);
  record.time = amountOf(field(json, "time"));
  record.fairyT = amountOf(field(json, "fairyT"));
  record.rng = generatorStateOf(field(json, "rng"));
  return record;
}

}  // namespace sproutle::garden
