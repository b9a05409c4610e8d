/*
 * Follows the garden backdrop from clock to pixels: a local time gives a daylight fraction, the
 * fraction mixes night and day colours, and a key made from the drawing inputs decides whether the
 * scene's stored picture is drawn again. The first two steps are checked against tables of values
 * and the key by editing inputs one at a time. The last tests read pixels, either from a scene
 * that has been laid out first or from an image drawn directly.
 */
#include <gtest/gtest.h>

#include "scene/scene_fixture.h"
#include "scene/sky.h"

namespace sproutle::scene {
namespace {

using testing::at;
using testing::near;
using testing::rgb;

struct DaylightCase {
  int hour, minute, second;
  double u;
};

class DaylightTable : public ::testing::TestWithParam<DaylightCase> {};

TEST_P(DaylightTable, FollowsTheLocalClock) {
  const DaylightCase& c = GetParam();
  EXPECT_NEAR(daylight(at(c.hour, c.minute, c.second)), c.u, 1e-12);
}

// Both edges of each ramp and its middle are listed. 6:15 is 45 of the 90 minutes from 5:30 to
// 7:00, hence 0.5; the evening mirrors this from 19:00 to 20:30.
INSTANTIATE_TEST_SUITE_P(Times, DaylightTable,
                         ::testing::Values(DaylightCase{0, 0, 0, 0}, DaylightCase{3, 0, 0, 0},
                                           DaylightCase{5, 30, 0, 0}, DaylightCase{6, 15, 0, 0.5},
                                           DaylightCase{6, 15, 59, 0.5},  // seconds are ignored
                                           DaylightCase{7, 0, 0, 1}, DaylightCase{12, 0, 0, 1},
                                           DaylightCase{19, 0, 0, 1}, DaylightCase{19, 45, 0, 0.5},
                                           DaylightCase{20, 30, 0, 0}, DaylightCase{23, 59, 0, 0}));

struct MixCase {
  double u;
  host::Color expected;
};

class DayNightMix : public ::testing::TestWithParam<MixCase> {};

// Night [0,0,100], day [200,100,0]: dusk is 35% of the way, (70, 35, 65); halves round upward.
TEST_P(DayNightMix, RunsFromDuskToDay) {
  EXPECT_EQ(dayNightMix({200, 100, 0}, {0, 0, 100}, GetParam().u), GetParam().expected);
}

// At 0.5 the result lies midway between dusk and day: (70 + 200) / 2 = 135, 67.5 becomes 68 and
// 32.5 becomes 33.
INSTANTIATE_TEST_SUITE_P(Daylight, DayNightMix,
                         ::testing::Values(MixCase{0, rgb(70, 35, 65)}, MixCase{1, rgb(200, 100, 0)},
                                           MixCase{0.5, rgb(135, 68, 33)}));

// The values are positional: W, H, scale, u, cell, ox, oy, look. The look is passed on as a
// pointer, so the caller's object must outlive the inputs.
BackgroundInputs baseInputs(const GardenLook* look) {
  return {560, 900, 2, 1, 106, 68, 256, look};
}

TEST(BackgroundKey, ChangesWithEachOfItsInputs) {
  const GardenLook candy{"candy-garden", {127, 215, 255}, {255, 143, 200}, {108, 183, 217}};
  const GardenLook aurora{"aurora-garden", {1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  const BackgroundKey base = backgroundKey(baseInputs(nullptr));

  // Starts from fresh inputs on each call, so a difference comes from that one edit alone.
  auto changed = [&](auto edit) {
    BackgroundInputs in = baseInputs(nullptr);
    edit(in);
    return backgroundKey(in) != base;
  };
  EXPECT_TRUE(changed([](auto& in) { in.W = 561; }));
  EXPECT_TRUE(changed([](auto& in) { in.H = 899; }));
  EXPECT_TRUE(changed([](auto& in) { in.scale = 1.5; }));
  // The base has u = 1, tenth 10; 0.94 is 9.4 tenths and rounds down to 9.
  EXPECT_TRUE(changed([](auto& in) { in.u = 0.94; }));  // tenth 9
  EXPECT_TRUE(changed([](auto& in) { in.cell = 105; }));
  EXPECT_TRUE(changed([](auto& in) { in.oy = 257; }));
  EXPECT_TRUE(changed([&](auto& in) { in.look = &candy; }));

  // Both have a look here, so the keys must tell two looks apart, not just a look from none.
  BackgroundInputs withCandy = baseInputs(&candy), withAurora = baseInputs(&aurora);
  EXPECT_NE(backgroundKey(withCandy), backgroundKey(withAurora));
}

TEST(BackgroundKey, IgnoresWhatTheImageDoesNotShowApart) {
  const GardenLook candy{"candy-garden", {127, 215, 255}, {255, 143, 200}, {108, 183, 217}};
  GardenLook recoloured = candy;
  recoloured.grass = {0, 0, 0};

  BackgroundInputs a = baseInputs(&candy), b = baseInputs(&recoloured);
  EXPECT_EQ(backgroundKey(a), backgroundKey(b));  // the look is known by its id

  BackgroundInputs dusk1 = baseInputs(nullptr), dusk2 = baseInputs(nullptr);
  dusk1.u = 0.52;
  dusk2.u = 0.54;  // the same tenth
  EXPECT_EQ(backgroundKey(dusk1), backgroundKey(dusk2));

  BackgroundInputs moved = baseInputs(nullptr);
  moved.ox = 70;
  EXPECT_EQ(backgroundKey(moved), backgroundKey(baseInputs(nullptr)));
}

TEST(Background, IsRedrawnOnlyWhenItsKeyChanges) {
  testing::SceneRig rig;
  rig.scene.layout(560, 900, 118, 92, 1);
  const host::Image& first = rig.scene.background(560, 900, 1, 1);
  ASSERT_EQ(first.width(), 560);
  ASSERT_EQ(first.height(), 900);
  // Mark a pixel: it survives a call with the same key and goes with a new key.
  auto* marked = const_cast<unsigned char*>(first.data());
  marked[0] = marked[1] = marked[2] = 0, marked[3] = 255;
  // Read back before the next calls, since they may redraw the picture that `first` refers to.
  const host::Color mark = first.pixel(0, 0);

  EXPECT_EQ(rig.scene.background(560, 900, 1, 0.98).pixel(0, 0), mark);  // still tenth 10
  EXPECT_NE(rig.scene.background(560, 900, 1, 0.5).pixel(0, 0), mark);
}

TEST(Background, IsDeviceSizedAndFollowsTheLook) {
  testing::SceneRig rig;
  rig.scene.layout(560, 900, 118, 92, 1.5);
  const host::Image& image = rig.scene.background(560, 900, 1.5, 1);
  EXPECT_EQ(image.width(), 840);
  EXPECT_EQ(image.height(), 1350);
  // Inside the bed at the grid's centre, (280, 521) logical: day bed [110,170,96] without a look.
  const int x = 420, y = 782;
  // In device pixels the point is 280 * 1.5 = 420 and 521 * 1.5 = 781.5, taken as 782.
  const host::Color plainBed = image.pixel(x, y);
  EXPECT_TRUE(near(plainBed, rgb(110, 170, 96)));

  // Size, scale and daylight stay the same, so only the look can cause the new bed colour, which
  // is the look's third one.
  rig.scene.look = GardenLook{"candy-garden", {127, 215, 255}, {255, 143, 200}, {108, 183, 217}};
  EXPECT_TRUE(near(rig.scene.background(560, 900, 1.5, 1).pixel(x, y), rgb(108, 183, 217)));

  rig.scene.look.reset();
  EXPECT_TRUE(near(rig.scene.background(560, 900, 1.5, 1).pixel(x, y), plainBed));
}

TEST(Background, StarsShowOnlyBeforeHalfLight) {
  // Star n = 1 sits at (137, 71) in logical px; the sky there is plain gradient otherwise.
  auto starPixel = [](double u) {
    host::Image image(560, 900);
    // Drawn without the scene's stored picture; at scale 1 logical and device pixels coincide.
    drawBackground(image, {560, 900, 1, u, 106, 68, 256, nullptr});
    return image.pixel(137, 71);
  };
  auto skyPixel = [](double u) {
    host::Image image(560, 900);
    drawBackground(image, {560, 900, 1, u, 106, 68, 256, nullptr});
    // Same row, three pixels to the right: clear of the star but with nearly the same gradient
    // colour.
    return image.pixel(140, 71);
  };
  EXPECT_GT(starPixel(0).r, skyPixel(0).r + 0.1);
  EXPECT_TRUE(near(starPixel(0.5), skyPixel(0.5)));
}

}  // namespace
}  // namespace sproutle::scene
