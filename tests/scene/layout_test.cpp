/*
 * Checks how the scene fits its grid of four columns and five rows into a window, which plot a
 * point falls on and when the plant art is rebuilt. Each test lays out a rig of its own and then
 * reads the results the layout left in the scene. Plots are numbered along the rows from the top
 * left, with -1 for a point outside. The art remembers its size from one layout to the next, so
 * the order of layouts matters in the rebuild tests.
 */
#include <gtest/gtest.h>

#include "scene/scene_fixture.h"

namespace sproutle::scene {
namespace {

using testing::SceneRig;

constexpr double kTop = 118, kBottom = 92;

struct LayoutCase {
  double W, H;
  int cell, ox, oy;
};

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, FitsTheGridBetweenTheBands) {
  const LayoutCase& want = GetParam();
  SceneRig rig;
  rig.scene.layout(want.W, want.H, kTop, kBottom, 1);
  EXPECT_EQ(rig.scene.cell, want.cell);
  EXPECT_EQ(rig.scene.ox, want.ox);
  EXPECT_EQ(rig.scene.oy, want.oy);
  EXPECT_EQ(rig.scene.W, want.W);
}

// The grid is centred across the window: (560 - 4 x 106) / 2 = 68, and with the capped cell (1920
// - 4 x 112) / 2 = 736.
INSTANTIATE_TEST_SUITE_P(WindowSizes, LayoutTable,
                         ::testing::Values(LayoutCase{560, 900, 106, 68, 256},   // the default window
                                           LayoutCase{360, 520, 47, 86, 181},    // the smallest window
                                           LayoutCase{1280, 720, 78, 484, 221},  // wide: height decides
                                           LayoutCase{1920, 1080, 112, 736, 335}));  // capped at 112

struct HitCase {
  double x, y;
  int plot;
};

class HitTest : public ::testing::TestWithParam<HitCase> {};

// At 560 x 900 the grid spans x 68..492 and y 256..786 in cells of 106.
TEST_P(HitTest, LeftAndTopEdgesBelongToThePlot) {
  SceneRig rig;
  rig.scene.layout(560, 900, kTop, kBottom, 1);
  EXPECT_EQ(rig.scene.plotAt(GetParam().x, GetParam().y), GetParam().plot);
}

// An edge between two plots belongs to the right or lower one, so x = 174 is already column 1. The
// last point is in column 212 / 106 = 2 and row 318 / 106 = 3, which gives plot 3 x 4 + 2 = 14.
INSTANTIATE_TEST_SUITE_P(Edges, HitTest,
                         ::testing::Values(HitCase{68, 256, 0}, HitCase{67.99, 256, -1}, HitCase{68, 255.99, -1},
                                           HitCase{174, 256, 1}, HitCase{173.99, 361.99, 0},
                                           HitCase{491.99, 300, 3}, HitCase{492, 300, -1},
                                           HitCase{100, 785.99, 16}, HitCase{100, 786, -1},
                                           HitCase{491.99, 785.99, 19}, HitCase{280, 574, 14}));

TEST(PlotCenter, IsTheMiddleOfTheSquare) {
  SceneRig rig;
  rig.scene.layout(560, 900, kTop, kBottom, 1);
  const Point centre = rig.scene.plotCenter(6);  // row 1, column 2
  EXPECT_DOUBLE_EQ(centre.x, 68 + 2.5 * 106);
  EXPECT_DOUBLE_EQ(centre.y, 256 + 1.5 * 106);
  EXPECT_EQ(rig.scene.plotAt(centre.x, centre.y), 6);
}

TEST(ArtSize, BelowThirtyTwoBuildsThirtyTwo) {
  SceneRig rig;
  rig.scene.layout(100, 300, kTop, kBottom, 1);  // cell 13
  ASSERT_NE(rig.scene.art(), nullptr);
  // The scene records the size it wanted, 13, while the set itself is built at 32. Sprites are a
  // quarter taller than wide, hence the 40 below.
  EXPECT_EQ(rig.scene.artSize, 13);
  EXPECT_EQ(rig.scene.art()->size, 32);
  EXPECT_EQ(rig.scene.art()->soil.width(), 32);
  EXPECT_EQ(rig.scene.art()->plant("moonbell", 3)->height(), 40);
}

// The scale is written as a fraction of 106, so that cell times scale comes out as the wanted
// number of device pixels.
struct ArtChange {
  double scale;  // against cell 106
  int expectedSetSize;
};

class ArtRebuild : public ::testing::TestWithParam<ArtChange> {};

// A change of one device pixel keeps the old set, drawn slightly scaled; more rebuilds it.
TEST_P(ArtRebuild, OnlyWhenTheArtSizeMovesMoreThanOnePixel) {
  SceneRig rig;
  rig.scene.layout(560, 900, kTop, kBottom, 1);
  const ArtSet* before = rig.scene.art();
  ASSERT_EQ(before->size, 106);
  rig.scene.layout(560, 900, kTop, kBottom, GetParam().scale);
  EXPECT_EQ(rig.scene.art()->size, GetParam().expectedSetSize);
  // When the old set is kept, the recorded size stays at 106 too and does not move to 107.
  EXPECT_EQ(rig.scene.artSize, GetParam().expectedSetSize);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ArtRebuild,
                         ::testing::Values(ArtChange{107.0 / 106, 106}, ArtChange{105.0 / 106, 106},
                                           ArtChange{108.0 / 106, 108}, ArtChange{104.0 / 106, 104},
                                           ArtChange{2, 212}));

// The new size is compared with the size of the kept set, not with the previous layout. At 107 the
// difference is 1 and the set stays, at 108 it is 2 and the set is rebuilt. Measured step by step,
// the slow change would go unnoticed and the art would be stretched further and further.
TEST(ArtRebuild, CreepingOnePixelAtATimeRebuildsOnceTwoAway) {
  SceneRig rig;
  rig.scene.layout(560, 900, kTop, kBottom, 1);
  rig.scene.layout(560, 900, kTop, kBottom, 107.0 / 106);
  EXPECT_EQ(rig.scene.art()->size, 106);
  rig.scene.layout(560, 900, kTop, kBottom, 108.0 / 106);
  EXPECT_EQ(rig.scene.art()->size, 108);
}

}  // namespace
}  // namespace sproutle::scene
