/*
 * Builds paths on a canvas and checks their shape by asking whether chosen pixels are inked or
 * blank. Where colour does not matter the tests keep the canvas's opaque black default, so opacity
 * alone tells inside from outside. Angles grow clockwise on the screen because y points down. The
 * last tests cover calls that work beside the current path: filling and clearing rectangles, and
 * clipping.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "canvas/canvas_probe.h"
#include "host/canvas.h"

namespace sproutle::host {
namespace {

using namespace probe;
constexpr double pi = std::numbers::pi;

TEST(CanvasPath, RotatedEllipseFillsItsTurnedShape) {
  Image image(100, 100);
  Canvas canvas(image);
  canvas.ellipse(50, 50, 40, 10, pi / 2, 0, 2 * pi);  // wide ellipse stood upright
  canvas.fill();
  EXPECT_TRUE(covered(image, 50, 15));
  EXPECT_TRUE(covered(image, 50, 85));
  EXPECT_TRUE(empty(image, 15, 50));
  EXPECT_TRUE(empty(image, 85, 50));
  EXPECT_TRUE(empty(image, 50, 5));
}

TEST(CanvasPath, EllipseStrokeKeepsAnEvenLineWidth) {
  Image image(100, 100);
  Canvas canvas(image);
  // The outline runs through y = 10 at the tip and x = 60 at the side, so 3 px either way give
  // 7..13 and 57..63. Stroking inside a stretched coordinate system would make these widths
  // differ.
  canvas.setLineWidth(6);
  canvas.ellipse(50, 50, 40, 10, pi / 2, 0, 2 * pi);
  canvas.stroke();
  // The outline is 6 px wide at the pointed ends and along the long sides alike.
  EXPECT_TRUE(covered(image, 50, 8));
  EXPECT_TRUE(empty(image, 50, 5));
  EXPECT_TRUE(covered(image, 62, 50));
  EXPECT_TRUE(empty(image, 65, 50));
  EXPECT_TRUE(empty(image, 50, 50));
}

TEST(CanvasPath, RingFillRules) {
  struct Case {
    FillRule rule;
    bool holeEmpty;
  };
  for (Case c : {Case{FillRule::EvenOdd, true}, Case{FillRule::NonZero, false}}) {
    Image image(100, 100);
    Canvas canvas(image);
    canvas.arc(50, 50, 40, 0, 2 * pi);
    canvas.closePath();
    // The inner circle starts at (70, 50); moving there first keeps a line from joining the two
    // circles. Inside both, the winding count is 2: non-zero fills that, even-odd does not.
    canvas.moveTo(70, 50);
    canvas.arc(50, 50, 20, 0, 2 * pi);  // same direction: non-zero fills the hole
    canvas.fill(c.rule);
    EXPECT_TRUE(covered(image, 50, 80));
    EXPECT_TRUE(covered(image, 22, 50));
    EXPECT_EQ(image.pixel(50, 50).a < 0.1, c.holeEmpty);
    EXPECT_TRUE(empty(image, 95, 95));
  }
}

TEST(CanvasPath, RoundRectWithCornerRadii) {
  Image image(100, 100);
  Canvas canvas(image);
  canvas.roundRect(10, 10, 80, 80, {0, 20, 0, 20});  // top-left, top-right, bottom-right, bottom-left
  canvas.fill();
  EXPECT_TRUE(covered(image, 11, 11));
  EXPECT_TRUE(empty(image, 88, 11));
  EXPECT_TRUE(covered(image, 88, 88));
  EXPECT_TRUE(empty(image, 11, 88));
  EXPECT_TRUE(covered(image, 50, 50));
}

TEST(CanvasPath, RoundRectRadiiShrinkToFit) {
  Image image(100, 100);
  Canvas canvas(image);
  // Two radii of 100 need 200 along the 40 px side, so they shrink by 40 / 200 to 20.
  canvas.roundRect(10, 10, 80, 40, 100);  // becomes a pill: radius 20 all round
  canvas.fill();
  EXPECT_TRUE(covered(image, 50, 11));
  EXPECT_TRUE(covered(image, 11, 30));
  EXPECT_TRUE(covered(image, 88, 30));
  EXPECT_TRUE(empty(image, 13, 13));
  EXPECT_TRUE(empty(image, 86, 47));
  EXPECT_TRUE(covered(image, 30, 13));  // the shrunken corner ends 20 px in
}

TEST(CanvasPath, QuadraticCurveReachesItsMidpoint) {
  Image image(100, 100);
  Canvas canvas(image);
  canvas.moveTo(10, 90);
  // Halfway along, y is 90/4 + 10/2 + 90/4 = 50; the curve does not reach its control point.
  canvas.quadTo(50, 10, 90, 90);  // apex at (50, 50)
  canvas.closePath();
  canvas.fill();
  EXPECT_TRUE(covered(image, 50, 52));
  EXPECT_TRUE(empty(image, 50, 47));
}

TEST(CanvasPath, ArcSweeps) {
  struct Case {
    const char* name;
    double a0, a1;
    bool counterClockwise;
    bool top, bottom;  // are (50, 35) and (50, 65) filled
  };
  const Case cases[] = {
      {"clockwise lower half", 0, pi, false, false, true},
      {"counter-clockwise upper half", 0, pi, true, true, false},
      {"a sweep of 2π or more is the whole circle", 0, 3 * pi, false, true, true},
      {"end before start turns clockwise the long way", pi, 0.01, false, true, false},
      {"counter-clockwise full turn", 0, -2 * pi, true, true, true},
  };
  for (const Case& c : cases) {
    Image image(100, 100);
    Canvas canvas(image);
    // For pi to 0.01 clockwise the end is taken one turn further, so the arc passes over the top.
    // Filling closes an open arc with a straight chord.
    canvas.arc(50, 50, 20, c.a0, c.a1, c.counterClockwise);
    canvas.fill();
    EXPECT_EQ(image.pixel(50, 35).a > 0.5, c.top) << c.name;
    EXPECT_EQ(image.pixel(50, 65).a > 0.5, c.bottom) << c.name;
  }
}

TEST(CanvasPath, ArcJoinsTheCurrentPointWithALine) {
  Image image(100, 100);
  Canvas canvas(image);
  canvas.setLineWidth(4);
  canvas.moveTo(10, 50);
  // The arc starts at angle pi, which is (50, 50), so the joining line runs from x = 10 to 50
  // through pixel 30.
  canvas.arc(70, 50, 20, pi, 2 * pi);
  canvas.stroke();
  EXPECT_TRUE(covered(image, 30, 50));
  EXPECT_TRUE(covered(image, 70, 30));
}

TEST(CanvasPath, FillRectLeavesTheCurrentPathAlone) {
  Image image(100, 100);
  Canvas canvas(image);
  canvas.rect(60, 60, 20, 20);
  // Painted at once in black; were it added to the path, the later blue fill would cover it too.
  canvas.fillRect(10, 10, 20, 20);
  canvas.setFillStyle("#0000ff");
  canvas.fill();
  EXPECT_TRUE(pixelIs(image, 70, 70, kBlue));
  EXPECT_TRUE(pixelIs(image, 20, 20, Color{0, 0, 0, 1}));
}

TEST(CanvasPath, ClearRectMakesPixelsTransparent) {
  Image image(40, 40);
  Canvas canvas(image);
  canvas.fillRect(0, 0, 40, 40);
  canvas.setGlobalAlpha(0.3);  // clearing ignores the opacity
  canvas.clearRect(10, 10, 10, 10);
  EXPECT_TRUE(empty(image, 15, 15));
  EXPECT_TRUE(covered(image, 25, 25));
}

TEST(CanvasPath, ClipLimitsLaterDrawingUntilRestore) {
  Image image(40, 40);
  Canvas canvas(image);
  // Restoring is what lifts the clip, so the save has to come before it; starting a new path does
  // not lift it.
  canvas.save();
  canvas.rect(0, 0, 20, 40);
  canvas.clip();
  canvas.beginPath();
  canvas.fillRect(0, 0, 40, 40);
  EXPECT_TRUE(covered(image, 10, 10));
  EXPECT_TRUE(empty(image, 30, 10));
  canvas.restore();
  canvas.fillRect(0, 0, 40, 40);
  EXPECT_TRUE(covered(image, 30, 10));
}

}  // namespace
}  // namespace sproutle::host
