#pragma once
// The wallet record: gems, owned and worn looks, the daily gift and season progress, and what
// cloud sync needs. Stored as JSON text under "tavimo.tm.<game>"; fields the program does not know
// are kept and written back.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sproutle::services {

struct DailyState {
  std::string last;     // day key the gift was last taken; empty when never
  long long step = 0;   // position of the next gift in the seven-day cycle
  long long total = 0;  // gifts taken
  bool operator==(const DailyState&) const = default;
};

struct SeasonProgress {
  long long pts = 0;
  std::vector<int> free;  // tier indexes claimed in the free column, in the order claimed
  std::vector<int> prem;  // tier indexes claimed in the second column
  bool operator==(const SeasonProgress&) const = default;
};

template <typename T>
using OrderedMap = nlohmann::ordered_map<std::string, T>;

struct WalletRecord {
  long long gems = 0;
  std::vector<std::string> inv;       // items gained, in the order gained, each once
  OrderedMap<std::string> eq;         // slot -> worn item; "fx" holds the equipped effect
  std::string fx = "auto";            // effect mode: "auto", "off" or an effect item
  DailyState daily;
  OrderedMap<SeasonProgress> seasons;  // season key -> progress
  long long pend = 0;   // gems gained minus spent here, not yet reported by a successful sync
  bool synced = false;  // a sync has succeeded for this record
  long long seq = 0;    // sequence number of the last successful sync
  nlohmann::ordered_json unknown = nlohmann::ordered_json::object();  // fields kept as they came
};

// The stored text read back: missing text, text that is not JSON, a value that is not an object,
// or a `v` other than 1 give a fresh record. Known fields of a damaged type fall back to defaults.
WalletRecord walletRecordFromText(const std::optional<std::string>& text);

nlohmann::ordered_json walletRecordToJson(const WalletRecord& record);
nlohmann::ordered_json dailyToJson(const DailyState& daily);
nlohmann::ordered_json seasonsToJson(const OrderedMap<SeasonProgress>& seasons);
// Progress read leniently: a missing or damaged `pts` is 0; list entries that are not whole
// numbers are left out.
SeasonProgress seasonProgressFromJson(const nlohmann::ordered_json& json);
// Tier indexes of a stored list; entries that are not whole numbers are left out.
std::vector<int> tierIndexes(const nlohmann::ordered_json& json);
// Any JSON number rounded to a whole number; none for anything else.
std::optional<long long> wholeNumber(const nlohmann::ordered_json& json);

}  // namespace sproutle::services
