/*
 * Lays out text with TextLayout or draws it through Canvas, then judges the outcome by measured
 * sizes and by the pixels that end up in an Image. Exact glyph shapes are not compared: inkBox
 * finds where the ink lies, inkOf sums how much there is, and the expectations leave a margin for
 * side bearings and soft edges. Styles come from styleOf, so a test sets just the fields it is
 * about. The last test writes sample pictures at two scales.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "canvas/canvas_probe.h"
#include "host/text.h"

namespace sproutle::host {
namespace {

using namespace probe;

TextStyle styleOf(int weight, double size = 20) {
  TextStyle style;
  style.weight = weight;
  style.size = size;
  return style;
}

// The columns and rows that hold ink, as [left, right] × [top, bottom]; all -1 on a blank image.
struct InkBox {
  // The value -1 marks a side not found yet, which is why inkBox tests for a negative value before
  // comparing.
  int left = -1, right = -1, top = -1, bottom = -1;
};

InkBox inkBox(const Image& image) {
  InkBox box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Faint edge pixels are not counted as ink, otherwise antialiasing would push the box
      // outwards.
      if (image.pixel(x, y).a < 0.3) continue;
      if (box.left < 0 || x < box.left) box.left = x;
      if (x > box.right) box.right = x;
      // Rows are visited from top to bottom, so the first row with ink is the top and the latest
      // one seen is the bottom.
      if (box.top < 0) box.top = y;
      box.bottom = y;
    }
  }
  return box;
}

// The total opacity of a layout drawn in black: heavier faces leave more ink.
double inkOf(const TextLayout& layout) {
  // The layout is drawn at 2, 2, and the 4 extra pixels leave room on the far sides even after the
  // cast drops a fraction: a width of 100.7 gives 104 columns, and the text ends at 102.7.
  Image image(static_cast<int>(layout.size().width) + 4, static_cast<int>(layout.size().height) + 4);
  Canvas canvas(image);
  layout.fill(canvas, 2, 2, Color{0, 0, 0, 1});
  double ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += image.pixel(x, y).a;
  return ink;
}

TEST(Text, EmbeddedFacesAreFoundByFamilyAndWeight) {
  EXPECT_TRUE(registerEmbeddedFonts());
  for (int weight : {600, 700}) {
    EXPECT_EQ(TextLayout("Plant. Water. Harvest.", styleOf(weight)).resolvedFamily(), "Fredoka")
        << "weight " << weight;
  }
  TextLayout regular("Harvest all", styleOf(600, 40));
  TextLayout bold("Harvest all", styleOf(700, 40));
  EXPECT_GT(bold.size().width, regular.size().width);
  // Width alone could come from looser spacing, so the ink is compared too and must grow by more
  // than 8 percent.
  EXPECT_GT(inkOf(bold), 1.08 * inkOf(regular)) << "the 700 face has heavier strokes";
}

TEST(Text, UnknownFamilyFallsBackToTheSystemSans) {
  TextStyle style = styleOf(600);
  style.family = "No Such Family Anywhere";
  TextLayout layout("fallback", style);
  // The name of the fallback depends on the machine, so it must only be non-empty and differ from
  // the one asked for.
  EXPECT_NE(layout.resolvedFamily(), "");
  EXPECT_NE(layout.resolvedFamily(), "No Such Family Anywhere");
  EXPECT_GT(layout.size().width, 20);
}

TEST(Text, MarkupIsShownLiterally) {
  TextLayout layout("<b>&amp;", styleOf(600));
  EXPECT_EQ(layout.text(), "<b>&amp;");
  // Were the text read as markup, the tag would vanish and the entity would shrink to one
  // character. The two pieces are measured apart and added up to get the width of the literal
  // text.
  double literal = TextLayout("<b>", styleOf(600)).size().width + TextLayout("&amp;", styleOf(600)).size().width;
  EXPECT_NEAR(layout.size().width, literal, 1.5);
  // This fails if the layout shows just a single bold ampersand, the result of reading the text as
  // markup.
  EXPECT_GT(layout.size().width, 2 * TextLayout("&", styleOf(700)).size().width);
}

TEST(Text, RichRunsJoinAndBreakLines) {
  TextLayout plain({TextRun{"Level "}, TextRun{"12"}}, styleOf(600));
  TextLayout rich({TextRun{"Level "}, TextRun{"12", true}}, styleOf(600));
  EXPECT_EQ(rich.text(), "Level 12");
  // Both layouts hold the same characters and differ only in the flag of the second run, so the
  // extra ink must come from that run.
  EXPECT_GT(inkOf(rich), inkOf(plain) + 5);
  EXPECT_EQ(rich.lineCount(), 1);

  TextLayout broken({TextRun{"Welcome back!\nYou were away "}, TextRun{"2h 5m", true}}, styleOf(600));
  EXPECT_EQ(broken.lineCount(), 2);
  // Two lines should be about twice as high as one; 1.8 leaves some slack.
  EXPECT_GT(broken.size().height, 1.8 * rich.size().height);
}

TEST(Text, WrapsAtTheMaximumWidth) {
  const std::string sentence = "The garden keeps growing while the game is closed, for up to eight hours.";
  TextStyle wide = styleOf(600, 16);
  wide.maxWidth = 2000;
  TextStyle narrow = wide;
  narrow.maxWidth = 120;
  TextLayout oneLine(sentence, wide);
  TextLayout wrapped(sentence, narrow);
  EXPECT_EQ(oneLine.lineCount(), 1);
  EXPECT_GE(wrapped.lineCount(), 4);
  EXPECT_LE(wrapped.size().width, 120);
  // A style that leaves maxWidth alone must not wrap at all.
  TextLayout unbounded(sentence, styleOf(600, 16));
  EXPECT_EQ(unbounded.lineCount(), 1);
}

TEST(Text, LetterSpacingAndLineHeight) {
  TextStyle spaced = styleOf(600);
  spaced.letterSpacing = 4;
  double plain = TextLayout("SEEDS", styleOf(600)).size().width;
  // Five letters with 4 pixels each add 20. The tolerance also admits 16, the sum when no gap
  // follows the last letter.
  EXPECT_NEAR(TextLayout("SEEDS", spaced).size().width, plain + 5 * 4, 4.5);

  TextStyle tall = styleOf(600);
  tall.lineHeight = 30;
  // lineHeight replaces the natural height of a line: 3 lines of 30 pixels make 90.
  EXPECT_NEAR(TextLayout("one\ntwo\nthree", tall).size().height, 90, 1);
}

TEST(Text, SizeIsInPixels) {
  TextLayout small("Hg", styleOf(600, 10));
  TextLayout large("Hg", styleOf(600, 40));
  EXPECT_NEAR(large.size().width / small.size().width, 4, 0.2);
  EXPECT_GT(large.size().baseline, 30);
  EXPECT_LT(large.size().baseline, large.size().height);
}

TEST(Text, DamagedUtf8IsDrawnNotRejected) {
  // The bytes 0xff and 0xfe never occur in valid UTF-8, yet the words around them must still take
  // up width.
  TextLayout layout(std::string("ok \xff\xfe ok"), styleOf(600));
  EXPECT_GT(layout.size().width, 20);
}

TEST(Text, FillLandsAtTheTopLeftUnderTheTransform) {
  Image image(200, 80);
  Canvas canvas(image);
  // The order matters: translating before scaling maps a local x to 10 + 2x, so the offset itself
  // is not doubled.
  canvas.translate(10, 10);
  canvas.scale(2, 2);
  TextLayout layout("Hi", styleOf(600, 20));
  layout.fill(canvas, 0, 0, Color{1, 0, 0, 1});
  InkBox box = inkBox(image);
  // A blank image would leave -1 here and make the checks below meaningless, so the test stops.
  ASSERT_GE(box.left, 0);
  EXPECT_NEAR(box.left, 10 + 2 * 2, 4);  // a little side bearing inside the logical box
  EXPECT_GE(box.top, 10);
  EXPECT_LE(box.right, 10 + 2 * layout.size().width + 1);
  EXPECT_NEAR(box.right - box.left, 2 * (layout.size().width), 10);
  // One column in from the left edge at mid height lies within the stem of the H, where the fill
  // colour should be strong.
  EXPECT_TRUE(near(image.pixel((box.left + 1), (box.top + box.bottom) / 2), kRed, 0.3));
}

TEST(Text, CanvasTextAlignsOnItsAnchor) {
  struct Case {
    TextAlign align;
    TextBaseline baseline;
  };
  for (Case c : {Case{TextAlign::Left, TextBaseline::Top}, Case{TextAlign::Center, TextBaseline::Middle},
                 Case{TextAlign::Right, TextBaseline::Alphabetic}, Case{TextAlign::Center, TextBaseline::Bottom}}) {
    Image image(200, 100);
    Canvas canvas(image);
    canvas.setFont(Font{24, 700});
    canvas.setTextAlign(c.align);
    canvas.setTextBaseline(c.baseline);
    double width = canvas.measureText("Harvest");
    canvas.fillText("Harvest", 100, 50);
    InkBox box = inkBox(image);
    // The anchor is x = 100. With a measured width of 80, centred text would start at 60 and
    // right-aligned text at 20.
    double expectedLeft = c.align == TextAlign::Left ? 100 : c.align == TextAlign::Center ? 100 - width / 2 : 100 - width;
    EXPECT_NEAR(box.left, expectedLeft, 3) << static_cast<int>(c.align);
    // The anchor y is 50: Top puts the ink just below it, Middle around it, Alphabetic rests the
    // letters on it, and Bottom keeps them above it with room for descenders.
    switch (c.baseline) {
      case TextBaseline::Top: EXPECT_GE(box.top, 50); EXPECT_LE(box.top, 60); break;
      case TextBaseline::Middle: EXPECT_NEAR((box.top + box.bottom) / 2.0, 50, 4); break;
      case TextBaseline::Alphabetic: EXPECT_NEAR(box.bottom, 50, 1.5); break;  // "Harvest" has no descender
      case TextBaseline::Bottom: EXPECT_LT(box.bottom, 50); EXPECT_GT(box.bottom, 40); break;
    }
  }
}

TEST(Text, TextHonoursGlobalAlphaAndStrokeWidens) {
  Image image(200, 60);
  Canvas canvas(image);
  canvas.setGlobalAlpha(0.5);
  canvas.setFont(Font{30, 700});
  canvas.setTextBaseline(TextBaseline::Top);
  canvas.setFillStyle("#ffffff");
  canvas.fillText("Oo", 10, 10);
  double strongest = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) strongest = std::max(strongest, image.pixel(x, y).a);
  // A pixel wholly inside a stroke of white text has opacity 1 times the global alpha of 0.5, so
  // the strongest one shows the alpha without edge effects.
  EXPECT_NEAR(strongest, 0.5, 0.02);

  Image filled(200, 60), stroked(200, 60);
  Canvas fillCanvas(filled), strokeCanvas(stroked);
  for (Canvas* c : {&fillCanvas, &strokeCanvas}) {
    c->setFont(Font{30, 700});
    c->setTextBaseline(TextBaseline::Top);
    c->setLineWidth(6);
  }
  fillCanvas.fillText("Oo", 10, 10);
  strokeCanvas.strokeText("Oo", 10, 10);
  InkBox inner = inkBox(filled), outer = inkBox(stroked);
  // A stroke is centred on the outline, so a line width of 6 reaches 3 pixels beyond the filled
  // shape on each side.
  EXPECT_NEAR(outer.left, inner.left - 3, 1.5);
  EXPECT_NEAR(outer.right, inner.right + 3, 1.5);
}

void drawSamples(Canvas& canvas) {
  canvas.setFillStyle("#131824");
  canvas.fillRect(0, 0, 560, 300);
  canvas.setFont(Font{36, 700});
  canvas.setLineWidth(6);
  canvas.setStrokeStyle("#2a1f2e");
  canvas.setFillStyle("#ffe48a");
  canvas.setTextAlign(TextAlign::Center);
  canvas.setTextBaseline(TextBaseline::Top);
  // The outline goes first, so that the fill covers its inner half and the letters keep their full
  // weight.
  canvas.strokeText("sproutle", 280, 12);
  canvas.fillText("sproutle", 280, 12);
  canvas.setFont(Font{18, 600});
  canvas.setFillStyle("#ffffff");
  canvas.fillText("Plant. Water. Harvest. Relax.  <b>&amp;", 280, 64);
  TextStyle style = styleOf(600, 16);
  style.maxWidth = 240;
  style.lineHeight = 22;
  style.align = TextAlign::Center;
  TextLayout wrapped({TextRun{"Welcome back! "}, TextRun{"Fairies harvested 12 plants", true},
                      TextRun{" while you were away for 3h 20m.\nCollect your gift."}},
                     style);
  wrapped.fill(canvas, 20, 110, Color{0.8, 0.95, 0.8, 1});
  TextStyle spaced = styleOf(700, 14);
  spaced.letterSpacing = 3;
  TextLayout label("SEASON TRACK", spaced);
  canvas.save();
  canvas.translate(400, 200);
  canvas.rotate(-0.2);
  canvas.setGlobalAlpha(0.6);
  // Starting half a width to the left puts the middle of the label's top edge on the origin, which
  // is the point the rotation turns it about.
  label.fill(canvas, -label.size().width / 2, 0,
             Gradient::linear(-60, 0, 60, 0).addStop(0, "#ff8a8a").addStop(1, "#8ad0ff"));
  canvas.restore();
}

TEST(Text, SamplesPng) {
  for (int scale : {1, 2}) {
    Image image(560 * scale, 300 * scale);
    Canvas canvas(image);
    // Image and drawing grow by the same factor, so drawSamples can keep its coordinates for a 560
    // by 300 area at both scales.
    canvas.scale(scale, scale);
    drawSamples(canvas);
    // Only the writing is checked; how the samples look is left to the eye.
    EXPECT_TRUE(image.writePng(outPath("text_samples_" + std::to_string(scale) + "x.png")));
  }
}

}  // namespace
}  // namespace sproutle::host
