/*
 * Paints small box trees into images in memory and reads pixels back to check fills, borders,
 * shadows, gradients, clipping and text. Most tests use one helper that lays the tree out and then
 * paints it on a transparent image, with padding around the box where something is expected
 * outside it. Two tests set up their own canvas: one compares fills byte by byte with a directly
 * filled outline, the other writes a larger sample panel to a PNG file. Probe points depend on the
 * padding and sizes in each tree, so changing one means working out the other again.
 */
#include "kit/paint.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "kit/layout.h"
#include "kit/paint_look.h"
#include "kit/shape.h"

namespace sproutle::kit {
namespace {

// Draws `root` laid out in w × h at scale 1 on a transparent image.
host::Image render(Box& root, int w, int h) {
  // Layout has to run first, since painting uses the frames it writes into the tree; that is why
  // root is not const.
  layout(root, w, h);
  host::Image image(w, h);
  host::Canvas canvas(image);
  paint(root, canvas);
  return image;
}

// Channels run from 0 to 1, so the default tolerance is about five steps of 255. Colour is
// compared apart from alpha: half-clear red must read as r near 1 and a near 0.5, not as r 0.5.
void expectColor(const host::Image& image, int x, int y, const char* hex, double tolerance = 0.02) {
  const Color want = rgba(hex);
  const Color got = image.pixel(x, y);
  SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y) + " want " + hex);
  EXPECT_NEAR(got.r, want.r, tolerance);
  EXPECT_NEAR(got.g, want.g, tolerance);
  EXPECT_NEAR(got.b, want.b, tolerance);
  EXPECT_NEAR(got.a, want.a, tolerance);
}

// The box covers 10 to 110 across and 10 to 70 down, with the border in its outer 4 pixels. The
// corner's circle is centred on (30, 30), and (12, 12) lies about 25 from it, beyond the radius of
// 20.
TEST(Paint, BorderFillAndRoundedCorner) {
  Box root = column({Box().size(100, 60).fill("#0000ff").border(4, "#ff0000").radius(20)}).padding(10);
  host::Image image = render(root, 120, 80);
  expectColor(image, 60, 40, "#0000ff");   // inside
  expectColor(image, 60, 11, "#ff0000");   // top border
  expectColor(image, 11, 40, "#ff0000");   // left border
  EXPECT_LT(image.pixel(12, 12).a, 0.05);  // the rounded corner leaves the square's corner empty
  EXPECT_LT(image.pixel(5, 40).a, 0.01);   // outside
}

// The edges go top, right, bottom, left, so the zero is the bottom. Row 68 is within the last 3
// pixels of the box and would be green if that side were drawn.
TEST(Paint, BorderOnlyOnChosenSides) {
  Box root = column({Box().size(100, 60).fill("#0000ff").border(Edges{3, 3, 0, 3}, rgba("#00ff00"))}).padding(10);
  host::Image image = render(root, 120, 80);
  expectColor(image, 60, 11, "#00ff00");
  expectColor(image, 60, 68, "#0000ff");  // no border at the bottom
}

TEST(Paint, DifferentColourPerSide) {
  Box root = column({Box().size(100, 60).fill("#000000").border(4, Color{}).borderColors(
                        rgba("#ff0000"), rgba("#00ff00"), rgba("#0000ff"), rgba("#ffff00"))})
                 .padding(10);
  host::Image image = render(root, 120, 80);
  // The probes go round in the order of the arguments: top, right, bottom, left. The right border
  // covers x 106 to 110 and the bottom one y 66 to 70.
  expectColor(image, 60, 11, "#ff0000");
  expectColor(image, 108, 40, "#00ff00");
  expectColor(image, 60, 68, "#0000ff");
  expectColor(image, 11, 40, "#ffff00");
}

TEST(Paint, SolidShadowBelowAndHighlightAtTheTop) {
  Box root = column({Box().size(100, 40).fill("#202020").solidShadow(0, 4, "#ff0000").highlight(2, "#ffffff")})
                 .padding(10);
  // The box covers y 10 to 50, so the shadow shifted by 4 shows from 50 to 54, and the highlight
  // covers 10 to 12.
  host::Image image = render(root, 120, 70);
  expectColor(image, 60, 52, "#ff0000");  // the 4 px below the box
  expectColor(image, 60, 11, "#ffffff");  // the top band
  expectColor(image, 60, 14, "#202020");  // below the band
}

TEST(Paint, SoftShadowFadesOut) {
  Box root = column({Box().size(60, 60).fill("#ffffff").softShadow(0, 0, 16, 0, "#000000")}).padding(40);
  host::Image image = render(root, 140, 140);
  // The box's top edge is at y 40, so this point is 2 pixels outside it. A blurred edge is partly
  // clear there, hence a range with both a lower and an upper bound.
  const double near = image.pixel(70, 42 - 4).a;   // just above the box
  const double far = image.pixel(70, 40 - 20).a;   // farther away
  EXPECT_GT(near, 0.2);
  EXPECT_LT(near, 0.8);
  EXPECT_LT(far, near);
  EXPECT_LT(image.pixel(2, 2).a, 0.02);
}

TEST(Paint, NegativeSpreadShrinksTheShadow) {
  // Cast 20 px down, 6 px smaller on every side: it shows below the box, narrower than it.
  Box root = column({Box().size(60, 30).softShadow(0, 20, 4, -6, "#000000")}).padding(20);
  // The box covers x 20 to 80 and y 20 to 50. Moved and shrunk, the shadow covers x 26 to 74 and y
  // 46 to 64, so x 21 is 5 pixels to its left while (50, 60) is well within it.
  host::Image image = render(root, 100, 90);
  EXPECT_LT(image.pixel(21, 60).a, 0.1);
  EXPECT_GT(image.pixel(50, 60).a, 0.8);
}

TEST(Paint, SoftShadowOfRoundCornersFollowsThem) {
  // Corners much rounder than the blur: the shadow keeps away from the square's corner.
  Box root = column({Box().size(100, 60).radius(30).fill("#ffffff").softShadow(0, 0, 6, 0, "#000000")}).padding(20);
  host::Image image = render(root, 140, 100);
  // The corner's circle is centred on (50, 50) with radius 30, and this point is about 39 away,
  // farther out than the blur of 6 reaches. A shadow with square corners would cover it.
  EXPECT_LT(image.pixel(22, 22).a, 0.1);
  EXPECT_GT(image.pixel(70, 19).a, 0.2);  // beside the straight top edge
}

// The fill is half clear, so a black shadow painted beneath it would show through, darkening the
// red and raising alpha from about 0.5 towards 1.
TEST(Paint, SoftShadowLeavesTheBoxItselfAlone) {
  Box root = column({Box().size(60, 60).fill("#ff000080").softShadow(0, 0, 10, 0, "#000000")}).padding(30);
  host::Image image = render(root, 120, 120);
  expectColor(image, 60, 60, "#ff000080", 0.03);
}

TEST(Paint, SoftShadowOfARoundSeeThroughBoxNeverShowsInsideIt) {
  // A toast's look: rounded, 92% opaque, a shrunk shadow cast downwards. Every point inside the box
  // shows the fill alone, near the edges as in the middle.
  Box root = column({Box().size(200, 60).radius(14).fill("#141a2beb").softShadow(0, 10, 30, -10, "#000000b3")})
                 .padding(40);
  host::Image image = render(root, 280, 160);
  // The box covers x 40 to 240 and y 40 to 100. Several points lie 2 to 5 pixels from an edge,
  // where a shadow cut out along a slightly wrong outline would first leak in.
  for (const auto& [x, y] : {std::pair{140, 70}, {140, 95}, {140, 98}, {60, 80}, {45, 80}, {235, 90}, {120, 55}}) {
    expectColor(image, x, y, "#141a2beb", 0.01);
  }
  // The shrunk shadow covers y 60 to 100 and so ends level with the box; what shows at 108 is its
  // blur alone.
  EXPECT_GT(image.pixel(140, 108).a, 0.1);  // below the box the shadow still shows
}

TEST(Paint, VerticalGradientRunsTopToBottom) {
  Box root = column({Box().size(20, 100).fill(verticalGradient("#ff0000", "#0000ff"))});
  host::Image image = render(root, 20, 100);
  // Row 2 of 100 is already some 2.5% along the gradient, so the end colours are tested with a
  // margin instead of exactly.
  EXPECT_GT(image.pixel(10, 2).r, 0.9);
  EXPECT_GT(image.pixel(10, 97).b, 0.9);
}

TEST(Paint, CapsuleRoundsToHalfTheHeight) {
  Box root = column({Box().size(100, 20).fill("#ffffff").capsule()});
  host::Image image = render(root, 100, 20);
  // The end's circle has its centre at (10, 10) and radius 10; this pixel is about 12 from it and
  // stays empty.
  EXPECT_LT(image.pixel(1, 1).a, 0.05);
  EXPECT_GT(image.pixel(10, 10).a, 0.95);
}

// The fill is opaque white on a clear image, so the pixel's alpha is the opacity applied to the
// disabled box.
TEST(Paint, DisabledButtonAtReducedOpacity) {
  Box root = column({Box().size(40, 40).fill("#ffffff").onPress("go").enabled(false)});
  host::Image image = render(root, 40, 40);
  EXPECT_NEAR(image.pixel(20, 20).a, 0.45, 0.02);
}

TEST(Paint, ClipCutsChildrenAtTheBorder) {
  // A child of 200 × 200 sits in a box of 50 × 50 covering 10 to 60. With radius 25 the clip is a
  // full circle, so (35, 35) is its middle, while (70, 35) falls within the child but outside the
  // clip.
  Box root = column({column({Box().size(200, 200).fill("#ff0000")}).size(50, 50).clip().radius(25)}).padding(10);
  host::Image image = render(root, 100, 100);
  expectColor(image, 35, 35, "#ff0000");
  EXPECT_LT(image.pixel(70, 35).a, 0.01);
  EXPECT_LT(image.pixel(12, 12).a, 0.05);  // the round corner cuts too
}

TEST(Paint, TextDrawsItsGlyphsInItsColour) {
  TextStyle style;
  style.size = 30;
  style.color = rgba("#00ff00");
  Box root = column({text("HH", style)});
  host::Image image = render(root, 100, 50);
  // Where the glyphs fall depends on the font, so the test counts nearly solid green pixels
  // instead of probing fixed points. The strict limits leave out the blended pixels along glyph
  // edges.
  int green = 0;
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 100; ++x) {
      const Color c = image.pixel(x, y);
      if (c.a > 0.9 && c.g > 0.9 && c.r < 0.1) ++green;
    }
  }
  EXPECT_GT(green, 50);
}

// A fill, plain or gradient, comes out exactly as its outline filled in one go would, wherever it
// lies on the pixels and whatever its corners and colours.
TEST(Paint, FillSameAsItsOutlineFilled) {
  // Whole and fractional positions are mixed with scales of 1, 1.5 and 2, so edges fall both on
  // and between pixels. Radii run from 0 to 10.15 on a height of 20.3, where the ends are full
  // half circles.
  struct Case {
    double x, y, w, h, radius, scale;
    const char* colour;
  };
  const Case cases[] = {{10, 10, 200, 120, 16, 2, "#33669980"}, {10.5, 7.25, 180, 90.5, 12, 2, "#ffffff1a"},
                        {4, 6, 150, 100, 0, 1, "#20408033"},     {3.5, 2.5, 160, 110, 40, 2, "#ff000040"},
                        {8, 8, 120, 100, 8, 2, "#2f3a57"},       {15.3, 40.7, 119.37, 195.2, 16, 2, "#ffffff0f"},
                        {7.6, 3.2, 90.55, 60.1, 10, 1, "#2f3a57"}, {2.25, 2.75, 60.4, 20.3, 10.15, 1.5, "#00000066"}};
  for (const Case& c : cases) {
    const Fill fills[] = {rgba(c.colour), verticalGradient(c.colour, "#f4f7ff"),
                          horizontalGradient("#2f3a57", c.colour)};
    for (const Fill& fill : fills) {
      SCOPED_TRACE(std::string(c.colour) + " at " + std::to_string(c.x) + "," + std::to_string(c.y) + ", fill " +
                   std::to_string(fill.index()));
      // The image reaches 10 units past the box on the right and below, so paint spilling outside
      // the outline is compared too.
      const int w = static_cast<int>(std::ceil((c.x + c.w + 10) * c.scale));
      const int h = static_cast<int>(std::ceil((c.y + c.h + 10) * c.scale));
      Box box = Box().size(c.w, c.h).radius(c.radius).fill(fill);
      layout(box, c.w, c.h);
      // The box is moved by hand after layout, which would otherwise set the frame again. Painting
      // takes its position from the frame.
      box.frame.x = c.x;
      box.frame.y = c.y;
      // Half the image is green and half stays clear, so blending is compared over both. The
      // rectangle is given in pixels and must be filled before scaling; the scale then stays on
      // the canvas for whatever is drawn next.
      auto backdrop = [&](host::Canvas& canvas) {
        canvas.setFillStyle(host::Paint{rgba("#80c040")});
        canvas.fillRect(0, 0, w / 2.0, h);
        canvas.scale(c.scale, c.scale);
      };
      host::Image painted(w, h);
      host::Canvas onPainted(painted);
      backdrop(onPainted);
      paint(box, onPainted);

      host::Image expected(w, h);
      host::Canvas onExpected(expected);
      backdrop(onExpected);
      const Rect rect{c.x, c.y, c.w, c.h};
      // The paint is made for the same rect as the box, so a gradient begins and ends at the same
      // places in both pictures.
      onExpected.setFillStyle(*paintOf(fill, rect));
      onExpected.beginPath();
      addShapePath(onExpected, Shape{rect, Corners::all(c.radius)});
      onExpected.fill();

      // A plain colour gives the very same pixels; a gradient worked out along another span of
      // pixels may round a channel one step the other way, and no further.
      const int allowed = std::holds_alternative<Color>(fill) ? 0 : 1;
      int largest = 0;
      for (int y = 0; y < h; ++y) {
        // Each pixel is four bytes, and every channel is compared. Rows are stepped by each
        // image's own stride, which need not equal w * 4.
        for (int x = 0; x < w * 4; ++x) {
          largest = std::max(largest, std::abs(painted.data()[y * painted.stride() + x] -
                                               expected.data()[y * expected.stride() + x]));
        }
      }
      // Checked once per fill after the whole scan, so a mismatch gives one report with the
      // largest difference rather than one for each byte.
      EXPECT_LE(largest, allowed);
    }
  }
}

// Puts many features together in one picture. No pixel is compared here: the test passes when the
// tree lays out and paints without trouble and the file is written.
TEST(Paint, SamplePanelPng) {
  TextStyle title{.size = 18, .weight = 700, .color = rgba("#f4f7ff")};
  TextStyle muted{.size = 13, .color = rgba("#aab6d0")};
  TextStyle label{.size = 17, .weight = 700, .color = rgba("#f4f7ff")};
  // Enabled and disabled buttons share this one recipe, so they differ only in caption and
  // opacity. The label style is captured by reference, which is fine while the lambda is used only
  // within this test.
  auto button = [&](std::string caption, bool enabled) {
    return row({text(std::move(caption), label)})
        .justify(Justify::Center)
        .align(Align::Center)
        .padding(10, 18)
        .minHeight(48)
        .fill(verticalGradient("#2f3a57", "#232c42"))
        .border(2, "#0b0f1a")
        .radius(16)
        .solidShadow(0, 4, "#0b0f1a")
        .highlight(2, "#ffffff14")
        .onPress("go")
        .enabled(enabled);
  };
  // The outer column pushes the panel to the bottom centre. Its full width is capped at 520,
  // leaving (560 - 520) / 2 = 20 on each side. The lower edge has no border and no rounding
  // because it meets the end of the image. In the small switch the knob is placed absolutely: 23 +
  // 20 leaves 3 of the 46 at the right, matching the 3 above and below it.
  Box panel =
      column({column({row({text("Shop", title), spacer(),
                           text("×", TextStyle{.size = 22}).size(38, 38).border(1.5, "#33405e").radius(10)})
                          .align(Align::Center)
                          .gap(8),
                      text("Plain text stays plain: <b>&amp; & \"quotes\"", muted),
                      richText({{"Bold:", true}, {" a rich line\nwith a break and a long tail that wraps around", false}},
                               TextStyle{.size = 14.5, .color = rgba("#aab6d0"), .lineHeight = 1.35}),
                      row({button("Buy", true).grow(1), button("Maxed", false).grow(1)}).gap(10),
                      row({text("CAPS", TextStyle{.size = 15, .weight = 700, .color = rgba("#7ee0a8"),
                                                  .letterSpacing = 0.28, .capitals = true}),
                           Box().size(46, 26).capsule().fill("#3ccf86").with(
                               {Box().size(20, 20).capsule().fill("#ffffff").top(3).left(23)})})
                          .justify(Justify::SpaceBetween)
                          .align(Align::Center)})
                  .widthPercent(100)
                  .maxWidth(520)
                  .padding(12, 12, 14, 12)
                  .gap(10)
                  .fill(verticalGradient("#232c42", "#1c2335"))
                  .border(Edges{2, 2, 0, 2}, rgba("#33405e"))
                  .radii(22, 22, 0, 0)
                  .softShadow(0, -18, 40, -16, "#000000cc")})
          .justify(Justify::End)
          .align(Align::Center)
          .fill("#131824");
  layout(panel, 560, 500);
  // The image is twice the layout size in both directions and must match the canvas scale below; a
  // smaller image would cut the picture off.
  host::Image image(1120, 1000);
  host::Canvas canvas(image);
  canvas.scale(2, 2);
  paint(panel, canvas);
  // Made first so that the write has a folder to go to; a folder that already exists is left as it
  // is.
  std::filesystem::create_directories(sproutle::test_paths::outDir());
  EXPECT_TRUE(image.writePng(sproutle::test_paths::outDir() + "/kit_sample_panel.png"));
}

}  // namespace
}  // namespace sproutle::kit
