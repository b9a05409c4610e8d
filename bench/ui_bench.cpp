// What the interface adds to a frame: the HUD with nothing changing (the signature check and the
// cached layers), and opening a sheet (building, laying out and drawing it), at 560 × 900, scale 2.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "garden/garden.h"
#include "host/headless_platform.h"
#include "host/memory_store.h"
#include "kit/layers.h"
#include "scene/icons.h"
#include "ui/interface_controller.h"

namespace {

using namespace sproutle;

struct Bench {
  Bench() : platform(store, {560, 900, 2}) {
    layers.resize(560, 900, 2);
    ui = std::make_unique<ui::InterfaceController>(
        platform, layers, garden, settings, ui::GameActions{},
        [this](std::string_view name) { return scene::findIcon(icons, name); }, "https://tavimo.com");
    garden.s.level = 20;
    garden.s.coins = 123456;
  }
  host::MemoryStore store;
  host::HeadlessPlatform platform;
  kit::Layers layers{[this] { return platform.monotonicMs(); }};
  scene::Icons icons = scene::buildIcons();
  garden::Garden garden{12345};
  ui::Settings settings;
  std::unique_ptr<ui::InterfaceController> ui;
  host::Image frame{1120, 1800};
  host::Canvas canvas{frame};

  // The HUD shown, its entrance over and its layer drawn once.
  void settleHud() {
    ui->showHud();
    ui->updateHud();
    platform.advance(1000);
    layers.compose(canvas);
  }
};

void HudFrameWithNothingChanging(benchmark::State& state) {
  Bench b;
  host::Canvas& canvas = b.canvas;
  b.settleHud();
  for (auto _ : state) {
    b.ui->updateHud();
    b.layers.compose(canvas);
    benchmark::DoNotOptimize(b.frame.data());
  }
}
BENCHMARK(HudFrameWithNothingChanging)->Unit(benchmark::kMillisecond);

void HudSignatureCheck(benchmark::State& state) {
  Bench b;
  b.ui->showHud();
  b.ui->updateHud();
  for (auto _ : state) b.ui->updateHud();
}
BENCHMARK(HudSignatureCheck)->Unit(benchmark::kMicrosecond);

// `rich`: every row affordable and open, so no button is drawn disabled.
void OpenSheet(benchmark::State& state, const char* tab, bool rich) {
  Bench b;
  if (rich) {
    b.garden.s.level = 30;
    b.garden.s.coins = 1e9;
  }
  host::Canvas& canvas = b.canvas;
  b.ui->showHud();
  b.ui->updateHud();
  b.layers.compose(canvas);
  for (auto _ : state) {
    b.ui->hideSheet();
    if (std::string_view(tab) == "seeds") {
      b.ui->showSeeds(-1);
    } else if (std::string_view(tab) == "orders") {
      b.ui->showOrders();
    } else {
      b.ui->showShop(tab);
    }
    b.layers.compose(canvas);
    benchmark::DoNotOptimize(b.frame.data());
  }
}
// With SPROUTLE_BENCH_ITERATIONS=n set, fixed runs of n iterations as well: two counts under
// `valgrind --tool=callgrind` give the instructions of one iteration on a machine too busy to time.
void HudFrameAfterCoinsChange(benchmark::State& state);
void HudFrameDuringXpFill(benchmark::State& state);
void SheetFrameWhileHovering(benchmark::State& state);
const bool kFixedRuns = [] {
  const char* count = std::getenv("SPROUTLE_BENCH_ITERATIONS");
  if (!count) return false;
  const int n = std::max(1, std::atoi(count));
  for (const char* tab : {"seeds", "upgrades", "decor", "orders"}) {
    benchmark::RegisterBenchmark((std::string("Fixed/OpenSheet/") + tab).c_str(),
                                 [tab](benchmark::State& state) { OpenSheet(state, tab, false); })
        ->Iterations(n);
  }
  benchmark::RegisterBenchmark("Fixed/HudFrameAfterCoinsChange", HudFrameAfterCoinsChange)->Iterations(n);
  benchmark::RegisterBenchmark("Fixed/HudFrameDuringXpFill", HudFrameDuringXpFill)->Iterations(n);
  benchmark::RegisterBenchmark("Fixed/SheetFrameWhileHovering", SheetFrameWhileHovering)->Iterations(n);
  return true;
}();

BENCHMARK_CAPTURE(OpenSheet, seeds, "seeds", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenSheet, upgrades, "upgrades", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenSheet, decor, "decor", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenSheet, decor_all_affordable, "decor", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenSheet, orders, "orders", false)->Unit(benchmark::kMillisecond);

// Garden mode: every harvest changes the coins, so the HUD gets a new tree several times a second.
void HudFrameAfterCoinsChange(benchmark::State& state) {
  Bench b;
  host::Canvas& canvas = b.canvas;
  b.settleHud();
  for (auto _ : state) {
    b.garden.s.coins += 7;
    b.ui->updateHud();
    b.layers.compose(canvas);
    benchmark::DoNotOptimize(b.frame.data());
  }
}
BENCHMARK(HudFrameAfterCoinsChange)->Unit(benchmark::kMillisecond);

// A frame while the XP bar's fill grows to its new width (it moves for 300 ms after each gain).
void HudFrameDuringXpFill(benchmark::State& state) {
  Bench b;
  host::Canvas& canvas = b.canvas;
  b.settleHud();
  double xp = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A new target every 20 frames keeps the fill moving.
    if (static_cast<int>(xp++) % 20 == 0) {
      b.garden.s.xp = b.garden.s.xp > 0 ? 0 : b.garden.xpToNext() / 2;
      b.ui->updateHud();
    }
    b.platform.advance(16);
    state.ResumeTiming();
    b.layers.compose(canvas);
    benchmark::DoNotOptimize(b.frame.data());
  }
}
BENCHMARK(HudFrameDuringXpFill)->Unit(benchmark::kMillisecond);

// A frame with the shop open while the pointer moves between its rows (hover fades run 150 ms).
void SheetFrameWhileHovering(benchmark::State& state) {
  Bench b;
  host::Canvas& canvas = b.canvas;
  b.ui->showHud();
  b.ui->updateHud();
  b.ui->showShop("decor");
  b.platform.advance(1000);
  b.layers.compose(canvas);
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 10 == 0) b.layers.pointerMove(465, (frame / 10) % 2 ? 464 : 536);  // two buy buttons
    b.platform.advance(16);
    b.layers.compose(canvas);
    benchmark::DoNotOptimize(b.frame.data());
  }
}
BENCHMARK(SheetFrameWhileHovering)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
