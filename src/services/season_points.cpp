/*
 * Adds points to the season and detects a newly opened reward by comparing the claimable counts
 * before and after.
 */
#include "services/season_points.h"

namespace sproutle::services {

std::string rewardReadyToast(const std::string& seasonName) {
  return seasonName + " reward ready! Open the season to claim it.";
}

std::optional<std::string> awardSeasonPoints(WalletStore* store, const std::optional<CurrentSeason>& season,
                                             const Track& track, double points) {
  // Written as a negation so that NaN is refused too; points <= 0 would let it through.
  if (store == nullptr || !season || !(points > 0)) return std::nullopt;
  // Comparing counts keeps older unclaimed rewards from raising the toast again.
  const size_t before = store->claimable(season->key, track).size();
  store->addPoints(season->key, points);
  const size_t after = store->claimable(season->key, track).size();
  if (after > before) return rewardReadyToast(season->name);
  return std::nullopt;
}

}  // namespace sproutle::services
