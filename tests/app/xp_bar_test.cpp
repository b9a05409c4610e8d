// The XP bar after a level-up that lands on exactly 0 XP (the first level-up of every new game:
// 13 Moonbell harvests give the 26 XP of level 1) shows an empty fill, as a new garden's bar does.
#include <gtest/gtest.h>
#include "test_paths.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "game_fixture.h"
#include "garden/catalogue.h"
#include "ui/layer_order.h"
#include "ui/tree_probe.h"

namespace sproutle::app {
namespace {

using testing::GameRig;

// The bar's area on screen (logical pixels, scale 1).
kit::Rect barArea(GameFlow& flow) {
  const kit::Box* hud = flow.layers().tree(ui::layer::hud);
  const kit::Box* bar = hud ? ui::testing::parentOf(*hud, "xp-fill") : nullptr;
  return bar ? bar->frame : kit::Rect{};
}

// The largest difference of a channel between two frames over the area.
double largestDifference(const host::Image& a, const host::Image& b, kit::Rect area) {
  double largest = 0;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.bottom()); ++y) {
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.right()); ++x) {
      const host::Color p = a.pixel(x, y), q = b.pixel(x, y);
      largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
  }
  return largest;
}

void tap(GameFlow& flow, scene::Point p) {
  flow.onPointerDown(p.x, p.y);
  flow.onPointerUp(p.x, p.y);
}

TEST(XpBar, EmptiesWhenALevelUpLandsOnZero) {
  GameRig played;
  GameFlow& flow = played.start();
  flow.enter();
  played.platform->advance(2000);
  const int plot = garden::plotUnlockOrder[0];
  const double growMs = garden::findPlant("moonbell")->grow * 1000 + 100;
  for (int harvests = 0; harvests < 13; ++harvests) {
    flow.plantAt(plot, "moonbell");
    // The player looks away while it grows (no frames to draw meanwhile) and comes back.
    played.platform->hide();
    played.platform->advance(growMs);
    played.platform->show();
    played.platform->advance(100);
    ASSERT_TRUE(flow.garden().ready(plot)) << harvests;
    tap(flow, flow.scene().plotCenter(plot));  // harvests it
  }
  ASSERT_EQ(flow.garden().s.level, 2);
  ASSERT_EQ(flow.garden().s.xp, 0);
  ASSERT_NE(flow.ui().shownNote(), nullptr);  // "Lovely!" closes it
  for (const kit::ButtonInfo& b : flow.layers().buttons()) {
    if (b.action != "close") continue;
    tap(flow, {b.x + b.w / 2, b.y + b.h / 2});
    break;
  }
  ASSERT_EQ(flow.ui().shownNote(), nullptr);
  played.platform->advance(1000);

  GameRig fresh;
  GameFlow& empty = fresh.start();
  empty.enter();
  fresh.platform->advance(3000);

  // The coin pill beside the bar holds more coins in one than in the other: the bars differ a little
  // in width. Their common part, short of the rounded right end, is compared.
  kit::Rect area = barArea(flow);
  const kit::Rect emptyArea = barArea(empty);
  ASSERT_GT(area.w, 0);
  ASSERT_NEAR(area.x, emptyArea.x, 0.5);
  area.w = std::min(area.w, emptyArea.w) - 16;
  std::filesystem::create_directories(sproutle::test_paths::outDir());
  played.platform->lastFrame().writePng(sproutle::test_paths::outDir() + "/xp_bar_after_level_up.png");
  fresh.platform->lastFrame().writePng(sproutle::test_paths::outDir() + "/xp_bar_new_garden.png");
  EXPECT_LT(largestDifference(played.platform->lastFrame(), fresh.platform->lastFrame(), area), 0.02);
}

}  // namespace
}  // namespace sproutle::app
