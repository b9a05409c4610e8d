#pragma once
// A reward: exactly one of a number of gems, a number of the game's coins, or a catalogue item.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace sproutle::services {

struct Reward {
  enum class Kind { gems, coins, item };
  Kind kind = Kind::gems;
  long long amount = 0;  // gems or coins
  std::string item;      // catalogue item identifier

  static Reward ofGems(long long n) { return {Kind::gems, n, {}}; }
  static Reward ofCoins(long long n) { return {Kind::coins, n, {}}; }
  static Reward ofItem(std::string id) { return {Kind::item, 0, std::move(id)}; }
  bool operator==(const Reward&) const = default;
};

// {"gems": n}, {"coins": n} or {"item": id}.
nlohmann::ordered_json rewardToJson(const Reward& reward);
// Tests `gems`, then `coins`, then `item`; none when the record has none of them.
std::optional<Reward> rewardFromJson(const nlohmann::ordered_json& json);

}  // namespace sproutle::services
