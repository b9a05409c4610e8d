#include <gtest/gtest.h>

#include "scene/art_set.h"
#include "scene/icons.h"
#include "scene/scene_fixture.h"
#include "scene/tiles.h"

namespace sproutle::scene {
namespace {

using testing::kInkColor;
using testing::near;
using testing::rgb;

struct StageCase {
  double progress;
  bool ready;
  int stage;
};

class StageIndex : public ::testing::TestWithParam<StageCase> {};

TEST_P(StageIndex, BoundsBelongToTheHigherStage) {
  EXPECT_EQ(stageIndex(GetParam().progress, GetParam().ready), GetParam().stage);
}

INSTANTIATE_TEST_SUITE_P(Bounds, StageIndex,
                         ::testing::Values(StageCase{0, false, 0}, StageCase{0.2499, false, 0},
                                           StageCase{0.25, false, 1}, StageCase{0.5999, false, 1},
                                           StageCase{0.6, false, 2}, StageCase{1, false, 2},
                                           StageCase{0, true, 3}, StageCase{1, true, 3}));

TEST(LockedTile, IsTransparentInsideItsDashedOutline) {
  const int t = 100;
  host::Image tile = makeLockedTile(t);
  EXPECT_EQ(tile.pixel(50, 50).a, 0);
  EXPECT_EQ(tile.pixel(3, 3).a, 0);
  // The outline starts after the top-left corner at x = 26: a dash to 34, a gap to 40.
  const host::Color dash = tile.pixel(30, 8);
  EXPECT_TRUE(near(dash, rgb(255, 255, 255, 0.45), 4.0 / 255)) << dash.a;
  EXPECT_EQ(tile.pixel(37, 8).a, 0);
}

struct EarthCase {
  const char* name;
  host::Image (*make)(int);
  host::Color top;
  bool droplets;
};

class EarthTiles : public ::testing::TestWithParam<EarthCase> {};

TEST_P(EarthTiles, ShowTheirTopColourAtTheTopOfTheFace) {
  const int t = 100;
  host::Image tile = GetParam().make(t);
  // The face's gradient starts at y = 0; just under its outline it is still the top colour.
  EXPECT_TRUE(near(tile.pixel(50, 8), GetParam().top, 4.0 / 255));
  // The dark rim shows below the face, the corners stay clear.
  EXPECT_TRUE(near(tile.pixel(50, 97), rgb(0x3b, 0x27, 0x16)));
  EXPECT_EQ(tile.pixel(1, 1).a, 0);
  // The droplet at (0.3t, 0.3t) tints the wet tile only: bluer than the soil around it.
  const host::Color atDroplet = tile.pixel(30, 30), beside = tile.pixel(30, 40);
  EXPECT_EQ(atDroplet.b > beside.b + 0.1, GetParam().droplets);
}

INSTANTIATE_TEST_SUITE_P(SoilAndWet, EarthTiles,
                         ::testing::Values(EarthCase{"soil", makeSoilTile, rgb(0x8a, 0x62, 0x40), false},
                                           EarthCase{"wet", makeWetTile, rgb(0x5e, 0x3f, 0x24), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StageSprite, HasItsGeometryAndInkOnTheMoonbellOutline) {
  host::Image ripe = makeStageSprite("moonbell", 3, 96);
  EXPECT_EQ(ripe.width(), 96);
  EXPECT_EQ(ripe.height(), 120);
  // The top bell is centred 0.82a above the foot (48, 103.2), a = 78.72; its top outline (width 3)
  // runs through y = 103.2 - 0.94a = 29.2.
  EXPECT_TRUE(near(ripe.pixel(48, 29), kInkColor)) << ripe.pixel(48, 29).r;
  // Just inside the bell: its gradient, light near the top.
  const host::Color inside = ripe.pixel(48, 33);
  EXPECT_GT(inside.b, 0.9);
  EXPECT_EQ(ripe.pixel(2, 2).a, 0);
}

TEST(StageSprite, HeightRoundsHalvesUp) {
  EXPECT_EQ(makeStageSprite("sunpetal", 0, 34).height(), 43);  // 42.5
  EXPECT_EQ(makeStageSprite("sunpetal", 0, 33).height(), 41);  // 41.25
}

TEST(StageSprite, SeedShowsTheSpeciesColourAboveTheFoot) {
  host::Image seed = makeStageSprite("crystalrose", 0, 100);
  // Foot at (50, 107.5), a = 82: the seed dot centred 5.74 px above it in "#ff6fcf".
  EXPECT_TRUE(near(seed.pixel(50, 101), rgb(0xff, 0x6f, 0xcf)));
  // The mound spreads 0.22a to each side along the foot line, above it only.
  EXPECT_TRUE(near(seed.pixel(35, 106), rgb(0x8a, 0x62, 0x40)));
  EXPECT_EQ(seed.pixel(35, 109).a, 0);
}

TEST(ArtSet, HoldsFourStagesOfEverySpeciesAndTheTiles) {
  ArtSet art = buildArt(63.6);
  EXPECT_EQ(art.size, 64);
  EXPECT_EQ(art.trimmedPlants.size(), 8u);
  for (const auto& plant : garden::plants) {
    for (int stage = 0; stage < kStages; ++stage) {
      const std::optional<host::Image> sprite = art.plant(plant.id, stage);
      ASSERT_TRUE(sprite) << plant.id;
      EXPECT_EQ(sprite->width(), 64);
      EXPECT_EQ(sprite->height(), 80);
    }
  }
  EXPECT_FALSE(art.plant("weed", 0));
  EXPECT_FALSE(art.plant("moonbell", 4));
  EXPECT_EQ(art.locked.width(), 64);
}

TEST(ArtSet, KeepsEverySpriteWholeThoughOnlyItsDrawnPartIsStored) {
  const ArtSet art = buildArt(48);
  for (std::string_view id : {"moonbell", "rainbow"}) {
    for (int stage : {0, 3}) {
      const host::Image drawn = makeStageSprite(id, stage, 48);
      const host::Image kept = *art.plant(id, stage);
      ASSERT_EQ(kept.width(), drawn.width());
      ASSERT_EQ(kept.height(), drawn.height());
      int differing = 0;
      for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) differing += !(kept.pixel(x, y) == drawn.pixel(x, y));
      }
      EXPECT_EQ(differing, 0) << id << " " << stage;
      EXPECT_LT(art.trimmedPlant(id, stage)->image.width() * art.trimmedPlant(id, stage)->image.height(),
                drawn.width() * drawn.height());
    }
  }
}

TEST(Icons, AreSixteenSquaresOf96WithTransparentCorners) {
  const Icons icons = buildIcons();
  EXPECT_EQ(icons.size(), 16u);
  for (const auto& [name, image] : icons) {
    EXPECT_EQ(image.width(), 96) << name;
    EXPECT_EQ(image.height(), 96) << name;
    EXPECT_EQ(image.pixel(0, 0).a, 0) << name;
    EXPECT_EQ(image.pixel(95, 95).a, 0) << name;
  }
  for (const char* emblem : {"coin", "water", "basket", "fairy", "gift", "letter", "shop", "star"}) {
    EXPECT_NE(findIcon(icons, emblem), nullptr) << emblem;
  }
  EXPECT_EQ(findIcon(icons, "weed"), nullptr);
}

TEST(Icons, PlantIconsCropTheRipeSpriteTwelveRowsDown) {
  const Icons icons = buildIcons();
  host::Image ripe = makeStageSprite("sunpetal", 3, 96);
  const host::Image& icon = *findIcon(icons, "sunpetal");
  for (auto [x, y] : {std::pair{48, 40}, {30, 60}, {48, 85}}) {
    EXPECT_EQ(icon.pixel(x, y), ripe.pixel(x, y + 12)) << x << "," << y;
  }
}

TEST(Icons, EmblemsHaveTheirColoursWhereTheGeometryPutsThem) {
  const Icons icons = buildIcons();
  // The star's fill at its centre, its outline at the top vertex's edge.
  EXPECT_TRUE(near(findIcon(icons, "star")->pixel(48, 48), rgb(0xff, 0xcf, 0x4a)));
  // The coin's centre dot, and its ink rim 36 px right of the centre.
  EXPECT_TRUE(near(findIcon(icons, "coin")->pixel(48, 48), rgb(0xff, 0xf3, 0xb0)));
  EXPECT_TRUE(near(findIcon(icons, "coin")->pixel(84, 48), kInkColor));
  // The letter's seal at (48, 52).
  EXPECT_TRUE(near(findIcon(icons, "letter")->pixel(48, 52), rgb(0xff, 0x6f, 0x8f)));
}

}  // namespace
}  // namespace sproutle::scene
