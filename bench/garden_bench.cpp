// The eight-hour catch-up on the busiest garden there is: 20 plots, four fairies, soil and
// sprinklers at their highest level.
#include <benchmark/benchmark.h>

#include "garden/garden.h"

namespace {

using namespace sproutle::garden;

Garden busiestGarden() {
  Garden g(12345);
  g.s.level = 30;
  g.s.coins = 1e6;
  for (int k = 4; k < plotSlots; ++k) g.buyPlot();
  g.s.perks = {{"can", 4}, {"sprinkler", 5}, {"soil", 5}, {"fairy", 4}};
  for (int i = 0; i < plotSlots; ++i) g.plant(i, i % 2 ? "moonbell" : "sunpetal");
  g.events.clear();
  return g;
}

void eightHourCatchUp(benchmark::State& state) {
  const Garden start = busiestGarden();
  for (auto _ : state) {
    state.PauseTiming();
    Garden g = start;
    state.ResumeTiming();
    benchmark::DoNotOptimize(g.away(28800));
  }
}
BENCHMARK(eightHourCatchUp)->Unit(benchmark::kMillisecond);

void oneFrameTick(benchmark::State& state) {
  Garden g = busiestGarden();
  for (auto _ : state) {
    g.tick(1.0 / 60);
    g.events.clear();
  }
}
BENCHMARK(oneFrameTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
