/*
 * Paints gradients, scaled images and translucent shapes onto small images and reads single pixels
 * back to check colour and placement. In the drawing tests a Canvas bound to a fresh Image draws,
 * then the probes compare pixels at points worked out from the geometry. A four-colour source
 * image makes a wrong part or a flipped axis visible. The last two tests look at Image itself,
 * including sizes that cannot hold pixels.
 */
#include <gtest/gtest.h>

#include "canvas/canvas_probe.h"
#include "host/canvas.h"

namespace sproutle::host {
namespace {

using namespace probe;

TEST(CanvasPaint, GradientLiesInTheUserSpaceOfTheFill) {
  Image image(100, 20);
  Canvas canvas(image);
  canvas.setFillStyle(Gradient::linear(0, 0, 20, 0).addStop(0, "#ff0000").addStop(1, "#0000ff"));
  canvas.translate(60, 0);  // moved after the style was set: the gradient still moves along
  canvas.fillRect(-60, 0, 100, 20);
  EXPECT_TRUE(pixelIs(image, 30, 10, kRed)) << "padded before the start";
  EXPECT_TRUE(pixelIs(image, 60, 10, kRed));
  EXPECT_TRUE(near(image.pixel(70, 10), Color{0.5, 0, 0.5, 1}, 0.06));
  EXPECT_TRUE(pixelIs(image, 81, 10, kBlue));
}

TEST(CanvasPaint, GradientScalesWithTheTransform) {
  Image image(100, 20);
  Canvas canvas(image);
  canvas.scale(4, 1);
  // Ten units at scale 4 are 40 pixels: the middle of pixel 20 is at 20.5 / 4 = 5.125 units, about
  // halfway, and pixel 41 is past the end.
  canvas.setFillStyle(Gradient::linear(0, 0, 10, 0).addStop(0, "#ff0000").addStop(1, "#0000ff"));
  canvas.fillRect(0, 0, 25, 20);
  EXPECT_TRUE(near(image.pixel(20, 10), Color{0.5, 0, 0.5, 1}, 0.06));
  EXPECT_TRUE(pixelIs(image, 41, 10, kBlue));
}

TEST(CanvasPaint, RadialGradientRunsFromTheInnerCircle) {
  Image image(100, 100);
  Canvas canvas(image);
  canvas.setFillStyle(Gradient::radial(50, 50, 10, 50, 50, 40).addStop(0, "#ffffff").addStop(1, "#00ff00"));
  canvas.fillRect(0, 0, 100, 100);
  EXPECT_TRUE(pixelIs(image, 50, 50, kWhite));
  // The middle of this pixel is about 25.5 from the centre: (25.5 - 10) / (40 - 10) = 0.52 of the
  // way from white to green.
  EXPECT_TRUE(near(image.pixel(75, 50), Color{0.5, 1, 0.5, 1}, 0.06));
  EXPECT_TRUE(pixelIs(image, 95, 50, kGreen));
}

// A 2×2 image: red, green on top; blue, white below.
Image quadrants() {
  Image image(2, 2);
  Canvas canvas(image);
  const char* colors[] = {"#ff0000", "#00ff00", "#0000ff", "#ffffff"};
  for (int i = 0; i < 4; ++i) {
    canvas.setFillStyle(colors[i]);
    // i % 2 is the column and i / 2 the row, so i = 2 paints the blue pixel at (0, 1).
    canvas.fillRect(i % 2, i / 2, 1, 1);
  }
  return image;
}

TEST(CanvasPaint, DrawImageScaled) {
  Image source = quadrants();
  Image image(100, 100);
  Canvas canvas(image);
  // Each source pixel becomes a 20×20 block. The colours are checked in the outer parts of these
  // blocks, where even a smoothing filter does not mix two of them.
  canvas.drawImage(source, 10, 10, 40, 40);
  EXPECT_TRUE(pixelIs(image, 14, 14, kRed));
  EXPECT_TRUE(pixelIs(image, 45, 14, kGreen));
  EXPECT_TRUE(pixelIs(image, 14, 45, kBlue));
  EXPECT_TRUE(pixelIs(image, 45, 45, kWhite));
  EXPECT_TRUE(pixelIs(image, 10, 10, kRed)) << "the edge is not faded";
  EXPECT_TRUE(empty(image, 8, 30));
  EXPECT_TRUE(empty(image, 51, 30));
  EXPECT_TRUE(empty(image, 30, 51));
}

TEST(CanvasPaint, DrawImagePartDoesNotBleedItsNeighbours) {
  Image source = quadrants();
  Image image(100, 100);
  Canvas canvas(image);
  canvas.drawImage(source, 1, 0, 1, 1, 60, 60, 20, 20);  // the green quadrant only
  // The corners are the telling points: a filter that read past the cut would mix in red at the
  // left edge and white at the bottom.
  for (auto [x, y] : {std::pair{60, 60}, {70, 70}, {79, 79}, {60, 79}}) {
    EXPECT_TRUE(pixelIs(image, x, y, kGreen));
  }
  EXPECT_TRUE(empty(image, 58, 70));
}

TEST(CanvasPaint, DrawImageSourceBeyondTheImageIsCutToIt) {
  Image source = quadrants();
  Image image(100, 100);
  Canvas canvas(image);
  // Source x from 1 to 3 of a 2-wide image: only its right column, at the left half of the target.
  canvas.drawImage(source, 1, 0, 2, 2, 0, 0, 80, 80);
  EXPECT_TRUE(pixelIs(image, 20, 20, kGreen));
  EXPECT_TRUE(pixelIs(image, 20, 60, kWhite));
  // The right half stays blank: the part that exists is not stretched over the whole target.
  EXPECT_TRUE(empty(image, 60, 20));
}

TEST(CanvasPaint, DrawImageAtItsOwnSizeFollowsTheTransform) {
  Image source = quadrants();
  Image image(20, 20);
  Canvas canvas(image);
  canvas.translate(10, 10);
  canvas.drawImage(source, 0, 0);
  EXPECT_TRUE(pixelIs(image, 10, 10, kRed));
  EXPECT_TRUE(pixelIs(image, 11, 11, kWhite));
  EXPECT_TRUE(empty(image, 12, 12));
}

TEST(CanvasPaint, GlobalAlphaAppliesToEveryKindOfDrawing) {
  Image source = quadrants();
  struct Case {
    const char* name;
    void (*draw)(Canvas&, const Image&);
    Color expected;
  };
  const Case cases[] = {
      {"colour fill", [](Canvas& c, const Image&) { c.setFillStyle("#ff0000"); c.fillRect(0, 0, 20, 20); },
       Color{1, 0, 0, 0.5}},
      {"translucent colour fill",
       [](Canvas& c, const Image&) { c.setFillStyle("rgba(255,0,0,0.5)"); c.fillRect(0, 0, 20, 20); },
       Color{1, 0, 0, 0.25}},
      {"gradient fill",
       [](Canvas& c, const Image&) {
         c.setFillStyle(Gradient::linear(0, 0, 20, 0).addStop(0, "#0000ff").addStop(1, "#0000ff"));
         c.fillRect(0, 0, 20, 20);
       },
       Color{0, 0, 1, 0.5}},
      {"stroke",
       [](Canvas& c, const Image&) {
         c.setLineWidth(10);
         c.setStrokeStyle("#00ff00");
         c.moveTo(0, 10);
         c.lineTo(20, 10);
         c.stroke();
       },
       Color{0, 1, 0, 0.5}},
      {"image", [](Canvas& c, const Image& s) { c.drawImage(s, 0, 0, 1, 1, 0, 0, 20, 20); },
       Color{1, 0, 0, 0.5}},
  };
  for (const Case& c : cases) {
    Image image(20, 20);
    Canvas canvas(image);
    // The opacity multiplies the one in the colour: 0.5 × 0.5 = 0.25 for the translucent fill.
    canvas.setGlobalAlpha(0.5);
    c.draw(canvas, source);
    EXPECT_TRUE(near(image.pixel(10, 10), c.expected, 0.02)) << c.name << ": " << describe(image.pixel(10, 10));
  }
}

TEST(Image, PixelsAndPng) {
  Image image(4, 3);
  EXPECT_TRUE(image.valid());
  EXPECT_EQ(image.width(), 4);
  EXPECT_EQ(image.height(), 3);
  EXPECT_EQ(image.pixel(1, 1), (Color{0, 0, 0, 0}));
  EXPECT_EQ(image.pixel(-1, 0), (Color{0, 0, 0, 0}));
  EXPECT_EQ(image.pixel(4, 0), (Color{0, 0, 0, 0}));
  {
    Canvas canvas(image);
    canvas.setFillStyle("rgba(255,128,0,0.5)");
    canvas.fillRect(0, 0, 4, 3);
  }
  // Reads give back the colour before it was multiplied by its opacity: a premultiplied green
  // would read 0.25 here.
  EXPECT_TRUE(near(image.pixel(2, 2), Color{1, 0.5, 0, 0.5}, 0.01)) << "unpremultiplied";
  EXPECT_TRUE(image.writePng(outPath("image_pixels.png")));
  EXPECT_FALSE(image.writePng("/nonexistent-folder/x.png"));
  image.clear();
  EXPECT_EQ(image.pixel(2, 2), (Color{0, 0, 0, 0}));
}

TEST(Image, UnusableSizesAndTargetsDoNotCrash) {
  Image none;
  EXPECT_FALSE(none.valid());
  EXPECT_EQ(none.pixel(0, 0).a, 0);
  EXPECT_FALSE(none.writePng(outPath("none.png")));
  // Drawing onto an image without pixels leaves nothing to look at; the test passes by getting
  // past these calls.
  Canvas canvas(none);
  canvas.fillRect(0, 0, 10, 10);
  canvas.fillText("hello", 0, 0);
  Image negative(-5, 3);
  EXPECT_EQ(negative.width(), 0);
  Image target(10, 10);
  Canvas onTarget(target);
  onTarget.drawImage(none, 0, 0, 5, 5);
  onTarget.drawImage(negative, 0, 0);
  EXPECT_TRUE(empty(target, 2, 2));
}

}  // namespace
}  // namespace sproutle::host
