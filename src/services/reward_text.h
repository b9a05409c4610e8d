#pragma once
// The toast that tells what a reward gave.
#include <string>

#include "services/reward.h"

namespace sproutle::services {

// "+10 gems", "+1,000 coins" (with the game's coin word), "New: Winter garden".
std::string rewardToastText(const Reward& reward, const std::string& coinName, const std::string& itemName);

}  // namespace sproutle::services
