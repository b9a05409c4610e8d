// Layout probes: what the window's size changes, and what it caps.
#include "tree_probe.h"
#include "ui_fixture.h"

namespace sproutle::ui::testing {
namespace {

// Lays the UI out in windows of several sizes and compares the resulting frames with the caps and
// margins the design keeps. The tests build their own `UiWorld`, since the window size is fixed
// when it is made, and the parameterised ones run over the same four windows. The last test
// instead resizes a live world and calls `relayout`.
TEST(TitleSize, IsFifteenPercentOfTheWidthBetween52And84) {
  // 15% of 300 is 45, raised to 52; of 480 it is 72, kept; of 1000 it is 150, cut to 84.
  EXPECT_EQ(titleSize(300), 52);
  EXPECT_EQ(titleSize(480), 72);
  EXPECT_EQ(titleSize(1000), 84);
}

struct WindowCase {
  double width, height;
};

class AtWindowSize : public ::testing::TestWithParam<WindowCase> {};

TEST_P(AtWindowSize, TheSheetIsAtMost520WideAnd72PercentHigh) {
  UiWorld world(GetParam().width, GetParam().height);
  world.garden.s.level = 30;  // the longest list: every decoration open
  world.ui->showHud();
  world.ui->showShop("decor");
  const kit::Box* tree = world.layers.tree(layer::sheet);
  ASSERT_TRUE(tree);
  // The sheet itself is the first child of the layer's root box.
  const kit::Rect sheet = tree->children.at(0).frame;
  EXPECT_DOUBLE_EQ(sheet.w, std::min(GetParam().width, 520.0));
  // For a window 520 high the limit is 374.4; the small allowance absorbs floating-point rounding.
  EXPECT_LE(sheet.h, GetParam().height * 0.72 + 1e-9);
  EXPECT_DOUBLE_EQ(sheet.x + sheet.w / 2, GetParam().width / 2);
  EXPECT_DOUBLE_EQ(sheet.bottom(), GetParam().height);
}

TEST_P(AtWindowSize, TheToolsShareTheWidthUpTo170Each) {
  UiWorld world(GetParam().width, GetParam().height);
  world.ui->showHud();
  world.ui->updateHud();
  for (const char* tool : {"harvest-all", "plant-all", "water-all"}) {
    auto info = world.button(tool);
    ASSERT_TRUE(info) << tool;
    EXPECT_LE(info->w, 170);
    // 36 px are set aside before the rest is split in three: a 360 px window gives 108 each, while
    // 1000 px would give 321 and is capped at 170.
    EXPECT_NEAR(info->w, std::min(170.0, (GetParam().width - 20 - 16) / 3), 0.5);
    EXPECT_NEAR(info->y + info->h, GetParam().height - 10, 0.5) << "10 px above the bottom edge";
  }
}

TEST_P(AtWindowSize, TheScreenColumnIsAtMost520Wide) {
  UiWorld world(GetParam().width, GetParam().height);
  world.ui->showMenu();
  auto enter = world.button("enter");
  ASSERT_TRUE(enter);
  // The button is 36 px narrower than the column: 324 in a 360 px window, 484 at 1000 px, where
  // the column stops at 520.
  EXPECT_NEAR(enter->w, std::min(GetParam().width, 520.0) - 36, 0.5);
  EXPECT_NEAR(enter->x + enter->w / 2, GetParam().width / 2, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Windows, AtWindowSize,
                         ::testing::Values(WindowCase{360, 520}, WindowCase{480, 800}, WindowCase{560, 900},
                                           WindowCase{1000, 700}));

TEST(HudRows, FitTheBandTheSceneKeepsFree) {
  UiWorld world;
  world.ui->showHud();
  auto menu = world.button("menu");
  auto orders = world.button("orders");
  ASSERT_TRUE(menu && orders);
  EXPECT_DOUBLE_EQ(menu->y, 8);
  EXPECT_DOUBLE_EQ(menu->h, 42);
  EXPECT_DOUBLE_EQ(menu->w, 44);
  EXPECT_DOUBLE_EQ(orders->y, 8 + 42 + 8);
  // The screenshot tests pass the same 118 to `scene.layout`, so changing one means changing the
  // other.
  EXPECT_LE(orders->y + orders->h, 118);
}

TEST(HudRows, TheTopRowIsAtMost560WideAndCentred) {
  UiWorld world(1000, 700);
  world.ui->showHud();
  auto menu = world.button("menu");
  ASSERT_TRUE(menu);
  EXPECT_DOUBLE_EQ(menu->x, (1000 - 560) / 2.0);
}

}  // namespace
}  // namespace sproutle::ui::testing

namespace sproutle::ui::testing {
namespace {

TEST(Resize, RelayoutDrawsWhatIsShownAtTheNewSizeAndKeepsTheSheetOpen) {
  UiWorld world(560, 900);
  world.ui->showHud();
  world.ui->showSeeds(9);
  // The layers get their new size first, because `relayout` draws at whatever size they then have.
  world.layers.resize(360, 520, 2);
  world.ui->relayout();
  EXPECT_EQ(world.ui->sheet(), SheetKind::Seeds);
  EXPECT_EQ(world.ui->sheetPlot, 9);
  const kit::Box* tree = world.layers.tree(layer::sheet);
  ASSERT_TRUE(tree);
  EXPECT_DOUBLE_EQ(tree->children.at(0).frame.w, 360);
  EXPECT_LE(tree->children.at(0).frame.h, 520 * 0.72 + 1e-9);
  auto water = world.button("water-all");
  ASSERT_TRUE(water);
  // 10 px above the new bottom edge at 520.
  EXPECT_NEAR(water->y + water->h, 510, 0.5);
}

}  // namespace
}  // namespace sproutle::ui::testing
