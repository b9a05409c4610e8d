#include <gtest/gtest.h>

#include "scene/art_set.h"
#include "scene/scene_fixture.h"
#include "scene/sway_cache.h"
#include "scene/veil.h"

namespace sproutle::scene {
namespace {

using testing::near;

struct SwayRig {
  ArtSet art = buildArt(120);
  const TrimmedImage& sprite = *art.trimmedPlant("crystalrose", 3);

  PlantPose pose(double angle, double footY = 150.25, const host::Image* picture = nullptr) const {
    PlantPose p;
    p.sprite = &sprite;
    p.picture = picture ? picture : &sprite.image;
    p.footX = 100.5, p.footY = footY;
    p.angle = angle;
    p.width = 120, p.height = 150, p.footDepth = kFootDepth * 120;
    return p;
  }
};

// The plant turned and drawn straight onto a frame, the way the cache's picture must look.
host::Image drawnDirectly(const SwayRig& rig, const PlantPose& pose) {
  host::Image frame(200, 200);
  host::Canvas canvas(frame);
  canvas.translate(pose.footX, pose.footY);
  canvas.rotate(pose.angle);
  blitTrimmed(canvas, rig.sprite, *pose.picture, -pose.width / 2, -pose.footDepth, pose.width, pose.height);
  return frame;
}

host::Image drawnThroughCache(SwayCache& cache, const PlantPose& pose) {
  host::Image frame(200, 200);
  host::Canvas canvas(frame);
  cache.draw(canvas, 7, pose);
  return frame;
}

// Pixels whose premultiplied channels differ by more than rounding (a faint edge pixel's own
// colour is too rough to compare).
int differingPixels(const host::Image& a, const host::Image& b) {
  auto premultiplied = [](host::Color c) { return host::Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a}; };
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      differing += !near(premultiplied(a.pixel(x, y)), premultiplied(b.pixel(x, y)), 3.0 / 255);
    }
  }
  return differing;
}

TEST(SwayCache, DrawsThePlantAsTurningItDirectlyWould) {
  SwayRig rig;
  SwayCache cache;
  for (double angle : {-0.04, 0.0, 0.031}) {
    const PlantPose pose = rig.pose(angle);
    EXPECT_EQ(differingPixels(drawnThroughCache(cache, pose), drawnDirectly(rig, pose)), 0) << angle;
  }
}

TEST(SwayCache, TurnsAgainOnlyWhenAPartWouldLagHalfAPixel) {
  SwayRig rig;
  SwayCache cache;
  host::Image frame(200, 200);
  host::Canvas canvas(frame);
  cache.draw(canvas, 3, rig.pose(0.01));
  ASSERT_EQ(cache.turns(), 1);
  // The top of the flower lies about 110 px from its foot: 0.002 rad moves it about 0.2 px.
  cache.draw(canvas, 3, rig.pose(0.012));
  cache.draw(canvas, 3, rig.pose(0.01, 150.45));
  EXPECT_EQ(cache.turns(), 1);
  cache.draw(canvas, 3, rig.pose(0.016));  // about 0.7 px
  EXPECT_EQ(cache.turns(), 2);
  cache.draw(canvas, 3, rig.pose(0.016, 151.25));  // a ready plant's bob of a whole pixel
  EXPECT_EQ(cache.turns(), 3);
  // Each plot keeps its own plant.
  cache.draw(canvas, 4, rig.pose(0.016, 151.25));
  EXPECT_EQ(cache.turns(), 4);
}

TEST(SwayCache, ANewPictureIsTurnedAtOnce) {
  SwayRig rig;
  SwayCache cache;
  drawnThroughCache(cache, rig.pose(0));
  VeiledImages veiled;
  const host::Image& night = veiled.get(rig.sprite.image, nightTint(0));
  const PlantPose atNight = rig.pose(0, 150.25, &night);
  const host::Image drawn = drawnThroughCache(cache, atNight);
  EXPECT_EQ(cache.turns(), 2);  // the same pose, another picture
  EXPECT_EQ(differingPixels(drawn, drawnDirectly(rig, atNight)), 0);
}

}  // namespace
}  // namespace sproutle::scene
