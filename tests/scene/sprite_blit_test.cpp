#include <gtest/gtest.h>

#include "scene/art_set.h"
#include "scene/scene_fixture.h"
#include "scene/sprite_blit.h"

namespace sproutle::scene {
namespace {

// Draws the full sprite and its trimmed part the same way, swayed and at a fractional place, and
// compares every pixel: trimming must not move or cut the plant.
TEST(TrimmedSprite, DrawsLikeTheFullSprite) {
  const host::Image full = makeStageSprite("dragonlily", 3, 90);
  const TrimmedImage trimmed = trimTransparent(full);
  EXPECT_LT(trimmed.image.width() * trimmed.image.height(), full.width() * full.height());
  EXPECT_EQ(trimmed.fullWidth, 90);
  EXPECT_EQ(trimmed.fullHeight, 113);

  host::Image a(200, 200), b(200, 200);
  for (auto* target : {&a, &b}) {
    host::Canvas canvas(*target);
    canvas.scale(1.5, 1.5);
    canvas.translate(60.3, 100.7);
    canvas.rotate(0.037);
    if (target == &a) blitSprite(canvas, full, -30, -64.5, 60, 75);
    else blitTrimmed(canvas, trimmed, -30, -64.5, 60, 75);
  }
  // Only the filter's fixed-point rounding may differ; a shift of even one pixel would not pass.
  int differing = 0, drawn = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      differing += !testing::near(a.pixel(x, y), b.pixel(x, y), 4.0 / 255);
      drawn += a.pixel(x, y).a > 0;
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(drawn, 3000);
}

TEST(TrimmedSprite, OfAnEmptyPictureDrawsNothing) {
  const TrimmedImage trimmed = trimTransparent(host::Image(40, 50));
  host::Image target(60, 60);
  host::Canvas canvas(target);
  blitTrimmed(canvas, trimmed, 0, 0, 40, 50);
  EXPECT_EQ(target.pixel(0, 0).a, 0);
  EXPECT_EQ(target.pixel(20, 20).a, 0);
}

TEST(BlitAtDevicePixel, PlacesThePictureOneToOneAtTheNearestDevicePixel) {
  host::Image dot(4, 4);
  {
    host::Canvas canvas(dot);
    canvas.setFillStyle("#ff0000");
    canvas.fillRect(0, 0, 4, 4);
  }
  host::Image target(40, 40);
  host::Canvas canvas(target);
  canvas.scale(2, 2);
  blitAtDevicePixel(canvas, dot, 5.3, 7.8);  // device (10.6, 15.6) -> (11, 16)
  EXPECT_EQ(target.pixel(11, 16), testing::rgb(255, 0, 0));
  EXPECT_EQ(target.pixel(14, 19), testing::rgb(255, 0, 0));
  EXPECT_EQ(target.pixel(10, 16).a, 0);
  EXPECT_EQ(target.pixel(15, 20).a, 0);
}

}  // namespace
}  // namespace sproutle::scene
