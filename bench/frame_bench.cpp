// Garden-mode frames of the whole game on the headless platform, drawing again only what changed:
// the full garden (every plot planted, four fairies, every decoration) at 560 x 900 and at
// 3840 x 2160, both at scale 2, by day and at night; and, for comparison, the same frames drawn
// whole. The player has turned the season's effect off, as its particles drift over the whole window
// every frame; two cases keep it on, one of them as the real window shows it (scale 1). Also reports
// how much of the window may have changed, how much of it a frame draws again and in how many
// bands, and the quality step.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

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
constexpr double kDecemberNightMs = 1797559200000;  // 2026-12-18 02:00 UTC: snow, night tint and fireflies

using bench::fullGarden;

struct Rig {
  Rig(double width, double height, double wallMs, bool effect = false, double scale = 2)
      : platform(prepared(store, effect, wallMs), host::HeadlessOptions{width, height, scale, wallMs}) {
    game = std::make_unique<app::Game>(platform, app::GameConfig{});
    game->flow().useGarden(fullGarden());
    platform.advance(2000);  // past the splash
    game->flow().ui().close();
    game->flow().enter();
    platform.advance(2000);  // the interface's slides end
  }
  static host::Store& prepared(host::Store& store, bool effect, double wallMs) {
    // Today's gift was taken: no panel opens by itself.
    const std::string today = wallMs == kDecemberNightMs ? "2026-12-18" : "2026-01-01";
    store.write("tavimo.tm.sproutle", std::string(R"({"v":1,)") + (effect ? "" : R"("fx":"off",)") +
                                          R"("daily":{"last":")" + today + R"(","step":1,"total":1}})");
    return store;
  }
  host::MemoryStore store;
  host::HeadlessPlatform platform;
  std::unique_ptr<app::Game> game;
};

void gardenFrame(benchmark::State& state, double width, double height, double wallMs, bool whole = false,
                 bool effect = false, double scale = 2) {
  Rig rig(width, height, wallMs, effect, scale);
  rig.game->flow().frames().drawWholeFrames(whole);
  double changed = 0, drawn = 0, bands = 0;
  std::vector<host::PixelRect> parts;
  for (auto _ : state) {
    rig.platform.advance(host::HeadlessPlatform::kFrameMs);
    const host::PixelRegion& damage = rig.game->flow().frames().damage();
    changed += static_cast<double>(damage.area());
    damage.bands(app::kMostBands, parts);
    bands += static_cast<double>(parts.size());
    for (const host::PixelRect& part : parts) drawn += static_cast<double>(part.w) * part.h;
  }
  const host::Image& frame = rig.platform.lastFrame();
  const double frames = static_cast<double>(state.iterations());
  const double pixels = static_cast<double>(frame.width()) * frame.height();
  state.counters["changed_share"] = changed / frames / pixels;  // pixels that may differ
  state.counters["drawn_share"] = drawn / frames / pixels;      // pixels of the bands drawn again
  state.counters["bands"] = bands / frames;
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

// As the real window shows it on a plain desktop display: scale 1, a December night, the snow on.
void BM_GardenFrameLikeTheWindow(benchmark::State& state) {
  gardenFrame(state, 560, 900, kDecemberNightMs, false, true, 1);
}
BENCHMARK(BM_GardenFrameLikeTheWindow)->Unit(benchmark::kMillisecond);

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
