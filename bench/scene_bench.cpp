// One Scene frame of a full garden: 20 plots at every stage, every decoration, four fairies, at the
// default window of 560 x 900 and device scales 1 and 2, by day and by night. The background is a cached image; the
// rest is a few sprites and shapes.
#include <benchmark/benchmark.h>

#include <string>

#include "garden/garden.h"
#include "host/canvas.h"
#include "host/text.h"
#include "scene/scene.h"

using namespace sproutle;

namespace {

garden::Garden fullGarden() {
  garden::Garden garden;
  const double stages[] = {0.1, 0.4, 0.8, 1};
  for (int i = 0; i < garden::plotSlots; ++i) {
    const garden::Plant& plant = garden::plants[i % garden::plants.size()];
    garden.s.plots[i] = garden::Plot{&plant, plant.grow * stages[i % 4], i % 3 == 0 ? 20.0 : 0.0};
  }
  garden.s.perks.push_back({"fairy", 4});
  for (const auto& decoration : garden::decorations) garden.s.decor.push_back(std::string(decoration.id));
  return garden;
}

void renderFullGarden(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0));
  const int hour = static_cast<int>(state.range(1));
  const double W = 560, H = 900;
  host::registerEmbeddedFonts();
  unsigned seed = 1;
  scene::Scene scene([&seed] { seed = seed * 1103515245u + 12345u; return (seed >> 8) / 16777216.0; },
                     [hour] {
                       host::LocalTime now;
                       now.hour = hour;
                       return now;
                     });
  scene.layout(W, H, 118, 92, scale);
  const garden::Garden garden = fullGarden();
  host::Image frame(static_cast<int>(W * scale), static_cast<int>(H * scale));
  host::Canvas canvas(frame);
  canvas.scale(scale, scale);
  scene.render(canvas, garden, W, H, scale, 1.0 / 60, -1, "");  // fills the caches
  int frames = 0;
  for (auto _ : state) {
    // A harvest pop every second, as four fairies make them.
    if (++frames % 60 == 0) scene.pop(9, "+1.2k");
    scene.render(canvas, garden, W, H, scale, 1.0 / 60, -1, "");
    benchmark::ClobberMemory();
  }
}

}  // namespace

// At noon, and at 02:00 with the night tint and the fireflies.
BENCHMARK(renderFullGarden)
    ->ArgNames({"scale", "hour"})
    ->Args({1, 12})
    ->Args({2, 12})
    ->Args({2, 2})
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
