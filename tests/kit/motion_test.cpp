/*
 * Checks easing curves, the animations built on them and the tween that moves a value between
 * targets. Times are passed in as plain numbers, with no clock involved, so each moment can be
 * checked exactly. A curve maps a fraction of time to progress, and an animation turns that into
 * opacity, scale and vertical offset.
 */
#include "kit/motion.h"

#include <gtest/gtest.h>

#include "kit/live_state.h"

namespace sproutle::kit {
namespace {

// Input outside 0 to 1 is held at the nearer end, so a late or early time can't run off the curve.
TEST(CubicBezier, EndsAndKnownPoints) {
  const CubicBezier ease = CubicBezier::ease();
  EXPECT_DOUBLE_EQ(ease(0), 0);
  EXPECT_DOUBLE_EQ(ease(1), 1);
  EXPECT_NEAR(ease(0.5), 0.8024, 0.001);  // the standard "ease" curve at half time
  EXPECT_NEAR(CubicBezier::linear()(0.3), 0.3, 1e-6);
  EXPECT_NEAR(CubicBezier::easeInOut()(0.5), 0.5, 1e-6);
  EXPECT_DOUBLE_EQ(ease(-1), 0);
  EXPECT_DOUBLE_EQ(ease(2), 1);
}

// The peak's position isn't fixed here, so the curve is sampled at 101 points. It must still end
// on exactly 1, or the motion would jump when it stops.
TEST(CubicBezier, OvershootingCurvePassesItsTarget) {
  const CubicBezier pop{0.2, 1.5, 0.4, 1};
  double highest = 0;
  for (int i = 0; i <= 100; ++i) highest = std::max(highest, pop(i / 100.0));
  EXPECT_GT(highest, 1.05);
  EXPECT_DOUBLE_EQ(pop(1), 1);
}

// Scale may follow the curve past 1, but opacity must be held at 1. At time 300 the animation
// already counts as finished.
TEST(Motion, PopGrowsFromItsSmallSizeAndFadesIn) {
  const Animation pop = Animation::pop(300, CubicBezier{0.2, 1.5, 0.4, 1});
  const MotionFrame start = motionAt(pop, 0);
  EXPECT_DOUBLE_EQ(start.opacity, 0);
  EXPECT_DOUBLE_EQ(start.scale, 0.85);
  EXPECT_TRUE(start.running);
  const MotionFrame end = motionAt(pop, 300);
  EXPECT_DOUBLE_EQ(end.opacity, 1);
  EXPECT_DOUBLE_EQ(end.scale, 1);
  EXPECT_FALSE(end.running);
  EXPECT_GT(motionAt(pop, 150).scale, 1);  // passes full size and settles back
  EXPECT_LE(motionAt(pop, 150).opacity, 1);
}

// Negative dy is upwards, so the box starts 14 above its place and is still above it halfway.
TEST(Motion, DropComesFromAbove) {
  const Animation drop = Animation::drop(250, CubicBezier::ease());
  EXPECT_DOUBLE_EQ(motionAt(drop, 0).dy, -14);
  EXPECT_DOUBLE_EQ(motionAt(drop, 0).opacity, 0);
  EXPECT_DOUBLE_EQ(motionAt(drop, 250).dy, 0);
  EXPECT_LT(motionAt(drop, 125).dy, 0);
}

// Cycles are counted from the end of the delay: the top comes at 400 + 1200 and again one period
// of 2400 later. A quarter of the way through a cycle, half the rise is done.
TEST(Motion, BobRisesAtHalfTimeAndRepeatsAfterItsDelay) {
  const Animation bob = Animation::bob(2400, CubicBezier::easeInOut(), 400);
  EXPECT_DOUBLE_EQ(motionAt(bob, 0).dy, 0);      // still waiting for its delay
  EXPECT_DOUBLE_EQ(motionAt(bob, 400).dy, 0);
  EXPECT_NEAR(motionAt(bob, 400 + 1200).dy, -6, 1e-9);
  EXPECT_NEAR(motionAt(bob, 400 + 2400 + 1200).dy, -6, 1e-9);
  EXPECT_NEAR(motionAt(bob, 400 + 600).dy, -3, 1e-6);  // the eased curve is symmetric
  EXPECT_TRUE(motionAt(bob, 100000).running);
}

TEST(Motion, FadeOutMovesDownAndStaysOut) {
  const Animation fade = Animation::fadeOut(400, 8, CubicBezier::linear());
  EXPECT_NEAR(motionAt(fade, 200).opacity, 0.5, 1e-6);
  EXPECT_NEAR(motionAt(fade, 200).dy, 4, 1e-6);
  EXPECT_DOUBLE_EQ(motionAt(fade, 5000).opacity, 0);
  EXPECT_DOUBLE_EQ(motionAt(fade, 5000).dy, 8);
}

// The second move starts from the 0.5 reached at time 75, so the value doesn't jump. It gets its
// full 150 although only half the distance remains, ending at 75 + 150 = 225.
TEST(Tween, RetargetStartsFromWhereItIs) {
  Tween hover;
  hover.curve = CubicBezier::linear();
  hover.retarget(1, 0, 150);
  EXPECT_NEAR(hover.at(75), 0.5, 1e-9);
  hover.retarget(0, 75, 150);  // the pointer leaves halfway
  EXPECT_NEAR(hover.at(75), 0.5, 1e-9);
  EXPECT_NEAR(hover.at(225), 0, 1e-9);
  EXPECT_FALSE(hover.running(225));
}

}  // namespace
}  // namespace sproutle::kit
