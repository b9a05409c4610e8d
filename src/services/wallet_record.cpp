/*
 * Turns the wallet record into JSON and back, tolerating damage field by field. Reading starts
 * from a default record and lays each stored field over it, so one bad value does not cost the
 * others. Numbers pass through wholeNumber, and names outside kKnownFields go to the record's
 * unknown object, which walletRecordToJson writes back after the known fields.
 */
#include "services/wallet_record.h"

#include <algorithm>
#include <cmath>

namespace sproutle::services {

using nlohmann::ordered_json;

namespace {

// Keep in step with layStoredField and walletRecordToJson. A name listed here without a branch
// there is dropped on load; a name with a branch but not listed lands in unknown, and its old
// value then overwrites the current one on writing.
const char* const kKnownFields[] = {"v",    "gems",   "inv",     "eq",   "fx",
                                    "daily", "seasons", "pend", "synced", "seq"};

bool isKnownField(const std::string& name) {
  for (const char* known : kKnownFields) {
    if (name == known) return true;
  }
  return false;
}

DailyState dailyFromJson(const ordered_json& json) {
  DailyState daily;
  if (!json.is_object()) return daily;
  if (auto it = json.find("last"); it != json.end() && it->is_string()) daily.last = it->get<std::string>();
  // Only the type is mended here: a step outside the cycle is kept as it is and wrapped when the
  // wallet store uses it.
  if (auto it = json.find("step"); it != json.end()) daily.step = wholeNumber(*it).value_or(0);
  if (auto it = json.find("total"); it != json.end()) daily.total = wholeNumber(*it).value_or(0);
  return daily;
}

// Expects a record still at its defaults, since inv entries are appended rather than replaced.
// Entries of the wrong type inside inv and eq are skipped one by one.
void layStoredField(WalletRecord& record, const std::string& name, const ordered_json& value) {
  if (name == "v") return;
  if (name == "gems") {
    record.gems = wholeNumber(value).value_or(0);
  } else if (name == "inv") {
    if (value.is_array()) {
      for (const auto& id : value) {
        if (id.is_string()) record.inv.push_back(id.get<std::string>());
      }
    }
  } else if (name == "eq") {
    if (value.is_object()) {
      for (const auto& [slot, item] : value.items()) {
        if (item.is_string()) record.eq[slot] = item.get<std::string>();
      }
    }
  } else if (name == "fx") {
    // Anything but a string leaves the default mode in place.
    if (value.is_string()) record.fx = value.get<std::string>();
  } else if (name == "daily") {
    record.daily = dailyFromJson(value);
  } else if (name == "seasons") {
    if (value.is_object()) {
      for (const auto& [key, progress] : value.items()) record.seasons[key] = seasonProgressFromJson(progress);
    }
  } else if (name == "pend") {
    record.pend = wholeNumber(value).value_or(0);
  } else if (name == "synced") {
    record.synced = value.is_boolean() && value.get<bool>();
  } else if (name == "seq") {
    record.seq = wholeNumber(value).value_or(0);
  }
}

}  // namespace

std::optional<long long> wholeNumber(const ordered_json& json) {
  if (!json.is_number()) return std::nullopt;
  // Read as a double so that integers and fractions take the same path.
  const double value = json.get<double>();
  if (!std::isfinite(value)) return std::nullopt;
  // Beyond this a double no longer holds whole numbers exactly.
  constexpr double kLargestExact = 9007199254740991.0;
  // Halves go up: 2.5 gives 3 and -2.5 gives -2. Clamping comes before the cast because converting
  // a double outside the range of long long is undefined.
  return static_cast<long long>(std::floor(std::clamp(value, -kLargestExact, kLargestExact) + 0.5));
}

std::vector<int> tierIndexes(const ordered_json& json) {
  std::vector<int> tiers;
  if (!json.is_array()) return tiers;
  for (const auto& entry : json) {
    if (auto n = wholeNumber(entry)) tiers.push_back(static_cast<int>(*n));
  }
  return tiers;
}

SeasonProgress seasonProgressFromJson(const ordered_json& json) {
  SeasonProgress progress;
  if (!json.is_object()) return progress;
  if (auto it = json.find("pts"); it != json.end()) progress.pts = wholeNumber(*it).value_or(0);
  if (auto it = json.find("free"); it != json.end()) progress.free = tierIndexes(*it);
  if (auto it = json.find("prem"); it != json.end()) progress.prem = tierIndexes(*it);
  return progress;
}

WalletRecord walletRecordFromText(const std::optional<std::string>& text) {
  WalletRecord record;
  if (!text) return record;
  // With exceptions off, malformed text yields a discarded value, which is tested on the next line
  // instead of being caught.
  const auto stored = ordered_json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (stored.is_discarded() || !stored.is_object()) return record;
  const auto v = stored.find("v");
  // Compared as a number, so 1 and 1.0 both pass while the string "1" does not.
  if (v == stored.end() || !v->is_number() || v->get<double>() != 1) return record;
  for (const auto& [name, value] : stored.items()) {
    if (isKnownField(name)) {
      layStoredField(record, name, value);
    } else {
      record.unknown[name] = value;
    }
  }
  return record;
}

ordered_json dailyToJson(const DailyState& daily) {
  return {{"last", daily.last}, {"step", daily.step}, {"total", daily.total}};
}

ordered_json seasonsToJson(const OrderedMap<SeasonProgress>& seasons) {
  // Begins as an object because a default JSON value is null; a record with no seasons is thus
  // written as {}.
  ordered_json json = ordered_json::object();
  for (const auto& [key, progress] : seasons) {
    // Each inner pair starts with a string, so the library builds an object here, not an array of
    // arrays.
    json[key] = {{"pts", progress.pts}, {"free", progress.free}, {"prem", progress.prem}};
  }
  return json;
}

ordered_json walletRecordToJson(const WalletRecord& record) {
  ordered_json eq = ordered_json::object();
  for (const auto& [slot, item] : record.eq) eq[slot] = item;
  ordered_json json = {{"v", 1},
                       {"gems", record.gems},
                       {"inv", record.inv},
                       {"eq", eq},
                       {"fx", record.fx},
                       {"daily", dailyToJson(record.daily)},
                       {"seasons", seasonsToJson(record.seasons)},
                       {"pend", record.pend},
                       {"synced", record.synced},
                       {"seq", record.seq}};
  // Laid on last, so unknown must not hold a known name: its value would replace the one just
  // written.
  for (const auto& [name, value] : record.unknown.items()) json[name] = value;
  return json;
}

}  // namespace sproutle::services
