// A layer draws again only what changed (a new coin count, a hovered button, a moving XP fill). Each
// frame must come out exactly as a drawing of the whole layer would: a second stack, given the same
// trees and input at the same moments, is redrawn whole before every frame and compared pixel for pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "kit/layers.h"

namespace sproutle::kit {
namespace {

constexpr int kHud = 3;
// In pixels the frame is 203 * 2 = 406 by 131 * 2 = 262, both whole, so frameOf loses nothing when
// it casts to int. The quarter and half units in the trees below put edges between pixels: a
// padding of 7.25 is 14.5 pixels.
constexpr double kWidth = 203, kHeight = 131, kScale = 2;

TextStyle label(double size, const char* color) {
  TextStyle style;
  style.size = size;
  style.weight = 700;
  style.color = rgba(color);
  style.wrap = false;
  return style;
}

Box tool(const std::string& name, bool enabled, double cost = 0) {
  Box box = column({text(name, label(12.5, "#f4f7ff"))})
                .align(Align::Center)
                .padding(7.25, 6)
                .grow(1)
                .radius(12.5)
                .border(2, "#0b0f1a")
                .fill(verticalGradient("#2f3a57", "#232c42"))
                .solidShadow(0, 4, "#0b0f1a")
                .onPress("tool", name)
                .enabled(enabled)
                .key("tool:" + name);
  if (cost > 0) box.cost(cost);
  return box;
}

// A small HUD: a menu button, an XP bar with a moving fill, a coin pill, and two tools.
Box hud(const std::string& coins, double xpPercent, bool firstToolEnabled = true) {
  // The key and the 300 ms width transition are the same in each build, so a new xpPercent makes
  // the fill travel from its present width instead of jumping to the new one.
  Box fill = Box()
                 .widthPercent(xpPercent)
                 .height(7)
                 .capsule()
                 .fill(horizontalGradient("#7ee0a8", "#ffe48a"))
                 .softShadow(0, 0, 12, 0, "#7ef0ff99")
                 .key("xp-fill")
                 .transitionWidth(WidthTransition{300, CubicBezier::ease()});
  Box bar = row({std::move(fill)}).grow(1).height(7).capsule().fill("#ffffff1f").border(1.5, "#0b0f1a").clip();
  Box pill = row({text(coins, label(13.5, "#f3c86b"))}).padding(4.25, 9).capsule().fill("#0a0e18b8").border(1.5, "#33405e");
  Box menu = Box().size(30.5, 30.5).radius(9).fill("#1a2132").border(1.5, "#33405e").onPress("menu").key("menu");
  return column({row({std::move(menu), std::move(bar), std::move(pill)}).gap(7.5).align(Align::Center),
                 spacer(),
                 row({tool("Harvest", firstToolEnabled), tool("Water", true)}).gap(8.5)})
      .size(kWidth, kHeight)
      .padding(6.25, 8.5, 9.5, 8.5);
}

// Both stacks read one clock, nowMs, through a lambda that holds this. A test moves time by adding
// to it, so the animation steps are exact and nothing has to wait.
class PartialRepaintTest : public ::testing::Test {
 protected:
  PartialRepaintTest() {
    for (Layers* stack : {&layers, &whole}) stack->resize(kWidth, kHeight, kScale);
  }

  // Does the same to both stacks.
  void both(const std::function<void(Layers&)>& act) {
    act(layers);
    act(whole);
  }

  host::Image frameOf(Layers& stack) {
    // The image is new on each call, so compose has to deliver the unchanged parts as well as
    // those just drawn again.
    host::Image frame(static_cast<int>(kWidth * kScale), static_cast<int>(kHeight * kScale));
    host::Canvas canvas(frame);
    stack.compose(canvas);
    return frame;
  }

  // Composes both stacks at the current moment and answers how many pixels differ.
  int differingPixels() {
    // Only whole is invalidated; layers is left to decide by itself what to draw. The frame from
    // layers stays in last, so a test can keep it and compare it with a later one.
    last = frameOf(layers);
    whole.invalidate(kHud);
    const host::Image reference = frameOf(whole);
    int differing = 0;
    for (int y = 0; y < last.height(); ++y) {
      // Rows are found through each image's own stride, since a row may take more bytes than its
      // pixels. A pixel is compared as one 32-bit word, so a difference in one channel is enough
      // to count it.
      const auto* a = reinterpret_cast<const std::uint32_t*>(last.data() + y * last.stride());
      const auto* b = reinterpret_cast<const std::uint32_t*>(reference.data() + y * reference.stride());
      for (int x = 0; x < last.width(); ++x) differing += a[x] != b[x];
    }
    return differing;
  }

  double nowMs = 1000;
  Layers layers{[this] { return nowMs; }};
  Layers whole{[this] { return nowMs; }};
  host::Image last;
};

TEST_F(PartialRepaintTest, NewCoinCountShowsItsDigitsAndNothingStale) {
  both([](Layers& l) { l.show(kHud, hud("12.3k", 40), InputRule::Buttons); });
  ASSERT_EQ(differingPixels(), 0);
  const host::Image before = last;
  const int paints = layers.paintCount(kHud);

  // A longer count widens the pill and narrows the bar beside it; then a shorter one.
  for (const char* coins : {"1,234,567", "9"}) {
    both([&](Layers& l) { l.show(kHud, hud(coins, 40), InputRule::Buttons); });
    EXPECT_EQ(differingPixels(), 0) << coins;
  }
  EXPECT_EQ(layers.paintCount(kHud), paints + 2);

  // Counts the rows that differ from the first frame. Without it the test would also pass if both
  // stacks went on showing the old count.
  int changed = 0;
  for (int y = 0; y < last.height(); ++y) {
    changed += std::memcmp(last.data() + y * last.stride(), before.data() + y * before.stride(), last.width() * 4) != 0;
  }
  EXPECT_GT(changed, 0);
}

TEST_F(PartialRepaintTest, XpFillGrowsAndShrinksWithoutLeavingATrail) {
  both([](Layers& l) { l.show(kHud, hud("5", 20), InputRule::Buttons); });
  ASSERT_EQ(differingPixels(), 0);
  // The fill goes from 20 up to 85 and then down to 10. The steps add up to frames at 0, 40, 160
  // and 360 ms after each change: the start, two widths on the way, and one past the 300 ms
  // transition.
  for (double target : {85.0, 10.0}) {
    both([&](Layers& l) { l.show(kHud, hud("5", target), InputRule::Buttons); });
    for (double step : {0.0, 40.0, 120.0, 200.0}) {
      nowMs += step;
      EXPECT_EQ(differingPixels(), 0) << "to " << target << "% after " << step << " ms";
    }
    EXPECT_FALSE(layers.needsFrame());
  }
}

TEST_F(PartialRepaintTest, HoverAndPressTouchOnlyTheirButton) {
  both([](Layers& l) { l.show(kHud, hud("5", 50), InputRule::Buttons); });
  ASSERT_EQ(differingPixels(), 0);
  const host::Image rest = last;
  const double harvestX = 40, toolY = kHeight - 25;  // the first tool; the second is at the same height
  const double waterX = kWidth - 40;

  both([&](Layers& l) { l.pointerMove(harvestX, toolY); });
  for (double step : {0.0, 75.0, 200.0}) {
    nowMs += step;
    EXPECT_EQ(differingPixels(), 0) << "hover after " << step << " ms";
  }
  // Brighter only where the pointer is.
  const int px = static_cast<int>(harvestX * kScale), wx = static_cast<int>(waterX * kScale);
  // Samples pixel row (106 + 8) * 2 = 228 at columns 80 and 326, one in each tool. Both tools have
  // the same fill, so a rise in red on one and none on the other shows that the hover stayed with
  // its button.
  const int py = static_cast<int>((toolY + 8) * kScale);
  EXPECT_GT(last.pixel(px, py).r, rest.pixel(px, py).r + 0.005);
  EXPECT_NEAR(last.pixel(wx, py).r, rest.pixel(wx, py).r, 0.002);

  both([&](Layers& l) { l.pointerDown(harvestX, toolY); });
  for (double step : {0.0, 40.0, 100.0}) {
    nowMs += step;
    EXPECT_EQ(differingPixels(), 0) << "press after " << step << " ms";
  }
  // Release and move come before one frame, so the button that is let go and the one newly hovered
  // have to be drawn again together.
  both([&](Layers& l) {
    l.pointerUp(harvestX, toolY);
    l.pointerMove(waterX, toolY);
  });
  for (double step : {0.0, 60.0, 300.0}) {
    nowMs += step;
    EXPECT_EQ(differingPixels(), 0) << "release and move after " << step << " ms";
  }
  EXPECT_FALSE(layers.needsFrame());
}

TEST_F(PartialRepaintTest, CostButtonsFollowTheMoneyInPlace) {
  auto withCosts = [] {
    return column({row({tool("Cheap", true, 50), tool("Dear", false, 500)}).gap(6.5)}).size(kWidth, kHeight).padding(9.5);
  };
  both([&](Layers& l) { l.show(kHud, withCosts(), InputRule::Buttons); });
  ASSERT_EQ(differingPixels(), 0);
  // 600 pays for both tools, 10 for neither and 100 only for the one at 50. No new tree is shown
  // between them, so updateCosts alone must bring about the redraw.
  for (double money : {600.0, 10.0, 100.0}) {
    both([&](Layers& l) { l.updateCosts(kHud, money); });
    EXPECT_EQ(differingPixels(), 0) << money;
  }
}

TEST_F(PartialRepaintTest, HoverInsideAScrolledSheetThatDroppedIn) {
  // Six rows of 30.5 with five gaps of 6.5 need 215.5 units, far more than the maximum height of
  // 90, so there is something to scroll.
  auto sheet = [] {
    std::vector<Box> rows;
    for (int i = 0; i < 6; ++i) rows.push_back(tool("Row " + std::to_string(i), true).height(30.5));
    Box panel = column(std::move(rows))
                    .gap(6.5)
                    .padding(8.25)
                    .maxHeight(90)
                    .fill(verticalGradient("#232c42", "#1c2335"))
                    .border(2, "#33405e")
                    .radius(14)
                    .softShadow(0, -6, 16, -4, "#000000cc")
                    .scroll("sheet")
                    .animate(Animation::drop(250, CubicBezier::ease()));
    return column({std::move(panel)}).size(kWidth, kHeight).justify(Justify::End).padding(0, 12.5);
  };
  // scrollTo finds the sheet by its scroll key, so the tree must be shown first. An offset of 23.5
  // cuts through the first row.
  both([&](Layers& l) {
    l.show(kHud, sheet(), InputRule::Content);
    l.scrollTo("sheet", 23.5);
  });
  nowMs += 400;  // dropped in
  ASSERT_EQ(differingPixels(), 0);
  // The sheet sits at the bottom, from 131 - 90 = 41 to 131, so a pointer at y = 91 is well inside
  // it.
  const double x = kWidth / 2, y = kHeight - 40;
  both([&](Layers& l) { l.pointerMove(x, y); });
  for (double step : {0.0, 70.0, 200.0}) {
    nowMs += step;
    EXPECT_EQ(differingPixels(), 0) << "hover after " << step << " ms";
  }
  both([&](Layers& l) { l.pointerDown(x, y); });
  nowMs += 100;
  EXPECT_EQ(differingPixels(), 0);
}

// Every pixel that differs from the frame before lies inside the areas the layer reports as changed,
// and a small change reports a small area.
TEST_F(PartialRepaintTest, ChangedAreasHoldEveryPixelThatChanged) {
  auto covered = [&](int x, int y) {
    for (const Rect& area : layers.changedAreas(kHud)) {
      // Areas are in layer units, so the pixel's centre is converted: column 81 becomes 81.5 / 2 =
      // 40.75.
      if (area.contains((x + 0.5) / kScale, (y + 0.5) / kScale)) return true;
    }
    return false;
  };
  auto reportedShare = [&] {
    double sum = 0;
    // Overlapping areas are counted twice, so the share can come out too high but not too low.
    for (const Rect& area : layers.changedAreas(kHud)) sum += area.w * area.h;
    return sum / (kWidth * kHeight);
  };
  // Only layers is used here; each frame is checked against the one before it and not against
  // whole.
  layers.show(kHud, hud("5", 20), InputRule::Buttons);
  host::Image previous = frameOf(layers);
  int drawnOutside = 0;
  for (int y = 0; y < previous.height(); ++y) {
    const auto* a = reinterpret_cast<const std::uint32_t*>(previous.data() + y * previous.stride());
    for (int x = 0; x < previous.width(); ++x) drawnOutside += a[x] != 0 && !covered(x, y);
  }
  EXPECT_EQ(drawnOutside, 0) << "a first drawing reports all it drew";
  EXPECT_GT(reportedShare(), 0.0);

  struct Step {
    const char* what;
    std::function<void()> act;
    double afterMs;
  };
  // The steps build on each other, so their order matters. The two with an empty act only let time
  // pass: "hover ends" is the end of the hover's animation, 75 + 200 = 275 ms after the pointer
  // came, and not the pointer leaving.
  const Step steps[] = {
      {"new coin count", [&] { layers.show(kHud, hud("1,234,567", 20), InputRule::Buttons); }, 0},
      {"hover", [&] { layers.pointerMove(40, kHeight - 25); }, 75},
      {"hover ends", [] {}, 200},
      {"press", [&] { layers.pointerDown(40, kHeight - 25); }, 40},
      {"xp fill moves", [&] { layers.show(kHud, hud("1,234,567", 80), InputRule::Buttons); }, 120},
      {"xp fill arrives", [] {}, 400},
  };
  for (const Step& step : steps) {
    step.act();
    nowMs += step.afterMs;
    const host::Image frame = frameOf(layers);
    int outside = 0, changed = 0;
    for (int y = 0; y < frame.height(); ++y) {
      const auto* a = reinterpret_cast<const std::uint32_t*>(frame.data() + y * frame.stride());
      const auto* b = reinterpret_cast<const std::uint32_t*>(previous.data() + y * previous.stride());
      for (int x = 0; x < frame.width(); ++x) {
        // Checked one way only: a changed pixel outside the areas is an error, an area larger than
        // the change is not.
        if (a[x] == b[x]) continue;
        ++changed;
        outside += !covered(x, y);
      }
    }
    EXPECT_EQ(outside, 0) << step.what;
    if (std::string(step.what) == "hover") {
      EXPECT_GT(changed, 0);
      EXPECT_LT(reportedShare(), 0.25) << "a hover reports the whole window";
    }
    // changedAreas speaks of the latest frame, so the next step has to compare with this one.
    previous = frame;
  }
}

TEST_F(PartialRepaintTest, TreeOfADifferentShapeIsDrawnWhole) {
  both([](Layers& l) { l.show(kHud, hud("5", 50), InputRule::Buttons); });
  ASSERT_EQ(differingPixels(), 0);
  both([](Layers& l) {
    l.show(kHud, column({Box().size(60, 40).fill("#3ccf86").left(20.5).top(30.25)}).size(kWidth, kHeight),
           InputRule::Buttons);
  });
  EXPECT_EQ(differingPixels(), 0);
  both([](Layers& l) { l.show(kHud, hud("5", 50, false), InputRule::Buttons); });
  EXPECT_EQ(differingPixels(), 0);
}

// Every part of a box's look, changed alone in a new build of the tree, is drawn again where it
// shows (and nowhere else needs to be).
TEST_F(PartialRepaintTest, EveryChangeOfLookIsDrawnAgain) {
  struct Change {
    const char* what;
    std::function<void(Box&)> apply;
  };
  // Each change runs on a finished card and replaces one setting: the first border call keeps the
  // width of 2, the second keeps the colour. The card has a fixed size of 90 by 40, so new padding
  // moves only its label and not the green box below.
  const Change changes[] = {
      {"fill", [](Box& b) { b.fill("#c0392b"); }},
      {"gradient stop", [](Box& b) { b.fill(verticalGradient("#2f3a57", "#ffffff")); }},
      {"border colour", [](Box& b) { b.border(2, "#ffcc00"); }},
      {"border width", [](Box& b) { b.border(3.5, "#0b0f1a"); }},
      {"dashed border", [](Box& b) { b.borderDash({4, 3}); }},
      {"radius", [](Box& b) { b.radius(3); }},
      {"capsule", [](Box& b) { b.capsule(); }},
      {"shadow", [](Box& b) { b.softShadow(0, 6, 8, 0, "#ff000080"); }},
      {"highlight", [](Box& b) { b.highlight(3, "#ffffff60"); }},
      {"opacity", [](Box& b) { b.opacity(0.5); }},
      {"translation", [](Box& b) { b.translate(3, 2); }},
      {"scale", [](Box& b) { b.scale(1.2); }},
      {"padding", [](Box& b) { b.padding(2, 12); }},
  };
  for (const Change& change : changes) {
    auto build = [&](bool changed) {
      Box card = column({text("Moonbell", label(12.5, "#f4f7ff"))})
                     .padding(7.25, 6)
                     .size(90, 40)
                     .radius(12.5)
                     .border(2, "#0b0f1a")
                     .fill(verticalGradient("#2f3a57", "#232c42"))
                     .solidShadow(0, 4, "#0b0f1a");
      if (changed) change.apply(card);
      return column({std::move(card), Box().size(40, 20).fill("#3ccf86")}).size(kWidth, kHeight).padding(20).gap(10);
    };
    // Showing the plain card again first undoes the change of the round before, so the check after
    // it also covers each look being taken away.
    both([&](Layers& l) { l.show(kHud, build(false), InputRule::None); });
    ASSERT_EQ(differingPixels(), 0) << change.what;
    const host::Image before = last;
    const int paints = layers.paintCount(kHud);
    both([&](Layers& l) { l.show(kHud, build(true), InputRule::None); });
    EXPECT_EQ(differingPixels(), 0) << change.what;
    EXPECT_EQ(layers.paintCount(kHud), paints + 1) << change.what;
    // A change with no visible effect would make the comparison of the two stacks worthless, so
    // the frame must differ from the plain one.
    EXPECT_NE(std::memcmp(last.data(), before.data(), static_cast<std::size_t>(last.stride()) * last.height()), 0)
        << change.what << " changed nothing on screen";
  }
}

TEST_F(PartialRepaintTest, SelectionHighlightComesAndGoesInPlace) {
  TextStyle key = label(15, "#f3c86b");
  key.selectable = true;
  auto panel = [&] {
    return column({text("TAV-3F9K-PL2M", key).key("key").padding(4, 6), tool("Copy", true)})
        .size(kWidth, kHeight)
        .padding(10.25)
        .gap(8.5)
        .fill("#1c2335");
  };
  both([&](Layers& l) { l.show(kHud, panel(), InputRule::Content); });
  ASSERT_EQ(differingPixels(), 0);
  both([](Layers& l) { EXPECT_TRUE(l.selectText("key")); });
  EXPECT_EQ(differingPixels(), 0) << "selected";
  both([&](Layers& l) { l.show(kHud, panel(), InputRule::Content); });
  EXPECT_EQ(differingPixels(), 0) << "selected, the same tree built again";
  // x = 198 and y = 126 lie in the panel's padding, which starts at 203 - 10.25 = 192.75 and 131 -
  // 10.25 = 120.75, so the press hits neither the text nor the button.
  both([](Layers& l) { l.pointerDown(kWidth - 5, kHeight - 5); });
  EXPECT_EQ(differingPixels(), 0) << "let go";
}

}  // namespace
}  // namespace sproutle::kit
