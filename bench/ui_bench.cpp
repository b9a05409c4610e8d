// What the interface adds to a frame: the HUD with nothing changing (the signature check and the
// cached layers), and opening a sheet (building, laying out and drawing it), at 560 × 900, scale 2.
#include <benchmark/benchmark.h>

#include <memory>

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
};

void HudFrameWithNothingChanging(benchmark::State& state) {
  Bench b;
  host::Canvas canvas(b.frame);
  b.ui->showHud();
  b.ui->updateHud();
  b.platform.advance(1000);
  b.layers.compose(canvas);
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
  host::Canvas canvas(b.frame);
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
BENCHMARK_CAPTURE(OpenSheet, seeds, "seeds", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenSheet, upgrades, "upgrades", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenSheet, decor, "decor", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenSheet, decor_all_affordable, "decor", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenSheet, orders, "orders", false)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
