// A steady garden frame allocates nothing in the scene: its cache keys are compared, not built as
// text, and its lists keep their room from frame to frame. Allocations are counted by replacing the
// global operator new for this test program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "scene_fixture.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace sproutle::scene {
namespace {

using testing::SceneRig;

TEST(SteadyFrame, AllocatesNothingInTheScene) {
  for (int hour : {12, 21}) {  // by day, and at night with the tint and the fireflies
    SceneRig rig;
    *rig.now = testing::at(hour, 0);
    rig.scene.layout(560, 900, 118, 92, 2);
    rig.scene.selected = 3;
    const garden::Garden garden = testing::fullGarden();
    host::Image frame(1120, 1800);
    host::Canvas canvas(frame);
    canvas.scale(2, 2);
    host::PixelRegion damage;
    auto oneFrame = [&] {
      damage.clear();
      rig.scene.advance(garden, 560, 900, 2, 1.0 / 60, -1, "", damage);
      const host::PixelRect area = damage.extents();
      rig.scene.draw(canvas, &area);
    };
    for (int k = 0; k < 120; ++k) oneFrame();  // the caches fill and the lists find their size
    const long before = allocations.load();
    for (int k = 0; k < 100; ++k) oneFrame();
    EXPECT_EQ(allocations.load() - before, 0) << "at " << hour << ":00";
  }
}

}  // namespace
}  // namespace sproutle::scene
