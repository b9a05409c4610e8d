// Whole-game frames on the headless platform: a garden-mode frame and a menu-mode frame (with the
// services bar and the season's particles falling) at 560 x 900 scale 2, start-up to the first
// frame, and the resident memory after ten minutes of play.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/game.h"
#include "garden/bot.h"
#include "garden/catalogue.h"
#include "host/headless_platform.h"
#include "host/memory_store.h"
#include "game_rig.h"

using namespace sproutle;

namespace {

// New Year's first day: its confetti falls over the menu.
struct Rig : bench::GameRig {
  explicit Rig(double scale) : GameRig(scale, bench::kNewYearsDay, 2000) {}  // past the splash
};

// One display refresh per iteration, with the virtual clocks moving as in the real loop (the layers'
// transitions end, timers and autosaves run).
void runFrames(benchmark::State& state, Rig& rig) {
  double frames = 0;
  for (auto _ : state) frames += rig.platform.advance(host::HeadlessPlatform::kFrameMs);
  state.counters["frames_per_iteration"] = frames / static_cast<double>(state.iterations());
}

void BM_GardenFrame(benchmark::State& state) {
  Rig rig(static_cast<double>(state.range(0)));
  rig.enterGarden();
  runFrames(state, rig);
}
BENCHMARK(BM_GardenFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
  Rig rig(2);
  if (rig.game->services().effectKind() == "none" || !rig.game->services().panel().empty()) {
    state.SkipWithError("the menu should show the services bar under falling particles");
    return;
  }
  runFrames(state, rig);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    host::MemoryStore store;
    host::HeadlessPlatform platform(store);
    app::Game game(platform, app::GameConfig{});
    platform.advance(host::HeadlessPlatform::kFrameMs);
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

double residentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb / 1024;
    }
  }
  return 0;
}

// Ten minutes of play in garden mode at scale 2: the auto-player acts every second.
void BM_TenMinutesOfPlay(benchmark::State& state) {
  for (auto _ : state) {
    Rig rig(2);
    rig.enterGarden();
    for (int second = 0; second < 600; ++second) {
      rig.game->flow().changeGarden([](garden::Garden& garden) { garden::botStep(garden); });
      rig.platform.advance(1000);
    }
    state.counters["rss_MB"] = residentMegabytes();
  }
}
BENCHMARK(BM_TenMinutesOfPlay)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
