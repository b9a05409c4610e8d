/*
 * Builds reward toasts; gems are printed ungrouped and coins grouped, so 1000 reads "1000" or
 * "1,000".
 */
#include "services/reward_text.h"

#include "host/platform.h"

namespace sproutle::services {

std::string rewardToastText(const Reward& reward, const std::string& coinName, const std::string& itemName) {
  switch (reward.kind) {
    case Reward::Kind::gems: return "+" + std::to_string(reward.amount) + " gems";
    case Reward::Kind::coins: return "+" + host::groupEnUS(reward.amount) + " " + coinName;
    case Reward::Kind::item: break;
  }
  // Items are named by the caller, since the reward holds just an identifier.
  return "New: " + itemName;
}

}  // namespace sproutle::services
