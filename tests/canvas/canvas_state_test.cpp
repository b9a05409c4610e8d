/*
 * Sets drawing state on a canvas, then checks it by reading values back and by the pixels of a
 * small drawing. Cap, join and dash are checked by their effect on one shared L-shaped line, whose
 * end and corner show which cap and join were in force. Save and restore are tested as a stack
 * that brings back the whole state together. Other tests feed in values the canvas has to ignore
 * and check that it is still usable afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "canvas/canvas_probe.h"
#include "host/canvas.h"

namespace sproutle::host {
namespace {

using namespace probe;

TEST(CanvasState, FillAndStrokeStylesAreIndependent) {
  Image image(60, 60);
  Canvas canvas(image);
  canvas.setFillStyle("#ff0000");
  canvas.setStrokeStyle("#0000ff");
  canvas.setLineWidth(4);
  canvas.rect(10, 10, 40, 40);
  canvas.fill();
  // The line reaches 2 px to either side of the outline, so it has to come after the fill: pixel
  // 10 and pixel 49 would otherwise be red.
  canvas.stroke();  // the path survives the fill
  EXPECT_TRUE(pixelIs(image, 30, 30, kRed));
  EXPECT_TRUE(pixelIs(image, 10, 30, kBlue));
  EXPECT_TRUE(pixelIs(image, 30, 49, kBlue));
  EXPECT_TRUE(empty(image, 5, 5));
  EXPECT_EQ(std::get<Color>(canvas.fillStyle()), kRed);
  EXPECT_EQ(std::get<Color>(canvas.strokeStyle()), kBlue);
}

// Strokes an L-shaped line (10,20)→(40,20)→(40,50) with the canvas's current stroke state.
void strokeCorner(Canvas& canvas) {
  // Without this, a path left by the caller would be stroked as well.
  canvas.beginPath();
  canvas.moveTo(10, 20);
  canvas.lineTo(40, 20);
  canvas.lineTo(40, 50);
  canvas.stroke();
}

TEST(CanvasState, RestoreBringsBackEverySavedField) {
  Image image(80, 80);
  Canvas canvas(image);
  canvas.setStrokeStyle("#0000ff");
  canvas.setFillStyle("#ff0000");
  canvas.setLineWidth(8);
  // Cap, join, dash and opacity are still at their defaults here, so the defaults are what must
  // come back.
  canvas.save();
  canvas.setFillStyle("#00ff00");
  canvas.setStrokeStyle("#ffffff");
  canvas.setLineWidth(2);
  canvas.setLineCap(LineCap::Square);
  canvas.setLineJoin(LineJoin::Round);
  canvas.setLineDash({3, 3});
  canvas.setGlobalAlpha(0.5);
  canvas.translate(7, 9);
  canvas.rotate(0.3);
  canvas.restore();

  EXPECT_EQ(std::get<Color>(canvas.fillStyle()), kRed);
  EXPECT_EQ(std::get<Color>(canvas.strokeStyle()), kBlue);
  EXPECT_EQ(canvas.lineWidth(), 8);
  EXPECT_EQ(canvas.globalAlpha(), 1);
  Matrix m = canvas.getTransform();
  EXPECT_EQ((std::array{m.a, m.b, m.c, m.d, m.e, m.f}), (std::array{1.0, 0.0, 0.0, 1.0, 0.0, 0.0}));

  strokeCorner(canvas);
  // Blue at full opacity all along y = 20: no dash, no leftover transform.
  for (int x = 11; x < 40; x += 2) EXPECT_TRUE(pixelIs(image, x, 20, kBlue));
  EXPECT_TRUE(empty(image, 7, 20)) << "butt cap ends at the start point";
  EXPECT_TRUE(covered(image, 43, 17)) << "miter join keeps the sharp corner";
}

TEST(CanvasState, StrokeStateTakesEffect) {
  struct Case {
    const char* name;
    void (*set)(Canvas&);
    int x, y;
    bool inked;
  };
  // The line is 8 px wide. A square cap adds 4 px and reaches x = 6. A round join ends 4 px from
  // (40, 20), while the middle of pixel (43, 17) is 4.3 away. Dashes of 4 from x = 10 leave 14..18
  // blank, and a single 4 repeats as 4 on, 4 off.
  const Case cases[] = {
      {"square cap reaches past the start", [](Canvas& c) { c.setLineCap(LineCap::Square); }, 7, 20, true},
      {"round join cuts the corner", [](Canvas& c) { c.setLineJoin(LineJoin::Round); }, 43, 17, false},
      {"dash leaves gaps", [](Canvas& c) { c.setLineDash({4, 4}); }, 16, 20, false},
      {"odd dash lists repeat", [](Canvas& c) { c.setLineDash({4}); }, 16, 20, false},
  };
  for (const Case& c : cases) {
    Image image(80, 80);
    Canvas canvas(image);
    canvas.setLineWidth(8);
    c.set(canvas);
    strokeCorner(canvas);
    EXPECT_EQ(image.pixel(c.x, c.y).a > 0.5, c.inked) << c.name;
  }
}

TEST(CanvasState, RestoreWithoutSaveChangesNothing) {
  Image image(10, 10);
  Canvas canvas(image);
  canvas.setLineWidth(3);
  canvas.restore();
  EXPECT_EQ(canvas.lineWidth(), 3);
}

TEST(CanvasState, InvalidValuesAreIgnored) {
  Image image(10, 10);
  Canvas canvas(image);
  canvas.setLineWidth(0);
  canvas.setLineWidth(-2);
  canvas.setGlobalAlpha(1.5);
  canvas.setGlobalAlpha(std::nan(""));
  EXPECT_EQ(canvas.lineWidth(), 1);
  EXPECT_EQ(canvas.globalAlpha(), 1);
}

// Cairo stops drawing for good once it meets some of these; the canvas must shrug them off.
TEST(CanvasState, BadInputsDrawNothingAndLeaveTheCanvasUsable) {
  struct Case {
    const char* name;
    void (*draw)(Canvas&);
  };
  const Case cases[] = {
      {"singular transform",
       [](Canvas& c) {
         // A zero scale has no inverse, so nothing can be mapped back from the image to the
         // drawing's coordinates.
         c.scale(0, 0);  // a sprite scaled from nothing
         c.fillRect(0, 0, 40, 40);
         c.arc(10, 10, 5, 0, 1);
         c.ellipse(10, 10, 5, 3, 0, 0, 6);
         c.fill();
         c.stroke();
       }},
      {"radial gradient with a negative radius",
       [](Canvas& c) {
         c.setFillStyle(Gradient::radial(0, 0, -1, 0, 0, 10).addStop(0, "#ff0000"));
         c.fillRect(0, 0, 40, 40);
       }},
      {"non-finite numbers",
       [](Canvas& c) {
         double nan = std::nan("");
         c.translate(nan, 1);
         c.moveTo(nan, 0);
         c.lineTo(10, std::numeric_limits<double>::infinity());
         c.arc(10, 10, nan, 0, 1);
         c.fill();
         c.fillRect(nan, 0, 40, 40);
       }},
      {"negative radii", [](Canvas& c) {
         c.arc(20, 20, -5, 0, 6);
         c.ellipse(20, 20, -5, 5, 0, 0, 6);
         c.fill();
       }},
  };
  for (const Case& c : cases) {
    Image image(40, 40);
    Canvas canvas(image);
    canvas.setFillStyle("#ff0000");
    // The red style is set before the save, so the restore brings it back even after the case that
    // sets a gradient, and it undoes what a case did to the transform.
    canvas.save();
    c.draw(canvas);
    EXPECT_TRUE(empty(image, 20, 20)) << c.name;
    canvas.restore();
    canvas.beginPath();
    canvas.fillRect(10, 10, 10, 10);
    EXPECT_TRUE(pixelIs(image, 15, 15, kRed)) << c.name;
  }
}

// Saves nest as deep as drawing code goes, past what the canvas keeps in itself, and each restore
// brings back the state of its own save.
TEST(CanvasState, DeepSavesRestoreInOrder) {
  Image image(40, 40);
  Canvas canvas(image);
  constexpr int kDepth = 30;
  for (int i = 0; i < kDepth; ++i) {
    canvas.setLineWidth(i + 1);
    canvas.setGlobalAlpha(1.0 / (i + 1));
    canvas.setLineDash({static_cast<double>(i + 1)});
    canvas.translate(1, 0);
    // Saved after the changes, so save i holds width i + 1, opacity 1 / (i + 1) and a shift of i +
    // 1, since the translations add up. The width 99 set afterwards is gone at the first restore,
    // which gives 30.
    canvas.save();
  }
  canvas.setLineWidth(99);
  for (int i = kDepth - 1; i >= 0; --i) {
    canvas.restore();
    EXPECT_EQ(canvas.lineWidth(), i + 1) << "depth " << i;
    EXPECT_DOUBLE_EQ(canvas.globalAlpha(), 1.0 / (i + 1)) << "depth " << i;
    EXPECT_EQ(canvas.getTransform().e, i + 1) << "depth " << i;
  }
  canvas.restore();  // one more than was saved: nothing to bring back
  EXPECT_EQ(canvas.lineWidth(), 1);
}

TEST(CanvasState, AllZeroDashIsASolidLine) {
  Image image(40, 40);
  Canvas canvas(image);
  canvas.setLineWidth(4);
  // Cairo treats a dash list of zeros as an error, so the canvas must not hand it on; a gap would
  // show in the row of pixels sampled below.
  canvas.setLineDash({0, 0});
  canvas.moveTo(0, 20);
  canvas.lineTo(40, 20);
  canvas.stroke();
  for (int x = 1; x < 40; x += 3) EXPECT_TRUE(covered(image, x, 20));
}

TEST(CanvasState, TransformsCompose) {
  Image image(100, 100);
  Canvas canvas(image);
  canvas.translate(50, 50);
  canvas.rotate(std::numbers::pi / 2);  // x now points down
  // The call made last applies first: a point is scaled, then turned, then moved. The size across
  // stays 4, so the block covers x 48..52 and y 70..80.
  canvas.scale(2, 1);
  canvas.setFillStyle("#00ff00");
  canvas.fillRect(10, -2, 5, 4);  // x 10..15 ×2 = 20..30 down from the centre
  EXPECT_TRUE(pixelIs(image, 50, 75, kGreen));
  // This is where the block would lie without the turn.
  EXPECT_TRUE(empty(image, 75, 50));
  canvas.resetTransform();
  canvas.fillRect(0, 0, 4, 4);
  EXPECT_TRUE(pixelIs(image, 2, 2, kGreen));
}

}  // namespace
}  // namespace sproutle::host
