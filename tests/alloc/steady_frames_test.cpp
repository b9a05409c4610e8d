// A frame in which nothing changes (plants growing, fairies flying, the menu standing still) must not
// allocate: every global operator new of the program is counted while 100 such frames run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "../app/game_fixture.h"
#include "garden/garden.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t alignment = static_cast<std::size_t>(align);
  const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
  if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace sproutle::app {
namespace {

using testing::GameRig;

constexpr double kFrameMs = 1000.0 / 60;
constexpr int kFrames = 100;

// Allocations made while `frames` whole frames run on the headless platform.
long allocationsOver(GameRig& rig, int frames) {
  allocations = 0;
  counting = true;
  const int ran = rig.platform->advance(frames * kFrameMs);
  counting = false;
  EXPECT_EQ(ran, frames);
  return allocations;
}

// Allocations made by the interface's part of `frames` frames: the HUD's check for news and the
// layers composed over the frame (the garden's picture left aside).
long interfaceAllocationsOver(GameFlow& flow, int frames) {
  host::Image frame(560, 900);
  host::Canvas canvas(frame);
  flow.layers().compose(canvas);  // the canvas's room for saved states, as the frame's own has
  allocations = 0;
  counting = true;
  for (int i = 0; i < frames; ++i) {
    if (flow.inGarden()) flow.ui().updateHud();
    flow.layers().compose(canvas);
  }
  counting = false;
  return allocations;
}

// A garden of growing plants (none ready within the frames counted) with two fairies about.
garden::Garden growingGarden() {
  garden::Garden g(4);
  g.s.perks.push_back({"fairy", 2});
  for (int i = 0; i < 3; ++i) g.plant(garden::plotUnlockOrder[i], "moonbell");
  g.events.clear();
  return g;
}

// The autosave (every 5 s of frames) stays out of the frames counted.
struct SteadyFrames : ::testing::Test {
  void SetUp() override {
    rig.start();
    rig.platform->advance(2000);  // the splash has gone
    rig.flow->ui().close();
    rig.flow->useGarden(growingGarden());
  }
  void inGarden() {
    rig.flow->enter();
    rig.platform->advance(800);  // pictures drawn, the HUD settled
  }
  void onMenu() {
    rig.flow->menu();
    rig.platform->advance(1000);  // the menu's entrance has ended
  }
  GameRig rig;
};

TEST_F(SteadyFrames, InterfaceOfAGardenFrameAllocatesNothing) {
  inGarden();
  EXPECT_EQ(interfaceAllocationsOver(*rig.flow, kFrames), 0);
}

TEST_F(SteadyFrames, InterfaceOfAMenuFrameAllocatesNothing) {
  onMenu();
  EXPECT_EQ(interfaceAllocationsOver(*rig.flow, kFrames), 0);
}

// Whole frames, the garden's picture included.
TEST_F(SteadyFrames, GardenFramesAllocateNothing) {
  inGarden();
  EXPECT_EQ(allocationsOver(rig, kFrames), 0);
  EXPECT_TRUE(rig.flow->garden().events.empty()) << "the frames were not steady";
}

TEST_F(SteadyFrames, MenuFramesAllocateNothing) {
  onMenu();
  EXPECT_EQ(allocationsOver(rig, kFrames), 0);
}

}  // namespace
}  // namespace sproutle::app
