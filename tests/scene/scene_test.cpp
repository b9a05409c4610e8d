#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include <numbers>

#include "scene/scene_fixture.h"

namespace sproutle::scene {
namespace {

using testing::kInkColor;
using testing::near;
using testing::SceneRig;

constexpr double kTop = 118, kBottom = 92;

struct Frame {
  host::Image image;
  explicit Frame(double W = 560, double H = 900, double scale = 1)
      : image(static_cast<int>(W * scale), static_cast<int>(H * scale)) {}
};

void render(SceneRig& rig, const garden::Garden& garden, Frame& frame, double dt, double scale = 1,
            int nextPlot = -1) {
  host::Canvas canvas(frame.image);
  canvas.scale(scale, scale);
  rig.scene.render(canvas, garden, frame.image.width() / scale, frame.image.height() / scale, scale, dt,
                   nextPlot, "50");
}

TEST(Pop, MakesTenSparksFromJustAboveThePlotCentre) {
  SceneRig rig;
  rig.scene.layout(560, 900, kTop, kBottom, 1);
  rig.random->queued = {0, 0, 0.25, 0.5};  // angle 0 at 40 px/s, then angle π/2 at 85 px/s
  rig.scene.pop(9, "", "#9fdcff");

  ASSERT_EQ(rig.scene.pops.size(), 1u);
  const Point centre = rig.scene.plotCenter(9);
  EXPECT_DOUBLE_EQ(rig.scene.pops[0].y, centre.y - 0.3 * 106);
  EXPECT_EQ(rig.scene.pops[0].text, "");
  ASSERT_EQ(rig.scene.sparks.size(), 10u);
  EXPECT_EQ(rig.random->draws, 20);
  for (const Spark& spark : rig.scene.sparks) {
    EXPECT_EQ(spark.color, "#9fdcff");
    EXPECT_DOUBLE_EQ(spark.x, centre.x);
    EXPECT_DOUBLE_EQ(spark.y, centre.y - 0.2 * 106);
    const double speed = std::hypot(spark.vx, spark.vy + 60);
    EXPECT_GE(speed, 40 - 1e-9);
    EXPECT_LT(speed, 130);
  }
  EXPECT_DOUBLE_EQ(rig.scene.sparks[0].vx, 40);
  EXPECT_DOUBLE_EQ(rig.scene.sparks[0].vy, -60);
  EXPECT_NEAR(rig.scene.sparks[1].vx, 0, 1e-9);
  EXPECT_DOUBLE_EQ(rig.scene.sparks[1].vy, 85 - 60);
}

TEST(Pop, DefaultsToGold) {
  SceneRig rig;
  rig.scene.layout(560, 900, kTop, kBottom, 1);
  rig.scene.pop(9, "+12");
  EXPECT_EQ(rig.scene.pops[0].color, "#ffe48a");
  EXPECT_EQ(rig.scene.sparks[0].color, "#ffe48a");
}

// Counts ink pixels in the box where a pop's text is drawn on its first frame.
int inkAroundPopText(const std::string& text) {
  SceneRig rig;
  rig.scene.layout(560, 900, kTop, kBottom, 1);
  garden::Garden garden;
  rig.scene.pop(9, text, "#9fdcff");
  Frame frame;
  render(rig, garden, frame, 0);
  const Point c = rig.scene.plotCenter(9);
  int ink = 0;
  for (int y = int(c.y - 0.3 * 106 - 15); y < int(c.y - 0.3 * 106 + 15); ++y) {
    for (int x = int(c.x - 30); x < int(c.x + 30); ++x) ink += near(frame.image.pixel(x, y), kInkColor, 12.0 / 255);
  }
  return ink;
}

TEST(Pop, AWaterPopShowsNoText) {
  EXPECT_GT(inkAroundPopText("+12"), 20);
  EXPECT_EQ(inkAroundPopText(""), 0);
}

TEST(Feedback, SparksLive0_7sAndPops1_1sOfSceneTime) {
  SceneRig rig;
  rig.scene.layout(560, 900, kTop, kBottom, 1);
  garden::Garden garden;  // nothing ready: no sparks of its own
  rig.scene.pop(9, "+12");
  Frame frame;
  const double dt = 0.0625;  // exact in binary, so ages add up exactly
  for (int k = 0; k < 11; ++k) render(rig, garden, frame, dt);
  EXPECT_EQ(rig.scene.sparks.size(), 10u);  // 0.6875 s
  render(rig, garden, frame, dt);
  EXPECT_TRUE(rig.scene.sparks.empty());  // 0.75 s
  for (int k = 0; k < 5; ++k) render(rig, garden, frame, dt);
  EXPECT_EQ(rig.scene.pops.size(), 1u);  // 1.0625 s
  render(rig, garden, frame, dt);
  EXPECT_TRUE(rig.scene.pops.empty());  // 1.125 s
  EXPECT_DOUBLE_EQ(rig.scene.time, 18 * dt);
}

TEST(Feedback, SparksFlyThenFall) {
  SceneRig rig;
  rig.scene.layout(560, 900, kTop, kBottom, 1);
  garden::Garden garden;
  rig.scene.sparks.push_back({100, 100, 10, -50, 0, "#fff"});
  Frame frame;
  render(rig, garden, frame, 0.1);
  const Spark& spark = rig.scene.sparks[0];
  EXPECT_DOUBLE_EQ(spark.x, 101);
  EXPECT_DOUBLE_EQ(spark.y, 95);     // moved before gravity
  EXPECT_DOUBLE_EQ(spark.vy, -34);   // then 160 px/s² for 0.1 s
  EXPECT_DOUBLE_EQ(spark.t, 0.1);
}

TEST(Feedback, AFrameStepOfZeroChangesNothing) {
  SceneRig rig;
  rig.scene.layout(560, 900, kTop, kBottom, 1);
  garden::Garden garden = testing::fullGarden();
  rig.scene.pop(9, "+12");
  Frame frame;
  render(rig, garden, frame, 0.05);
  const auto sparks = rig.scene.sparks;
  const auto pops = rig.scene.pops;
  const double time = rig.scene.time;
  rig.random->fallback = 0;  // a ready plant would throw a spark if 2 x dt were above 0

  render(rig, garden, frame, 0);
  EXPECT_EQ(rig.scene.time, time);
  ASSERT_EQ(rig.scene.sparks.size(), sparks.size());
  for (std::size_t k = 0; k < sparks.size(); ++k) {
    EXPECT_EQ(rig.scene.sparks[k].x, sparks[k].x);
    EXPECT_EQ(rig.scene.sparks[k].y, sparks[k].y);
    EXPECT_EQ(rig.scene.sparks[k].vy, sparks[k].vy);
    EXPECT_EQ(rig.scene.sparks[k].t, sparks[k].t);
  }
  ASSERT_EQ(rig.scene.pops.size(), pops.size());
  EXPECT_EQ(rig.scene.pops[0].t, pops[0].t);
}

TEST(ReadyPlants, ThrowSparksInTheirHighlightColour) {
  SceneRig rig;
  rig.scene.layout(560, 900, kTop, kBottom, 1);
  garden::Garden garden;
  testing::plantAt(garden, 9, "glowshroom", 1);
  rig.random->queued = {0.19, 0.5};  // below 2 x 0.1: a spark, in the middle of the plot
  Frame frame;
  render(rig, garden, frame, 0.1);
  ASSERT_EQ(rig.scene.sparks.size(), 1u);
  const Spark& spark = rig.scene.sparks[0];
  EXPECT_EQ(spark.color, "#c9fff6");
  EXPECT_DOUBLE_EQ(spark.x, 68 + 106 + 0.5 * 106);
  EXPECT_DOUBLE_EQ(spark.vx, 0);

  rig.random->queued = {0.21};  // not below 2 x 0.1: none
  render(rig, garden, frame, 0.1);
  EXPECT_EQ(rig.scene.sparks.size(), 1u);
}

// With cell 80 (a 400 x 730 window) plot 0 lies at (40, 222) and, at time 0, the plant stands
// unswayed with its sprite's top-left at (40, 200), one to one with the 80 px art.
TEST(ReadyPlants, GlowBehindThePlant) {
  SceneRig rig;
  rig.scene.layout(400, 730, kTop, kBottom, 1);
  ASSERT_EQ(rig.scene.cell, 80);
  ASSERT_EQ(rig.scene.ox, 40);
  ASSERT_EQ(rig.scene.oy, 222);
  garden::Garden ready, growing;
  testing::plantAt(ready, 0, "moonbell", 1);
  testing::plantAt(growing, 0, "moonbell", 0.7);
  Frame withGlow(400, 730), withoutGlow(400, 730);
  render(rig, ready, withGlow, 0);
  SceneRig other;
  other.scene.layout(400, 730, kTop, kBottom, 1);
  render(other, growing, withoutGlow, 0);

  // Ink of the sprite near the glow's centre (80, 258) stays pure ink: the glow lies behind it.
  const host::Image sprite = *rig.scene.art()->plant("moonbell", 3);
  int inkChecked = 0;
  for (int sy = 30; sy < 90; ++sy) {
    for (int sx = 15; sx < 65; ++sx) {
      if (!near(sprite.pixel(sx, sy), kInkColor, 0.5 / 255)) continue;
      EXPECT_TRUE(near(withGlow.image.pixel(40 + sx, 200 + sy), kInkColor, 1.5 / 255)) << sx << "," << sy;
      ++inkChecked;
    }
  }
  EXPECT_GT(inkChecked, 50);
  // Beside the plant the glow brightens the soil: (50, 250) is clear of both sprites' drawing.
  EXPECT_GT(withGlow.image.pixel(50, 250).r, withoutGlow.image.pixel(50, 250).r + 0.04);
}

TEST(Plots, LockedForSaleShowsPlusAndPriceAndTheRestAreFaint) {
  SceneRig rig;
  rig.scene.layout(560, 900, kTop, kBottom, 1);
  garden::Garden garden;
  Frame offered, menu;
  render(rig, garden, offered, 0, 1, 5);
  render(rig, garden, menu, 0, 1, -1);
  // Plot 5 lies at (174, 362): its "+" and price are white, only on the offered frame.
  auto whiteIn = [](const Frame& frame, int left, int top, int right, int bottom) {
    int white = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) white += frame.image.pixel(x, y).r > 0.85 && frame.image.pixel(x, y).b > 0.85;
    }
    return white;
  };
  EXPECT_GT(whiteIn(offered, 207, 384, 247, 424), 30);   // "+" around (227, 404.4)
  EXPECT_GT(whiteIn(offered, 200, 425, 254, 445), 15);   // "50" around (227, 434.1)
  EXPECT_EQ(whiteIn(menu, 200, 384, 254, 445), 0);
}

TEST(Plots, ProgressBarShowsAtLeastSixPercentAndTurnsBlueWhenWatered) {
  SceneRig rig;
  rig.scene.layout(560, 900, kTop, kBottom, 1);
  garden::Garden garden;
  testing::plantAt(garden, 9, "sunpetal", 0);
  testing::plantAt(garden, 10, "sunpetal", 0, 10);
  Frame frame;
  render(rig, garden, frame, 0);
  // Bars start at x + 0.18c = 19.08 px into the plot, at y + 0.84c (89.04) for 0.08c; the 6% stub
  // reaches 4.07 px.
  const int barY = 256 + 2 * 106 + 93;
  const host::Color dry = frame.image.pixel(68 + 106 + 21, barY);
  const host::Color wet = frame.image.pixel(68 + 212 + 21, barY);
  EXPECT_TRUE(near(dry, testing::rgb(0x8b, 0xe0, 0x7a), 3.0 / 255));
  EXPECT_TRUE(near(wet, testing::rgb(0x5c, 0xc8, 0xff), 3.0 / 255));
  // Past the stub only the dark track shows.
  EXPECT_LT(frame.image.pixel(68 + 106 + 40, barY).g, 0.5);
}

TEST(Scene, SelectedPlotGetsAWhiteOutline) {
  SceneRig rig;
  rig.scene.layout(560, 900, kTop, kBottom, 1);
  garden::Garden garden;
  Frame plain, selected;
  render(rig, garden, plain, 0);
  rig.scene.selected = 9;
  render(rig, garden, selected, 0);
  // The outline runs 2 px inside the plot, 3 px wide: at x = 68 + 106 + 2 on plot 9's left side.
  const int x = 68 + 106 + 2, y = 256 + 2 * 106 + 53;
  EXPECT_GT(selected.image.pixel(x, y).r, plain.image.pixel(x, y).r + 0.2);
}

TEST(Scene, NightTintsAndDayDoesNot) {
  auto pixelAt = [](int hour) {
    SceneRig rig;
    *rig.now = testing::at(hour, 0);
    rig.scene.layout(560, 900, kTop, kBottom, 1);
    garden::Garden garden;
    Frame frame;
    render(rig, garden, frame, 0);
    return std::pair{frame.image.pixel(280, 521), rig.scene.background(560, 900, 1, hour == 12 ? 1 : 0).pixel(280, 521)};
  };
  auto [day, dayBackground] = pixelAt(12);
  EXPECT_EQ(day, dayBackground);  // the bed in full day, untouched
  auto [night, nightBackground] = pixelAt(2);
  // 12% of (30, 20, 80) over the night bed.
  EXPECT_NEAR(night.b, nightBackground.b * 0.88 + 0.12 * 80 / 255.0, 2.0 / 255);
  EXPECT_NEAR(night.r, nightBackground.r * 0.88 + 0.12 * 30 / 255.0, 2.0 / 255);
}

TEST(Scene, DrawsTheBackgroundInDevicePixels) {
  SceneRig rig;
  rig.scene.layout(560, 900, kTop, kBottom, 2);
  garden::Garden garden;
  Frame frame(560, 900, 2);
  render(rig, garden, frame, 0, 2);
  const host::Image& background = rig.scene.background(560, 900, 2, 1);
  // A sky pixel near the bottom-right device corner comes straight from the image.
  EXPECT_EQ(frame.image.pixel(1100, 20), background.pixel(1100, 20));
  EXPECT_EQ(frame.image.pixel(1119, 1799), background.pixel(1119, 1799));
}


TEST(StillPicture, IsRedrawnOnlyWhenTheGroundChanges) {
  SceneRig rig;
  rig.scene.layout(560, 900, kTop, kBottom, 1);
  garden::Garden garden;
  testing::plantAt(garden, 0, "sunpetal", 0.5);
  Frame frame;
  render(rig, garden, frame, 0.1, 1, 1);
  const Scene::StillKey first = rig.scene.stillKey();
  render(rig, garden, frame, 0.1, 1, 1);
  testing::plantAt(garden, 0, "sunpetal", 0.9);  // growing is not the ground
  render(rig, garden, frame, 0.1, 1, 1);
  EXPECT_EQ(rig.scene.stillKey(), first);

  std::vector<Scene::StillKey> keys{first};
  auto changed = [&] {
    render(rig, garden, frame, 0.1, 1, 1);
    const bool fresh = std::find(keys.begin(), keys.end(), rig.scene.stillKey()) == keys.end();
    keys.push_back(rig.scene.stillKey());
    return fresh;
  };
  garden.s.plots[0]->water = 5;
  EXPECT_TRUE(changed()) << "watered";
  testing::ownEmpty(garden, 1);
  EXPECT_TRUE(changed()) << "bought";
  garden.s.decor.push_back("windmill");
  EXPECT_TRUE(changed()) << "decorated";
  rig.scene.dimming = veilOf("rgba(14,19,32,.62)");
  EXPECT_TRUE(changed()) << "dimmed";
  *rig.now = testing::at(2, 0);
  EXPECT_TRUE(changed()) << "night";
}

TEST(StillPicture, AWateredPlotShowsItsWetTileAtOnce) {
  SceneRig rig;
  rig.scene.layout(560, 900, kTop, kBottom, 1);
  garden::Garden garden;
  testing::ownEmpty(garden, 9);
  Frame frame;
  render(rig, garden, frame, 0);
  // The face's top colour just under its top edge, away from the furrows.
  const int x = 68 + 106 + 53, y = 256 + 2 * 106 + 8;
  EXPECT_TRUE(near(frame.image.pixel(x, y), testing::rgb(0x8a, 0x62, 0x40), 6.0 / 255));
  garden.s.plots[9]->water = 10;
  render(rig, garden, frame, 0);
  EXPECT_TRUE(near(frame.image.pixel(x, y), testing::rgb(0x5e, 0x3f, 0x24), 6.0 / 255));
}

TEST(Scene, DimmingLiesOverTheWholeGardenAboveTheNightTint) {
  for (int hour : {12, 2}) {
    SceneRig plainRig, dimRig;
    *plainRig.now = *dimRig.now = testing::at(hour, 0);
    dimRig.scene.dimming = veilOf("rgba(14,19,32,.62)");
    garden::Garden garden = testing::fullGarden();
    Frame plain, dimmed;
    for (SceneRig* rig : {&plainRig, &dimRig}) rig->scene.layout(560, 900, kTop, kBottom, 1);
    render(plainRig, garden, plain, 0);
    render(dimRig, garden, dimmed, 0);
    {
      host::Canvas canvas(plain.image);
      canvas.setFillStyle("rgba(14,19,32,.62)");
      canvas.fillRect(0, 0, 560, 900);
    }
    // Sky, bed, a tile, a plant, a fairy's path: the same as dimming the finished frame.
    for (auto [x, y] : {std::pair{20, 20}, {280, 521}, {100, 300}, {227, 470}, {440, 600}}) {
      EXPECT_TRUE(near(dimmed.image.pixel(x, y), plain.image.pixel(x, y), 3.0 / 255))
          << "at " << x << "," << y << " hour " << hour;
    }
  }
}

}  // namespace
}  // namespace sproutle::scene
