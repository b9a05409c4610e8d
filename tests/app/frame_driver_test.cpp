/*
 * Checks how the frame driver turns the time between frames into garden time, scene time, autosave
 * time and drawing resolution. The fixture keeps its own clock, read from the platform after the
 * start, and passes it straight to the driver, so a test can make a frame late, slow or early at
 * will. A test that advances the platform itself must read that clock again before its next frame
 * by hand.
 */
#include "app/frame_driver.h"

#include <gtest/gtest.h>

#include "game_fixture.h"
#include "scene/veil.h"

namespace sproutle::app {
namespace {

using testing::GameRig;

// Drives frames by hand with chosen timestamps (no virtual time passes between them).
struct Frames : ::testing::Test {
  GameFlow& start(double scale = 1) {
    rig = std::make_unique<GameRig>(host::HeadlessOptions{560, 900, scale});
    GameFlow& flow = rig->start();
    t = rig->platform->monotonicMs();
    return flow;
  }
  void frameAfter(double ms) {
    t += ms;
    rig->flow->frames().frame(t);
  }
  std::unique_ptr<GameRig> rig;
  double t = 0;
};

TEST_F(Frames, StallAdvancesTheGardenOneSecondAndTheSceneATenth) {
  GameFlow& flow = start();
  flow.enter();
  // Gives the driver a known last timestamp, so the next frame measures exactly 3000 ms.
  frameAfter(16);
  const double garden = flow.garden().s.time, scene = flow.scene().time, autosave = flow.frames().autosaveClock();
  frameAfter(3000);
  EXPECT_NEAR(flow.garden().s.time - garden, 1, 1e-9);
  EXPECT_NEAR(flow.scene().time - scene, 0.1, 1e-9);
  // The autosave clock takes the whole 3 s, unlike the garden (at most 1 s a frame) and the scene
  // (at most 0.1 s).
  EXPECT_NEAR(flow.frames().autosaveClock() - autosave, 3, 1e-9);
  EXPECT_EQ(flow.frames().quality(), 0);
}

TEST_F(Frames, BackwardsTimestampAdvancesNothingButStillDraws) {
  GameFlow& flow = start();
  frameAfter(16);
  const double garden = flow.garden().s.time;
  host::Image surface = flow.frames().surface();  // shares the pixels
  surface.clear();
  flow.frames().drawWholeFrames(true);  // the cleared pixels are the driver's to draw again
  frameAfter(-500);
  EXPECT_EQ(flow.garden().s.time, garden);
  EXPECT_GT(flow.frames().surface().pixel(5, 5).a, 0) << "the frame was not drawn";
}

TEST_F(Frames, DisplayScaleThreeIsTreatedAsTwo) {
  GameFlow& flow = start(3);
  EXPECT_EQ(flow.frames().dpr(), 2);
  EXPECT_EQ(flow.frames().surface().width(), 1120);
}

TEST_F(Frames, SlowGardenFramesLowerTheResolutionInTwoSteps) {
  GameFlow& flow = start(2);
  flow.enter();
  for (int i = 0; i < 60; ++i) frameAfter(50);  // 20 frames per second for 3 s
  EXPECT_EQ(flow.frames().quality(), 1);
  EXPECT_EQ(flow.frames().dpr(), 1.5);
  // The width follows the lowered scale: 560 * 1.5 = 840.
  EXPECT_EQ(flow.frames().surface().width(), 840);
  for (int i = 0; i < 100; ++i) frameAfter(50);
  EXPECT_EQ(flow.frames().quality(), 2);
  EXPECT_EQ(flow.frames().dpr(), 1);
}

TEST_F(Frames, DisplayScaleOneNeverLowersAndTheMenuNeverMeasures) {
  GameFlow& flow = start(1);
  for (int i = 0; i < 100; ++i) frameAfter(50);  // menu mode
  EXPECT_EQ(flow.frames().quality(), 0);
  flow.enter();
  for (int i = 0; i < 200; ++i) frameAfter(50);
  // The quality step still falls at scale 1, but the resolution stays at 1, as there is nothing
  // lower to go to.
  EXPECT_EQ(flow.frames().quality(), 2);
  EXPECT_EQ(flow.frames().dpr(), 1);
}

TEST_F(Frames, FairyHarvestsInAFrameGoThroughTheAfterActionStep) {
  GameFlow& flow = start();
  garden::Garden g(3);
  g.s.perks.push_back({"fairy", 1});
  g.plant(garden::plotUnlockOrder[0], "moonbell");
  g.s.plots[garden::plotUnlockOrder[0]]->grown = 20;
  // Clears the events of the planting above, so they cannot be mistaken for those of the fairy's
  // harvest.
  g.events.clear();
  flow.useGarden(g);
  // One second a frame is the most the garden takes, so ten frames give it the full 10 s.
  for (int i = 0; i < 10; ++i) frameAfter(1000);
  EXPECT_GE(flow.garden().s.total, 1);
  // An empty list means the after-action step consumed the harvest's events; the pops show that
  // they reached the scene.
  EXPECT_TRUE(flow.garden().events.empty());
  EXPECT_FALSE(flow.scene().pops.empty());
}


TEST_F(Frames, TheMenuDimsTheGardenBehindIt) {
  GameFlow& flow = start();
  rig->platform->advance(2000);  // the splash has gone
  // The platform's clock moved 2 s without this one; left behind, the next frame's timestamp would
  // run backwards.
  t = rig->platform->monotonicMs();
  flow.ui().close();
  flow.enter();
  frameAfter(16);
  // Grass at the left edge, clear of the grid, the HUD, the menu's column and the fireflies' paths.
  const host::Color garden = flow.frames().surface().pixel(20, 700);
  flow.menu();
  frameAfter(16);
  const host::Color dimmed = flow.frames().surface().pixel(20, 700);
  const host::Color expected = scene::veilOf(menuDimming).over(garden);
  EXPECT_NEAR(dimmed.r, expected.r, 2.0 / 255);
  EXPECT_NEAR(dimmed.g, expected.g, 2.0 / 255);
  EXPECT_NEAR(dimmed.b, expected.b, 2.0 / 255);
}

}  // namespace
}  // namespace sproutle::app
