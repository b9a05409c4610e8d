// Drawing costs at the window's size: 560 × 900 logical pixels at scale 2.
#include <benchmark/benchmark.h>

#include <cmath>

#include "host/canvas.h"
#include "host/text.h"

namespace sproutle::host {
namespace {

// Times small filled and outlined paths and a short label on off-screen images of 1120 × 1800
// pixels, the logical size times the scale. Images, canvases and lasting state such as the line
// width are set up before each loop, which keeps them out of the timing. The label benchmarks
// share one string, so layout alone can be set against layout with drawing and against the
// canvas's own text call.
constexpr int kWidth = 560, kHeight = 900, kScale = 2;

// 200 small leaf-like shapes spread over the frame, each filled and outlined.
void BM_FillSmallPaths(benchmark::State& state) {
  Image frame(kWidth * kScale, kHeight * kScale);
  Canvas canvas(frame);
  canvas.scale(kScale, kScale);
  canvas.setStrokeStyle("#2a1f2e");
  canvas.setLineWidth(1.5);
  for (auto _ : state) {
    for (int i = 0; i < 200; ++i) {
      // i / 20 is an integer division, so i walks ten rows of twenty: i = 199 gives x = 514 and y
      // = 805, and the curves, reaching at most 9 sideways and 10 up or down, stay inside 560 ×
      // 900.
      double x = 20 + (i % 20) * 26, y = 40 + (i / 20) * 85;
      canvas.setFillStyle(i % 2 ? "#7ccf6a" : "#f2b84b");
      canvas.beginPath();
      canvas.moveTo(x, y + 10);
      canvas.quadTo(x - 9, y, x, y - 10);
      canvas.quadTo(x + 9, y, x, y + 10);
      canvas.closePath();
      canvas.fill();
      canvas.stroke();
    }
    benchmark::DoNotOptimize(frame.data());
  }
  // Must use the inner loop's count, or the reported leaves per second are wrong.
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_FillSmallPaths)->Unit(benchmark::kMillisecond);

void BM_LayOutAndDrawLabel(benchmark::State& state) {
  Image frame(kWidth * kScale, kHeight * kScale);
  Canvas canvas(frame);
  canvas.scale(kScale, kScale);
  TextStyle style;
  style.size = 16;
  for (auto _ : state) {
    TextLayout label("Harvest all: 12,480c", style);
    label.fill(canvas, 100, 100, Color{1, 1, 1, 1});
  }
}
BENCHMARK(BM_LayOutAndDrawLabel)->Unit(benchmark::kMicrosecond);

void BM_LayOutLabel(benchmark::State& state) {
  TextStyle style;
  style.size = 16;
  for (auto _ : state) benchmark::DoNotOptimize(TextLayout("Harvest all: 12,480c", style).size());
}
BENCHMARK(BM_LayOutLabel)->Unit(benchmark::kMicrosecond);

void BM_CanvasFillText(benchmark::State& state) {
  Image frame(kWidth * kScale, kHeight * kScale);
  Canvas canvas(frame);
  canvas.scale(kScale, kScale);
  canvas.setFont(Font{16, 700});
  canvas.setFillStyle("#ffffff");
  canvas.setTextAlign(TextAlign::Center);
  for (auto _ : state) canvas.fillText("Harvest all: 12,480c", 280, 100);
}
BENCHMARK(BM_CanvasFillText)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sproutle::host

BENCHMARK_MAIN();
