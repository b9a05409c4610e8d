/*
 * Checks that one call to evaluateSeason() yields the season, catalogue, track and colours that
 * belong to a date, and what it leaves in place when the date has no season.
 */
#include "services/season_refresh.h"

#include <gtest/gtest.h>

#include "host/local_time.h"
#include "services/scoped_time_zone.h"

namespace sproutle::services {
namespace {

TEST(SeasonRefresh, SeasonCatalogueTrackAndColoursTogether) {
  testing::ScopedTimeZone zone("UTC0");
  const SeasonColours before;
  // Autumn also covers 25 October and stands earlier in the built-in file, yet the event wins over
  // the base season. The four colours below are Halloween's base, deep, light and accent; its glow
  // is not among them.
  const auto halloween = evaluateSeason(builtInSeasonsFile(), host::wallMsOfLocal(2027, 10, 25, 12),
                                        gardenSlots(), "coins", before);
  ASSERT_TRUE(halloween.season.has_value());
  EXPECT_EQ(halloween.items.size(), 83u);
  ASSERT_EQ(halloween.track.size(), 10u);
  EXPECT_EQ(halloween.track[0].pts, 3);
  EXPECT_EQ(halloween.track[2].free, Reward::ofItem("halloween-garden"));
  EXPECT_EQ(halloween.colours, (SeasonColours{"#ff7a1a", "#1c0f2e", "#ffe9d6", "#8a3cff"}));

  // 29 February 2032 has no season: same catalogue, no track, the colours stay as they were.
  const auto none = evaluateSeason(builtInSeasonsFile(), host::wallMsOfLocal(2032, 2, 29, 12), gardenSlots(),
                                   "coins", halloween.colours);
  EXPECT_FALSE(none.season.has_value());
  EXPECT_EQ(none.items.size(), 83u);
  EXPECT_TRUE(none.track.empty());
  EXPECT_EQ(none.colours, halloween.colours);
  EXPECT_EQ(before, (SeasonColours{"#5b8fd6", "#1c2f5c", "#e8f4ff", "#9fd8ff"}));
}

}  // namespace
}  // namespace sproutle::services
