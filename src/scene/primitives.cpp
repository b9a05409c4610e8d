/*
 * Each shape is built as a path or rectangle in the caller's coordinates and then painted, with
 * line widths in those same units, so outlines grow with the drawing. Only the leaf saves and
 * restores the canvas. The others leave their colours, widths and caps set, so whatever is drawn
 * next must set its own.
 */
#include "scene/primitives.h"

#include <algorithm>
#include <numbers>

namespace sproutle::scene {

using host::Canvas;

// Moving and turning the axes first lets the leaf be written along +x. A quadratic curve reaches
// half its control offset, so a leaf of length 100 is 35 wide at its middle.
void drawLeaf(Canvas& canvas, double x, double y, double length, double angle, std::string_view color) {
  host::CanvasSaver saved(canvas);
  const double L = length;
  canvas.translate(x, y);
  canvas.rotate(angle);
  canvas.beginPath();
  canvas.moveTo(0, 0);
  canvas.quadTo(0.5 * L, -0.35 * L, L, 0);
  canvas.quadTo(0.5 * L, 0.35 * L, 0, 0);
  canvas.setFillStyle(color);
  canvas.fill();
  canvas.setStrokeStyle(kInk);
  canvas.setLineWidth(0.06 * L);
  canvas.stroke();

  canvas.beginPath();
  canvas.moveTo(0.1 * L, 0);
  canvas.lineTo(0.8 * L, 0);
  canvas.setStrokeStyle("rgba(255,255,255,.35)");
  canvas.setLineWidth(0.04 * L);
  canvas.stroke();
}

// The bend moves the control point, so the middle of the stem shifts by half of it.
void drawStem(Canvas& canvas, double x, double y0, double y1, double width, double bend) {
  canvas.beginPath();
  canvas.moveTo(x, y0);
  canvas.quadTo(x + bend, (y0 + y1) / 2, x, y1);
  canvas.setLineCap(host::LineCap::Round);
  canvas.setStrokeStyle(kInk);
  canvas.setLineWidth(width + 3);
  canvas.stroke();
  canvas.setStrokeStyle("#5cb85c");
  canvas.setLineWidth(width);
  canvas.stroke();
}

void drawDot(Canvas& canvas, double x, double y, double radius, const host::Paint& fill, bool outlined) {
  canvas.beginPath();
  canvas.arc(x, y, radius, 0, 2 * std::numbers::pi);
  canvas.setFillStyle(fill);
  canvas.fill();
  if (outlined) {
    canvas.setStrokeStyle(kInk);
    canvas.setLineWidth(std::max(2.0, 0.12 * radius));
    canvas.stroke();
  }
}

void drawDot(Canvas& canvas, double x, double y, double radius, std::string_view fill, bool outlined) {
  drawDot(canvas, x, y, radius, host::Paint{host::colorOr(fill)}, outlined);
}

// Past the radius the transparent last stop carries on, so the square's corners stay unpainted.
void drawGlow(Canvas& canvas, double x, double y, double radius, std::string_view color) {
  auto glow = host::Gradient::radial(x, y, 0, x, y, radius);
  glow.addStop(0, color).addStop(1, "rgba(255,255,255,0)");
  canvas.setFillStyle(glow);
  canvas.fillRect(x - radius, y - radius, 2 * radius, 2 * radius);
}

}  // namespace sproutle::scene
