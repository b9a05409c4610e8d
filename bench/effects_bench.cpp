// The season effects overlay: one of its frames with 46 particles at 1920 x 1080, `set` making
// sprites and particles afresh, and a garden-mode frame at 560 x 900 scale 2 with snow falling.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/game.h"
#include "host/headless_platform.h"
#include "host/memory_store.h"
#include "kit/layers.h"
#include "services/effects_overlay.h"

using namespace sproutle;

namespace {

const scene::Palette kWinter{"#5b8fd6", "#1c2f5c", "#e8f4ff", "#9fd8ff", "#ffffff"};

struct OverlayRig {
  OverlayRig() : platform(store, host::HeadlessOptions{1920, 1080, 1}), layers([this] { return platform.monotonicMs(); }) {
    layers.resize(1920, 1080, 1);
  }
  host::MemoryStore store;
  host::HeadlessPlatform platform;
  kit::Layers layers;
  services::EffectsOverlay overlay{platform, layers};
};

// The overlay's own frame: move, recycle and draw every particle onto its surface.
void BM_OverlayFrame(benchmark::State& state) {
  OverlayRig rig;
  rig.overlay.set(state.range(0) ? "confetti" : "snow", kWinter, "snowflake");
  double t = rig.platform.monotonicMs();
  for (auto _ : state) {
    t += host::HeadlessPlatform::kFrameMs;
    rig.overlay.frame(t);
  }
  state.counters["particles"] = rig.overlay.count();
}
BENCHMARK(BM_OverlayFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The overlay's frame and its layer composed onto a 1920 x 1080 frame.
void BM_OverlayFrameComposed(benchmark::State& state) {
  OverlayRig rig;
  rig.overlay.set("snow", kWinter, "snowflake");
  host::Image frame(1920, 1080);
  host::Canvas canvas(frame);
  double t = rig.platform.monotonicMs();
  for (auto _ : state) {
    t += host::HeadlessPlatform::kFrameMs;
    rig.overlay.frame(t);
    rig.layers.compose(canvas);
  }
}
BENCHMARK(BM_OverlayFrameComposed)->Unit(benchmark::kMicrosecond);

void BM_OverlaySet(benchmark::State& state) {
  OverlayRig rig;
  for (auto _ : state) rig.overlay.set("confetti", kWinter, "firework");  // the most sprites: 8
}
BENCHMARK(BM_OverlaySet)->Unit(benchmark::kMicrosecond);

// As the app benchmark's garden frame, with snow running over it.
void BM_GardenFrameWithSnow(benchmark::State& state) {
  host::MemoryStore store;
  host::HeadlessPlatform platform(store, host::HeadlessOptions{560, 900, 2});
  app::Game game(platform, app::GameConfig{});
  platform.advance(2000);
  game.flow().ui().close();
  game.flow().enter();
  game.flow().effects()->set("snow", kWinter, "snowflake");
  double frames = 0;
  for (auto _ : state) frames += platform.advance(host::HeadlessPlatform::kFrameMs);
  state.counters["frames_per_iteration"] = frames / static_cast<double>(state.iterations());
  state.counters["particles"] = game.flow().effects()->count();
}
BENCHMARK(BM_GardenFrameWithSnow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
