/*
 * Checks when season points earn a "reward ready" toast and when an award is ignored. Points go
 * through awardSeasonPoints() into the wallet's record under the season's key, and the toast
 * depends on how the count of claimable rewards changes against the track.
 */
#include "services/season_points.h"

#include <gtest/gtest.h>

#include "services/wallet_fixture.h"

namespace sproutle::services {
namespace {

class SeasonPointsTest : public ::testing::Test, public testing::WalletFixture {
 protected:
  // New Year runs 8 days: tiers open at 3, 6, 11, ... points; tier 1 (6) has both columns.
  std::optional<CurrentSeason> newYear = [] {
    CurrentSeason season;
    season.id = "newyear";
    season.name = "New Year";
    season.key = "newyear-2026";
    season.days = 8;
    return std::optional<CurrentSeason>(season);
  }();
  // Must stay declared after newYear: members are initialised in declaration order and
  // buildTrack() reads the season.
  Track track = buildTrack(newYear, gardenSlots(), "coins");
};

TEST_F(SeasonPointsTest, ToastOnlyWhenMoreRewardsBecomeClaimable) {
  auto wallet = open();
  EXPECT_EQ(awardSeasonPoints(wallet.get(), newYear, track, 3),
            "New Year reward ready! Open the season to claim it.");
  EXPECT_EQ(awardSeasonPoints(wallet.get(), newYear, track, 1), std::nullopt);
  // The total goes 3, 4, 6: it reaches the tier at 3, stays between tiers, then reaches the tier
  // at 6.
  EXPECT_EQ(awardSeasonPoints(wallet.get(), newYear, track, 2), rewardReadyToast("New Year"));
  EXPECT_EQ(wallet->record().seasons.at("newyear-2026").pts, 6);

  // Claiming lowers the count; the next award compares against the lower count.
  wallet->claim("newyear-2026", track, 0, TrackColumn::free);
  // The total is now 7, still short of the next tier at 11.
  EXPECT_EQ(awardSeasonPoints(wallet.get(), newYear, track, 1), std::nullopt);
}

TEST_F(SeasonPointsTest, IgnoredWithoutStoreSeasonOrPositivePoints) {
  auto wallet = open();
  EXPECT_EQ(awardSeasonPoints(nullptr, newYear, track, 5), std::nullopt);
  EXPECT_EQ(awardSeasonPoints(wallet.get(), std::nullopt, {}, 5), std::nullopt);
  EXPECT_EQ(awardSeasonPoints(wallet.get(), newYear, track, 0), std::nullopt);
  EXPECT_EQ(awardSeasonPoints(wallet.get(), newYear, track, -3), std::nullopt);
  EXPECT_TRUE(wallet->record().seasons.empty());
  EXPECT_TRUE(store.values().empty());
}

}  // namespace
}  // namespace sproutle::services
