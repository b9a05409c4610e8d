// The HUD: its counts and signature, what it enables, and that an unchanged garden costs nothing.
#include "tree_probe.h"
#include "ui/hud_counts.h"
#include "ui_fixture.h"

namespace sproutle::ui::testing {
namespace {

// Checks the HUD's numbers first as plain functions (`countHud`, `hudSignature`, `xpShare`) and
// then as drawn on the HUD layer. The signature links the two: `updateHud` keeps the last one in
// `lastHud`, and an equal signature means that nothing is redrawn. The drawn tests therefore
// change the garden, call `updateHud`, and only then look at buttons, texts or paint counts.
// `showHud` must come first, and it empties `lastHud` so that the next update draws.
const garden::Plant& moonbell = garden::plants[0];  // grows in 20 s

struct PlotCase {
  const char* what;
  double grown, water;
  HudCounts expected;  // ready, empty, thirsty, finished (the other three plots stay empty)
};

class HudCounting : public ::testing::TestWithParam<PlotCase> {};

TEST_P(HudCounting, CountsOnePlantedPlot) {
  garden::Garden g(12345);
  // Plot 9 is one of the four plots a new garden owns, which leaves three empty in each row.
  g.s.plots[9] = garden::Plot{&moonbell, GetParam().grown, GetParam().water};
  EXPECT_EQ(countHud(g), GetParam().expected) << GetParam().what;
}

// The rows pin the edges: 1 s of water left counts as thirsty and 1.5 s does not, while a plant
// grown for its full 20 s counts as ready and never as thirsty, even when dry.
INSTANTIATE_TEST_SUITE_P(Table, HudCounting,
                         ::testing::Values(PlotCase{"growing, exactly 1 s of water left", 5, 1, {0, 3, 1, 0}},
                                           PlotCase{"growing, 1.5 s of water left", 5, 1.5, {0, 3, 0, 0}},
                                           PlotCase{"growing, dry", 5, 0, {0, 3, 1, 0}},
                                           PlotCase{"ready and dry", 20, 0, {1, 3, 0, 0}},
                                           PlotCase{"ready and watered", 20, 10, {1, 3, 0, 0}}));

TEST(HudSignature, HoldsTheExactNumbersInOrder) {
  garden::Garden g(12345);
  g.s.coins = 12345;
  g.s.xp = 7.5;
  g.s.orders[0].wants[0].got = g.s.orders[0].wants[0].n;
  // A request may ask for a single crop, so the second want is filled only if it exists; the
  // request counts as finished once all its wants are met.
  if (g.s.orders[0].wants.size() > 1) g.s.orders[0].wants[1].got = g.s.orders[0].wants[1].n;
  g.s.lastSeed = "sunpetal";
  // In order: level, xp, coins, ready, empty, thirsty, finished, last seed. Four plots are empty
  // and one request is finished.
  EXPECT_EQ(hudSignature(g, countHud(g)), "1|7.5|12345|0|4|0|1|sunpetal");
  g.s.coins = 12346;  // shows as 12.3k too, but the signature differs
  EXPECT_EQ(hudSignature(g, countHud(g)), "1|7.5|12346|0|4|0|1|sunpetal");
}

TEST(HudSignature, TheXpBarIsFullAtTheTopLevelWhateverTheXp) {
  garden::Garden g(12345);
  g.s.level = 30;
  // Three times the needed xp would give a share of 3; at level 30 the result is held at 1.
  g.s.xp = g.xpToNext() * 3;
  EXPECT_EQ(xpShare(g), 1);
  g.s.level = 10;
  g.s.xp = g.xpToNext() * 0.4;
  EXPECT_DOUBLE_EQ(xpShare(g), 0.4);
}

TEST_F(UiTest, ToolsFollowTheCounts) {
  for (int plot : {9, 10, 13}) garden.s.plots[plot] = garden::Plot{&moonbell, 20, 0};
  // With 3 s of water left the plant is above the thirst limit, so Water all has nothing to do.
  garden.s.plots[14] = garden::Plot{&moonbell, 5, 3};  // growing, watered for 3 s more
  ui->showHud();
  ui->updateHud();
  EXPECT_TRUE(button("harvest-all")->enabled);
  EXPECT_TRUE(showsText(layer::hud, "3")) << "the ready count";
  EXPECT_FALSE(button("plant-all")->enabled) << "every owned plot is planted";
  EXPECT_FALSE(button("water-all")->enabled) << "nothing is thirsty";

  garden.s.plots[14]->water = 1;
  // An empty `Plot{}` is a plot that is owned but unplanted, so Plant all becomes available.
  for (int plot : {9, 10, 13}) garden.s.plots[plot] = garden::Plot{};
  ui->updateHud();
  EXPECT_FALSE(button("harvest-all")->enabled);
  EXPECT_FALSE(showsText(layer::hud, "3"));
  EXPECT_FALSE(showsText(layer::hud, "0")) << "no count is shown for nothing ready";
  EXPECT_TRUE(button("plant-all")->enabled);
  EXPECT_TRUE(button("water-all")->enabled);
}

TEST_F(UiTest, TheRequestsBadgeShowsFinishedRequestsAndHidesAtZero) {
  garden.s.level = 5;  // so that the level disc shows no small count of its own
  ui->showHud();
  ui->updateHud();
  EXPECT_FALSE(showsText(layer::hud, "0"));
  for (auto& request : garden.s.orders) {
    for (auto& want : request.wants) want.got = want.n;
  }
  ui->updateHud();
  EXPECT_TRUE(showsText(layer::hud, std::to_string(garden.s.orders.size())));
}

TEST_F(UiTest, TheCoinPillShowsTheShortForm) {
  garden.s.coins = 12345;
  ui->showHud();
  ui->updateHud();
  EXPECT_TRUE(showsText(layer::hud, "12.3k"));
}

TEST_F(UiTest, AnUnchangedSignatureTouchesNothing) {
  ui->showHud();
  ui->updateHud();
  host::Image frame(560, 900);
  host::Canvas canvas(frame);
  // The first compose paints the layer and sets the baseline for the paint counts below.
  layers.compose(canvas);
  const int painted = layers.paintCount(layer::hud);
  const std::string signature = ui->lastHud;

  garden.s.plots[9] = garden::Plot{&moonbell, 5, 20};
  garden.s.lastSeed = "moonbell";
  garden.s.coins -= 400;
  ui->updateHud();  // one plot fewer is empty, and the seed was paid for
  EXPECT_NE(ui->lastHud, signature);
  layers.compose(canvas);
  const int afterChange = layers.paintCount(layer::hud);
  EXPECT_GT(afterChange, painted);

  // The plant stays below 20 s and still holds 20 s of water, so no count moves and the signature
  // stays equal.
  garden.s.plots[9]->grown = 6;  // growth alone changes nothing the HUD shows
  ui->updateHud();
  platform.advance(1000);
  layers.compose(canvas);
  EXPECT_EQ(layers.paintCount(layer::hud), afterChange);
}

TEST_F(UiTest, TheFirstUpdateAfterShowingTheHudRedraws) {
  ui->showHud();
  ui->updateHud();
  ui->showMenu();
  ui->showHud();
  // A real signature is never empty, as it holds separators, so the next update cannot match and
  // must redraw.
  EXPECT_EQ(ui->lastHud, "");
  ui->updateHud();
  EXPECT_EQ(ui->lastHud, hudSignature(garden, countHud(garden)));
}

TEST_F(UiTest, TheXpFillCoversItsShareOfTheBar) {
  garden.s.xp = garden.xpToNext() * 0.4;
  ui->showHud();
  ui->updateHud();
  const kit::Box* tree = layers.tree(layer::hud);
  ASSERT_TRUE(tree);
  const kit::Box* fill = findById(*tree, "xp-fill");
  const kit::Box* bar = parentOf(*tree, "xp-fill");
  ASSERT_TRUE(fill && bar);
  // The fill is measured against the inside of the bar, so the border has to come off the frame's
  // width first.
  const double inner = bar->frame.w - 4;  // 2 px border each side
  EXPECT_NEAR(fill->frame.w, inner * 0.4, 0.5);
}

}  // namespace
}  // namespace sproutle::ui::testing
