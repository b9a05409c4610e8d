// Budgets: composing cached, unchanged layers adds at most 1 ms to a frame at 560 × 900, scale 2;
// building, laying out and drawing a sheet-sized panel takes at most 8 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "kit/layers.h"

namespace sproutle::kit {
namespace {

// Builds sample interface trees (a head-up display, a note, a scrolling list panel) from chained
// Box calls and times Layers composing them onto an image of 1120 × 1800 pixels. Each benchmark
// owns a virtual clock that it moves by a sixtieth of a second per iteration, so layer time does
// not depend on how fast the machine runs. What is shown before a loop is set-up; what is shown
// inside it is part of the measured cost.
constexpr double kWidth = 560, kHeight = 900, kScale = 2;

// Turns the colour text into a colour on every call, so the sheet benchmark, which builds its tree
// inside the loop, pays for that too.
TextStyle bold(double size, const char* color = "#f4f7ff") {
  TextStyle style;
  style.size = size;
  style.weight = 700;
  style.color = rgba(color);
  return style;
}

Box raisedButton(std::string caption, std::string action) {
  return row({text(std::move(caption), bold(15))})
      .justify(Justify::Center)
      .align(Align::Center)
      .padding(0, 14)
      .height(42)
      .gap(6)
      .fill("#0a0e18bf")
      .border(1.5, "#33405e")
      .radius(14)
      .onPress(std::move(action));
}

Box tool(std::string caption, std::string action) {
  return column({Box().size(34, 34).fill("#7ee0a8").radius(8), text(std::move(caption), bold(14))})
      .align(Align::Center)
      .gap(2)
      .padding(8, 6)
      .grow(1)
      .maxWidth(170)
      .fill(verticalGradient("#2f3a57", "#232c42"))
      .border(2, "#0b0f1a")
      .radius(16)
      .solidShadow(0, 4, "#0b0f1a")
      .onPress(std::move(action));
}

Box hud() {
  // The menu button starts as an ordinary raised button; the later padding(0) replaces its 14 at
  // the sides, which would leave a 44 wide button only 16 for its caption.
  Box topRow = row({raisedButton("=", "menu").width(44).padding(0),
                    row({Box().size(32, 32).capsule().fill("#3ccf86"),
                         column({Box().widthPercent(40).height(10).capsule().fill("#7ee0a8")})
                             .grow(1)
                             .height(10)
                             .capsule()
                             .clip()
                             .fill("#ffffff1f")})
                        .grow(1)
                        .align(Align::Center)
                        .gap(8)
                        .padding(3, 12, 3, 4)
                        .capsule()
                        .fill("#0a0e18bf"),
                    row({text("12.3k", bold(17, "#f3c86b"))}).padding(6, 12).capsule().fill("#0a0e18b8")})
                   .gap(10)
                   .align(Align::Center)
                   .widthPercent(100)
                   .maxWidth(560);
  Box secondRow = row({raisedButton("Requests", "orders"), raisedButton("Shop", "shop")}).gap(8);
  return column({column({topRow, secondRow}).align(Align::Center).gap(8).padding(8, 10, 0, 10),
                 row({tool("Harvest all", "harvest-all"), tool("Plant all", "plant-all"), tool("Water all", "water-all")})
                     .gap(8)
                     .justify(Justify::Center)
                     .padding(0, 10)
                     .left(0)
                     .right(0)
                     .bottom(10)});
}

Box toastStack() {
  // The padding of 112 below starts the note just under the display's two top rows: 8 of padding,
  // 42 for the first row's button, a gap of 8, 42 for the second row and 10 of padding make 110.
  return column({row({text("The first seed is in!", bold(15))})
                     .padding(8, 14)
                     .fill("#141a2beb")
                     .border(1.5, "#33405e")
                     .radius(14)
                     .softShadow(0, 10, 30, -10, "#000000b3")})
      .align(Align::Center)
      .padding(112, 0, 0, 0);
}

Box sheet(int rows) {
  std::vector<Box> list;
  for (int i = 0; i < rows; ++i) {
    list.push_back(row({Box().size(56, 56).radius(12).fill("#2f3a57"),
                        column({text("Crystal Rose " + std::to_string(i), bold(17)),
                                text("6m · sells 300 · 33/min", bold(13, "#aab6d0"))})
                            .grow(1),
                        text("100", bold(15, "#f3c86b"))})
                       .gap(10)
                       .align(Align::Center)
                       .padding(6, 10)
                       .fill("#1a2132")
                       .border(2, "#33405e")
                       .radius(16)
                       .onPress("seed", std::to_string(i)));
  }
  // The height limit is 900 × 0.72 = 648. With 8 rows the list alone needs at least 8 × (56 + 12)
  // + 7 × 8 = 600 even without borders; the 38 high head, the gap of 8 and the panel's 26 of
  // padding bring that to 672. The list therefore has to scroll, and the benchmark covers a
  // clipped list rather than one that fits.
  Box panel = column({row({text("Pick a seed", bold(18)), spacer(),
                           text("×", bold(22)).size(38, 38).border(1.5, "#33405e").radius(10).onPress("close-sheet")})
                          .align(Align::Center)
                          .gap(8),
                      column(std::move(list)).gap(8).scroll("sheet-list")})
                  .widthPercent(100)
                  .maxWidth(520)
                  .maxHeight(kHeight * 0.72)
                  .gap(8)
                  .padding(12, 12, 14, 12)
                  .fill(verticalGradient("#232c42", "#1c2335"))
                  .border(Edges{2, 2, 0, 2}, rgba("#33405e"))
                  .radii(22, 22, 0, 0)
                  .softShadow(0, -18, 40, -16, "#000000cc")
                  .key("sheet");
  return column({panel}).justify(Justify::End).align(Align::Center);
}

void BM_ComposeUnchangedLayers(benchmark::State& state) {
  double now = 0;
  // The clock reads now by reference, so adding to now is enough to move the layers' time; now is
  // declared first because it must outlive them.
  Layers layers([&] { return now; });
  layers.resize(kWidth, kHeight, kScale);
  layers.show(5, hud(), InputRule::Buttons);
  layers.show(8, toastStack(), InputRule::None);
  host::Image frame(static_cast<int>(kWidth * kScale), static_cast<int>(kHeight * kScale));
  host::Canvas canvas(frame);
  // Composes once before timing, so that the first drawing of both layers is not counted and the
  // loop meets layers that are already cached.
  layers.compose(canvas);
  for (auto _ : state) {
    now += 1000.0 / 60;
    layers.compose(canvas);
  }
}
BENCHMARK(BM_ComposeUnchangedLayers)->Unit(benchmark::kMillisecond);

void BM_BuildLayOutAndDrawSheet(benchmark::State& state) {
  double now = 0;
  Layers layers([&] { return now; });
  layers.resize(kWidth, kHeight, kScale);
  host::Image frame(static_cast<int>(kWidth * kScale), static_cast<int>(kHeight * kScale));
  host::Canvas canvas(frame);
  // The tree is built, shown and composed inside the loop, so building, layout and drawing are all
  // counted, whichever of the calls does the work.
  for (auto _ : state) {
    now += 1000.0 / 60;
    layers.hide(7);  // opened from hidden: a tree shown again over itself would only be compared
    layers.show(7, sheet(8), InputRule::Content);  // 8 rows of 5 boxes and texts, plus the head: ~45 boxes
    layers.compose(canvas);
  }
}
BENCHMARK(BM_BuildLayOutAndDrawSheet)->Unit(benchmark::kMillisecond);

// A note over the window: what lies behind is blurred again on every frame.
void BM_ComposeModalBackdrop(benchmark::State& state) {
  double now = 0;
  Layers layers([&] { return now; });
  layers.resize(kWidth, kHeight, kScale);
  // Shown once, before the loop: the tree stays the same, and what recurs is the work of composing
  // it over a fresh background.
  layers.show(10, column({column({text("Welcome back!", bold(30))}).padding(20)})
                      .justify(Justify::Center)
                      .align(Align::Center)
                      .fill("#080b13b8")
                      .backdropBlur(4),
              InputRule::Window);
  host::Image frame(static_cast<int>(kWidth * kScale), static_cast<int>(kHeight * kScale));
  host::Canvas canvas(frame);
  for (auto _ : state) {
    now += 1000.0 / 60;
    // Repaints what lies behind, since the frame still holds the last composed result and the blur
    // would otherwise work on its own output. This fill is inside the loop and adds a little to
    // the measured time.
    canvas.setFillStyle("#3a6b3a");
    // The canvas has no scale set here, so its units are the image's own pixels and the fill
    // covers all 1120 × 1800 of them.
    canvas.fillRect(0, 0, frame.width(), frame.height());
    layers.compose(canvas);
  }
}
BENCHMARK(BM_ComposeModalBackdrop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sproutle::kit

BENCHMARK_MAIN();
