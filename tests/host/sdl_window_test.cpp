#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "host/memory_store.h"
#include "host/sdl_platform.h"

namespace sproutle::host {
namespace {

TEST(SdlWindow, AskedSizeIsTheRoundedSizeNoSmallerThanTheLeast) {
  struct Case {
    double width, height;
    WindowSize asked;
  } cases[] = {
      {560, 900, {560, 900, 1}},
      {200, 300, {360, 520, 1}},
      {800.4, 600.6, {800, 601, 1}},
      {1000, 100, {1000, 520, 1}},
  };
  for (const Case& c : cases) {
    SdlWindowOptions options;
    options.width = c.width;
    options.height = c.height;
    EXPECT_EQ(SdlPlatform::askedSize(options), c.asked) << c.width << "x" << c.height;
  }
}

// The work given to do alongside runs on another thread and has finished when the window is open,
// however long it takes; the window opens at the size it was asked for.
TEST(SdlWindow, WorkAlongsideIsDoneWhenTheWindowIsOpen) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  MemoryStore store;
  std::atomic<bool> done = false;
  std::thread::id worker;
  SdlWindowOptions options;
  options.width = 420;
  options.height = 640;
  options.alongside = [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    worker = std::this_thread::get_id();
    done = true;
  };
  std::string error;
  std::unique_ptr<SdlPlatform> platform = SdlPlatform::create(store, options, error);
  unsetenv("SDL_VIDEODRIVER");
  ASSERT_TRUE(platform) << error;
  EXPECT_TRUE(done);
  EXPECT_NE(worker, std::this_thread::get_id());
  EXPECT_EQ(platform->windowSize(), SdlPlatform::askedSize(options));
}

}  // namespace
}  // namespace sproutle::host
