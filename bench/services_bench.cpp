// Opening a services panel at 560 × 900, scale 2: painting its tiles, building its tree, laying it
// out and drawing it, as the controller does on every open; and the services bar on its own.
// Budgets: opening any panel or shop tab with its tiles painted takes at most 8 ms (wall clock); a frame of the
// whole game's menu, with the services bar and winter's snow falling, takes at most 4 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <string>

#include "app/game.h"
#include "game_rig.h"
#include "host/headless_platform.h"
#include "host/local_time.h"
#include "host/memory_store.h"
#include "kit/layers.h"
#include "scene/motifs.h"
#include "services/calendar.h"
#include "services/season_refresh.h"
#include "services/services_view.h"
#include "services/tile_cache.h"
#include "services/tile_painter.h"
#include "services/wallet_store.h"

namespace {

using namespace sproutle;
using namespace sproutle::services;

constexpr double kScale = 2;

host::Image paintTile(const Palette& p, const std::string& motif, const std::string& style, double size) {
  const int side = static_cast<int>(size * kScale);
  host::Image image(side, side);
  host::Canvas canvas(image);
  canvas.scale(kScale, kScale);
  scene::drawItemTile(canvas, size, size, scene::Palette{p.base, p.deep, p.light, p.accent, p.glow}, motif, style);
  return image;
}

// A player some way into the winter season, with a few looks and a key.
struct Bench {
  Bench() {
    WalletHooks hooks;
    hooks.isAlwaysOwned = [this](const std::string& id) {
      const CatalogueItem* item = findItem(state.items, id);
      return item && isAlwaysOwned(*item);
    };
    hooks.nowMs = [this] { return nowMs; };
    wallet = std::make_unique<WalletStore>(store, "sproutle", hooks);
    state = evaluateSeason(builtInSeasonsFile(), nowMs, gardenSlots(), "coins", SeasonColours{});
    wallet->mutableRecord().gems = 12480;
    wallet->season(state.season->key).pts = 120;
    for (const char* id : {"aurora-garden", "winter-garden", "fx-autumn"}) wallet->give(Reward::ofItem(id));
    wallet->equip("garden", std::string("aurora-garden"));
    layers.resize(560, 900, kScale);
  }

  ServicesView view(const std::string& panel, const std::string& tab) {
    ServicesView v;
    v.slots = gardenSlots();
    v.wallet = &wallet->record();
    v.season = state.season;
    v.nextEvent = nextEvent(builtInSeasonsFile(), nowMs);
    v.track = &state.track;
    v.items = &state.items;
    v.claimable = wallet->claimable(state.season->key, state.track);
    v.seasonPoints = wallet->season(state.season->key).pts;
    v.dailyReady = wallet->dailyReady(nowMs);
    v.colours = state.colours;
    v.owns = [this](const std::string& id) { return wallet->owns(id); };
    v.inUse = [this](const CatalogueItem& item) {
      auto worn = wallet->record().eq.find(item.slot);
      return worn != wallet->record().eq.end() && worn->second == item.id;
    };
    v.panel = panel;
    v.shopTab = tab;
    v.keyActive = true;
    v.keyDisplay = "TAV-7K3QZ-M9XWP-2HDRT-B4NVC";
    v.itemTile = [](const CatalogueItem& item, double size) { return paintTile(item.palette, item.motif, item.style, size); };
    v.seasonTile = [](const SeasonEntry& s, double size) { return paintTile(s.palette, s.motif, "season", size); };
    v.tilePainter = tilesAside ? painter : nullptr;
    return v;
  }

  double nowMs = host::wallMsOfLocal(2027, 1, 10, 12);
  bool tilesAside = true;  // as the controller does: the tiles on screen are painted on a second thread
  std::shared_ptr<TilePainter> painter = std::make_shared<TilePainter>();
  host::MemoryStore store;
  SeasonState state;
  std::unique_ptr<WalletStore> wallet;
  double clock = 0;
  kit::Layers layers{[this] { return clock; }};
  host::Image frame{1120, 1800};
  host::Canvas canvas{frame};
};

// `keptTiles`: the tiles of earlier openings are kept in a tile cache, as the controller keeps
// them (every opening after the first of a tab); otherwise every opening paints the tiles it shows,
// as the first opening of a tab after start does.
void OpenPanel(benchmark::State& state, const char* panel, const char* tab, bool keptTiles, bool tilesAside = true) {
  Bench b;
  b.tilesAside = tilesAside;
  b.layers.compose(b.canvas);
  auto cache = std::make_shared<TileCache>();
  for (auto _ : state) {
    b.layers.hide(kPanelLayer);
    ServicesView view = b.view(panel, tab);
    if (keptTiles) view.tileCache = cache;
    b.layers.show(kPanelLayer, servicesPanelLayer(view), kit::InputRule::Window);
    b.layers.compose(b.canvas);
    benchmark::DoNotOptimize(b.frame.data());
  }
}
// With SPROUTLE_BENCH_ITERATIONS=n set, fixed runs of n iterations as well: two counts under
// `valgrind --tool=callgrind` give the instructions of one opening on a machine too busy to time.
const bool kFixedRuns = [] {
  const char* count = std::getenv("SPROUTLE_BENCH_ITERATIONS");
  if (!count) return false;
  const int n = std::max(1, std::atoi(count));
  for (bool kept : {false, true}) {
    for (auto [panel, tab] : {std::pair{"daily", "looks"}, {"season", "looks"}, {"shop", "looks"}, {"shop", "season"},
                              {"shop", "fx"}, {"shop", "key"}}) {
      benchmark::RegisterBenchmark(
          (std::string("Fixed/OpenPanel/") + panel + "/" + tab + (kept ? "/kept" : "")).c_str(),
          [panel, tab, kept](benchmark::State& state) { OpenPanel(state, panel, tab, kept); })
          ->Iterations(n);
    }
  }
  return true;
}();

// An opening is timed by the wall clock, as the player waits for it; the CPU column is the whole
// program's, both threads.
void asOpenings(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}

// The budget, 8 ms, holds for these: every opening paints its tiles.
BENCHMARK_CAPTURE(OpenPanel, daily, "daily", "looks", false)->Apply(asOpenings);
BENCHMARK_CAPTURE(OpenPanel, season, "season", "looks", false)->Apply(asOpenings);
BENCHMARK_CAPTURE(OpenPanel, shop_looks, "shop", "looks", false)->Apply(asOpenings);
BENCHMARK_CAPTURE(OpenPanel, shop_seasons, "shop", "season", false)->Apply(asOpenings);
BENCHMARK_CAPTURE(OpenPanel, shop_effects, "shop", "fx", false)->Apply(asOpenings);
BENCHMARK_CAPTURE(OpenPanel, shop_key, "shop", "key", false)->Apply(asOpenings);
// For comparison: the shop's Looks tab with its tiles painted on the one thread, where they show.
BENCHMARK_CAPTURE(OpenPanel, shop_looks_one_thread, "shop", "looks", false, false)->Apply(asOpenings);
BENCHMARK_CAPTURE(OpenPanel, daily_kept_tiles, "daily", "looks", true)->Apply(asOpenings);
BENCHMARK_CAPTURE(OpenPanel, season_kept_tiles, "season", "looks", true)->Apply(asOpenings);
BENCHMARK_CAPTURE(OpenPanel, shop_looks_kept_tiles, "shop", "looks", true)->Apply(asOpenings);
BENCHMARK_CAPTURE(OpenPanel, shop_seasons_kept_tiles, "shop", "season", true)->Apply(asOpenings);
BENCHMARK_CAPTURE(OpenPanel, shop_effects_kept_tiles, "shop", "fx", true)->Apply(asOpenings);

// The bar is built each time the menu screen is drawn again.
void BuildServicesBar(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    b.layers.show(10, servicesBar(b.view("", "looks")), kit::InputRule::Buttons);
    b.layers.compose(b.canvas);
    benchmark::DoNotOptimize(b.frame.data());
  }
}
BENCHMARK(BuildServicesBar)->Unit(benchmark::kMillisecond);

// The whole game on the headless platform at 560 × 900, scale 2, showing its menu over the full
// garden on a winter day: the services bar, and the season's snow falling over the window. Today's
// gift was taken, so no panel opens by itself.
struct MenuRig : sproutle::bench::GameRig {
  // Past the splash, the menu's entrance and the daily gift's moment.
  MenuRig() : GameRig(2, sproutle::bench::kWinterNoon, 3000) {}
};

// One display refresh per iteration, the virtual clocks moving as in the real loop.
void MenuFrameWithSnow(benchmark::State& state) {
  MenuRig rig;
  if (rig.game->services().effectKind() != "snow" || !rig.game->services().panel().empty()) {
    state.SkipWithError("the menu should show the services bar under falling snow");
    return;
  }
  double frames = 0;
  for (auto _ : state) frames += rig.platform.advance(host::HeadlessPlatform::kFrameMs);
  state.counters["frames_per_iteration"] = frames / static_cast<double>(state.iterations());
  state.counters["budget_ms"] = 4;
}
BENCHMARK(MenuFrameWithSnow)->Unit(benchmark::kMillisecond);

}  // namespace


BENCHMARK_MAIN();
