/*
 * Pins down how a season's length, its slots and the coin name turn into a reward track. The
 * thresholds are checked first by themselves, then through whole tracks built from a small
 * hand-made season. The track cases vary one input at a time: two slots with coins, a single slot,
 * no coin name, and no season.
 */
#include "services/track.h"

#include <gtest/gtest.h>

namespace sproutle::services {
namespace {

using Thresholds = std::array<long long, 10>;

// The key carries a fixed year, while item ids in the expected rewards start with the bare id.
CurrentSeason seasonOf(const std::string& id, int days) {
  CurrentSeason season;
  season.id = id;
  season.name = id;
  season.key = id + "-2027";
  season.days = days;
  return season;
}

// The expected rows fit the 45-day row times days / 45, with the factor held between 0.25 and 1
// and halves rounded up. For 29 days, 45 points become 29 and 330 become 212.7, so 213. For 8 and
// 5 days the factor is 0.25: 10 gives 2.5, so 3.
TEST(TrackThresholds, ScaledBySeasonLength) {
  const struct {
    int days;
    Thresholds pts;
  } cases[] = {
      {90, {10, 25, 45, 70, 100, 135, 175, 220, 270, 330}},
      {45, {10, 25, 45, 70, 100, 135, 175, 220, 270, 330}},
      {29, {6, 16, 29, 45, 64, 87, 113, 142, 174, 213}},
      {14, {3, 8, 14, 22, 31, 42, 54, 68, 84, 103}},
      {8, {3, 6, 11, 18, 25, 34, 44, 55, 68, 83}},
      {5, {3, 6, 11, 18, 25, 34, 44, 55, 68, 83}},
  };
  for (const auto& c : cases) EXPECT_EQ(trackThresholds(c.days), c.pts) << c.days << " days";
}

TEST(SeasonTrack, RewardsOfBothColumnsForTwoSlotsAndCoins) {
  const Track track = buildTrack(seasonOf("winter", 90), gardenSlots(), "coins");
  ASSERT_EQ(track.size(), 10u);
  const std::vector<Reward> free = {Reward::ofGems(20),  Reward::ofCoins(200), Reward::ofItem("winter-garden"),
                                    Reward::ofGems(30),  Reward::ofCoins(400), Reward::ofItem("fx-winter"),
                                    Reward::ofGems(40),  Reward::ofCoins(700), Reward::ofGems(60),
                                    Reward::ofItem("winter-ornament")};
  // Premium rewards sit at the odd indexes; an empty optional marks a tier without one.
  const std::vector<std::optional<Reward>> premium = {
      std::nullopt, Reward::ofItem("winter-garden-deluxe"), std::nullopt, Reward::ofGems(80), std::nullopt,
      Reward::ofGems(100), std::nullopt, Reward::ofItem("winter-ornament-deluxe"), std::nullopt,
      Reward::ofItem("fx-winter-gold")};
  // The size was asserted above, so indexing both expected lists with the same i stays in range.
  for (size_t i = 0; i < track.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(track[i].free, free[i]);
    EXPECT_EQ(track[i].premium, premium[i]);
  }
  EXPECT_EQ(track[0].pts, 10);
  EXPECT_EQ(track[9].pts, 330);
}

TEST(SeasonTrack, OneSlotEndsOnItsNightLookAndRepeatsTheDeluxeLook) {
  // With no second slot to draw on, tier 9 gives the night look where two slots give the second
  // slot's item, and premium tier 7 offers the first slot's deluxe look again.
  const Track track = buildTrack(seasonOf("newyear", 8), {{"hat", "Hats", "hat"}}, "coins");
  ASSERT_EQ(track.size(), 10u);
  EXPECT_EQ(track[0].pts, 3);
  EXPECT_EQ(track[2].free, Reward::ofItem("newyear-hat"));
  EXPECT_EQ(track[9].free, Reward::ofItem("newyear-hat-night"));
  EXPECT_EQ(track[1].premium, Reward::ofItem("newyear-hat-deluxe"));
  EXPECT_EQ(track[7].premium, Reward::ofItem("newyear-hat-deluxe"));
}

TEST(SeasonTrack, WithoutACoinNameCoinRewardsBecomeGems) {
  // Coins turn into gems at a tenth of the amount: 200, 400 and 700 coins become 20, 40 and 70
  // gems.
  const Track track = buildTrack(seasonOf("summer", 92), gardenSlots(), "");
  EXPECT_EQ(track[1].free, Reward::ofGems(20));
  EXPECT_EQ(track[4].free, Reward::ofGems(40));
  EXPECT_EQ(track[7].free, Reward::ofGems(70));
}

TEST(SeasonTrack, EmptyWithoutASeason) {
  EXPECT_TRUE(buildTrack(std::nullopt, gardenSlots(), "coins").empty());
}

}  // namespace
}  // namespace sproutle::services
