#include "app/splash_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "game_fixture.h"

namespace sproutle::app {
namespace {

using testing::GameRig;

bool samePixels(const host::Image& a, const host::Image& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y) {
    if (std::memcmp(a.data() + y * a.stride(), b.data() + y * b.stride(), static_cast<size_t>(a.width()) * 4) != 0)
      return false;
  }
  return true;
}

// The splash shown before the game is set up is the picture the game's first frame shows, at every
// size and scale: the window does not change when the game takes over.
TEST(SplashFrame, IsTheGamesFirstFrame) {
  struct Case {
    double width, height, scale;
  } cases[] = {{560, 900, 1}, {800, 600, 2}, {420, 640, 1.5}};
  for (const Case& c : cases) {
    host::HeadlessOptions options;
    options.width = c.width;
    options.height = c.height;
    options.scale = c.scale;
    GameRig rig(options);
    const host::Image early = drawSplashFrame(rig.platform->windowSize());
    rig.start();
    rig.platform->advance(host::HeadlessPlatform::kFrameMs);
    const host::Image& first = rig.platform->lastFrame();
    ASSERT_TRUE(first.valid()) << c.width << "x" << c.height << "@" << c.scale;
    EXPECT_EQ(early.width(), first.width());
    EXPECT_EQ(early.height(), first.height());
    EXPECT_TRUE(samePixels(early, first)) << c.width << "x" << c.height << "@" << c.scale;
  }
}

// The window's splash is drawn on another thread while the window opens: it is the same picture
// there, with the thread's own fonts and caches.
TEST(SplashFrame, IsTheSameDrawnOnAnotherThread) {
  host::HeadlessOptions options;
  GameRig rig(options);
  host::Image early;
  std::thread([&early, size = rig.platform->windowSize()] { early = drawSplashFrame(size); }).join();
  rig.start();
  rig.platform->advance(host::HeadlessPlatform::kFrameMs);
  ASSERT_TRUE(early.valid());
  EXPECT_TRUE(samePixels(early, rig.platform->lastFrame()));
}

}  // namespace
}  // namespace sproutle::app
