#pragma once
// The season track: ten reward tiers of the current season, climbed with season points. Every
// player may claim both columns; the second is shown as the "Season Pass".
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "services/calendar.h"
#include "services/looks_catalogue.h"
#include "services/reward.h"

namespace sproutle::services {

struct TrackTier {
  long long pts = 1;  // points that open the tier
  Reward free;
  std::optional<Reward> premium;
};

using Track = std::vector<TrackTier>;

enum class TrackColumn { free, premium };

// The points of tiers 1 to 10, scaled down for seasons shorter than 45 days (never below a quarter).
std::array<long long, 10> trackThresholds(int seasonDays);

// Ten tiers for the current season, or an empty track when none is current. Coin rewards pay the
// game's coins when the host names a coin, and a tenth as many gems otherwise.
Track buildTrack(const std::optional<CurrentSeason>& season, const std::vector<Slot>& slots,
                 const std::string& coinName);

}  // namespace sproutle::services
