/*
 * Turns a reward into a one-key JSON record and back, the key naming the kind and the value
 * holding the amount or item identifier.
 */
#include "services/reward.h"

#include <cmath>

namespace sproutle::services {

nlohmann::ordered_json rewardToJson(const Reward& reward) {
  switch (reward.kind) {
    case Reward::Kind::gems: return {{"gems", reward.amount}};
    case Reward::Kind::coins: return {{"coins", reward.amount}};
    case Reward::Kind::item: return {{"item", reward.item}};
  }
  return nlohmann::ordered_json::object();
}

std::optional<Reward> rewardFromJson(const nlohmann::ordered_json& json) {
  if (!json.is_object()) return std::nullopt;
  // Half rounds up because floor runs after adding 0.5: 2.5 becomes 3 and -2.5 becomes -2.
  const auto amount = [](const nlohmann::ordered_json& n) {
    return static_cast<long long>(std::floor(n.get<double>() + 0.5));
  };
  if (auto it = json.find("gems"); it != json.end() && it->is_number()) return Reward::ofGems(amount(*it));
  // A key whose value has the wrong type is passed over, so {"gems": "5", "coins": 20} reads as 20
  // coins.
  if (auto it = json.find("coins"); it != json.end() && it->is_number()) return Reward::ofCoins(amount(*it));
  if (auto it = json.find("item"); it != json.end() && it->is_string()) return Reward::ofItem(it->get<std::string>());
  return std::nullopt;
}

}  // namespace sproutle::services
