// Garden-mode frames of the whole game on the headless platform, drawing again only what changed:
// the full garden (every plot planted, four fairies, every decoration) at 560 x 900 and at
// 3840 x 2160, both at scale 2, by day and at night; and, for comparison, the same frames drawn
// whole. The player has turned the season's effect off, as its particles drift over the whole window
// every frame; one case keeps it on. Also reports how much of the window a frame draws again, and
// the quality step.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/frame_driver.h"
#include "app/game.h"
#include "garden/catalogue.h"
#include "host/headless_platform.h"
#include "host/memory_store.h"
#include "full_garden.h"

using namespace sproutle;

namespace {

constexpr double kNoonMs = 1767268800000;     // 2026-01-01 12:00 UTC
constexpr double kEveningMs = 1767297600000;  // 2026-01-01 20:00 UTC: night tint and fireflies

using bench::fullGarden;

struct Rig {
  Rig(double width, double height, double wallMs, bool effect = false)
      : platform(prepared(store, effect), host::HeadlessOptions{width, height, 2, wallMs}) {
    game = std::make_unique<app::Game>(platform, app::GameConfig{});
    game->flow().useGarden(fullGarden());
    platform.advance(2000);  // past the splash
    game->flow().ui().close();
    game->flow().enter();
    platform.advance(2000);  // the interface's slides end
  }
  static host::Store& prepared(host::Store& store, bool effect) {
    // Today's gift was taken: no panel opens by itself.
    store.write("tavimo.tm.sproutle", effect ? R"({"v":1,"daily":{"last":"2026-01-01","step":1,"total":1}})"
                                             : R"({"v":1,"fx":"off","daily":{"last":"2026-01-01","step":1,"total":1}})");
    return store;
  }
  host::MemoryStore store;
  host::HeadlessPlatform platform;
  std::unique_ptr<app::Game> game;
};

void gardenFrame(benchmark::State& state, double width, double height, double wallMs, bool whole = false,
                 bool effect = false) {
  Rig rig(width, height, wallMs, effect);
  rig.game->flow().frames().drawWholeFrames(whole);
  double drawn = 0;
  for (auto _ : state) {
    rig.platform.advance(host::HeadlessPlatform::kFrameMs);
    drawn += static_cast<double>(rig.game->flow().frames().damage().area());
  }
  const host::Image& frame = rig.platform.lastFrame();
  state.counters["drawn_share"] =
      drawn / static_cast<double>(state.iterations()) / (static_cast<double>(frame.width()) * frame.height());
  state.counters["quality_step"] = rig.game->flow().frames().quality();
}

void BM_GardenFrameWithDamage(benchmark::State& state) { gardenFrame(state, 560, 900, kNoonMs); }
BENCHMARK(BM_GardenFrameWithDamage)->Unit(benchmark::kMillisecond);

// The same frame drawn whole every time, as before only damage was drawn: for comparison.
void BM_GardenFrameWhole(benchmark::State& state) { gardenFrame(state, 560, 900, kNoonMs, true); }
BENCHMARK(BM_GardenFrameWhole)->Unit(benchmark::kMillisecond);

// The New Year's confetti drifting over the garden.
void BM_GardenFrameWithDamageAndEffect(benchmark::State& state) { gardenFrame(state, 560, 900, kNoonMs, false, true); }
BENCHMARK(BM_GardenFrameWithDamageAndEffect)->Unit(benchmark::kMillisecond);

void BM_GardenFrame4KWhole(benchmark::State& state) { gardenFrame(state, 1920, 1080, kNoonMs, true); }
BENCHMARK(BM_GardenFrame4KWhole)->Unit(benchmark::kMillisecond);

void BM_GardenFrameWithDamageAtNight(benchmark::State& state) { gardenFrame(state, 560, 900, kEveningMs); }
BENCHMARK(BM_GardenFrameWithDamageAtNight)->Unit(benchmark::kMillisecond);

void BM_GardenFrame4K(benchmark::State& state) { gardenFrame(state, 1920, 1080, kNoonMs); }
BENCHMARK(BM_GardenFrame4K)->Unit(benchmark::kMillisecond);

void BM_GardenFrame4KAtNight(benchmark::State& state) { gardenFrame(state, 1920, 1080, kEveningMs); }
BENCHMARK(BM_GardenFrame4KAtNight)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
