#include "ui/maker_art.h"

#include <algorithm>
#include <cmath>

#include "host/text.h"

namespace sproutle::ui {
namespace {

// The mark in its own 36 × 17 units: a short stem rising from the bottom centre, a small leaf to
// the left and a larger one sweeping up to the right.
void drawMarkUnits(host::Canvas& c) {
  c.setLineCap(host::LineCap::Round);
  c.setLineWidth(2.2);
  c.setStrokeStyle("#3ccf86");
  c.beginPath();
  c.moveTo(17.5, 16.6);
  c.quadTo(18.6, 12.5, 17.6, 8.6);
  c.stroke();

  c.setFillStyle(host::Gradient::linear(0, 10, 17, 2).addStop(0, "#2fa866").addStop(1, "#7ee0a8"));
  c.beginPath();
  c.moveTo(17.4, 9.6);
  c.cubicTo(14.5, 4.0, 8.0, 1.6, 1.2, 3.4);
  c.cubicTo(4.4, 9.4, 11.2, 11.6, 17.4, 9.6);
  c.closePath();
  c.fill();

  c.setFillStyle(host::Gradient::linear(18, 10, 35, 0).addStop(0, "#2fa866").addStop(1, "#b8f5cf"));
  c.beginPath();
  c.moveTo(17.8, 9.2);
  c.cubicTo(20.0, 2.4, 27.6, -0.2, 35.0, 0.6);
  c.cubicTo(31.6, 7.2, 25.2, 10.8, 17.8, 9.2);
  c.closePath();
  c.fill();

  // Midribs, a shade darker, so the leaves read at 17 px.
  c.setLineWidth(0.9);
  c.setStrokeStyle("#1f7a4c");
  c.beginPath();
  c.moveTo(16.6, 9.0);
  c.quadTo(10.0, 5.0, 3.6, 3.9);
  c.moveTo(18.8, 8.6);
  c.quadTo(26.0, 4.4, 33.0, 1.6);
  c.stroke();
}

}  // namespace

void drawMakerMark(host::Canvas& canvas, double x, double y, double w, double h) {
  host::CanvasSaver keep(canvas);
  canvas.translate(x, y);
  canvas.scale(w / kMarkWidth, h / kMarkHeight);
  drawMarkUnits(canvas);
}

void drawMakerLogo(host::Canvas& canvas, double x, double y, double w) {
  host::CanvasSaver keep(canvas);
  canvas.translate(x, y);
  const double unit = w / kLogoWidth;
  canvas.scale(unit, unit);

  // The mark on the left, as tall as the logo allows at its own aspect.
  const double markHeight = kLogoHeight * 0.86;
  const double markWidth = markHeight * kMarkWidth / kMarkHeight;
  drawMakerMark(canvas, 0, (kLogoHeight - markHeight) / 2, markWidth, markHeight);

  // The word fills the rest of the width, centred on the logo's height.
  host::TextStyle style;
  style.size = 150;
  style.weight = 700;
  style.letterSpacing = -3;
  host::TextLayout word("tavimo", style);
  const host::TextSize size = word.size();
  const double gap = 26;
  const double left = markWidth + gap;
  if (size.width <= 0 || size.height <= 0) return;
  const double fit = std::min((kLogoWidth - left) / size.width, kLogoHeight / size.height);
  canvas.translate(left, (kLogoHeight - size.height * fit) / 2);
  canvas.scale(fit, fit);
  word.fill(canvas, 0, 0,
            host::Gradient::linear(0, 0, 0, size.height).addStop(0.2, "#ffffff").addStop(0.9, "#c9f5d6"));
}

host::Image makerMarkImage(double scale) {
  host::Image image(static_cast<int>(std::lround(kMarkWidth * scale)),
                    static_cast<int>(std::lround(kMarkHeight * scale)));
  host::Canvas canvas(image);
  drawMakerMark(canvas, 0, 0, image.width(), image.height());
  return image;
}

host::Image makerLogoImage(double width, double scale) {
  const double deviceWidth = std::max(1.0, width * scale);
  host::Image image(static_cast<int>(std::lround(deviceWidth)),
                    std::max(1, static_cast<int>(std::lround(deviceWidth * kLogoHeight / kLogoWidth))));
  host::Canvas canvas(image);
  drawMakerLogo(canvas, 0, 0, image.width());
  return image;
}

}  // namespace sproutle::ui
