#pragma once
// Season points awarded by the game: a harvest by the player is worth 1, a level 8, the daily gift 5.
#include <optional>
#include <string>

#include "services/calendar.h"
#include "services/track.h"
#include "services/wallet_store.h"

namespace sproutle::services {

std::string rewardReadyToast(const std::string& seasonName);

// Adds the points to the current season. Answers the toast to show when a reward became
// claimable; none when nothing new opened or the points were ignored (no store yet, no season,
// or not a positive number).
std::optional<std::string> awardSeasonPoints(WalletStore* store, const std::optional<CurrentSeason>& season,
                                             const Track& track, double points);

}  // namespace sproutle::services
