/*
 * Paints the icon from back to front on a canvas of its own: tile, soil, stem, then the leaves,
 * which cover the stem's top. Colours and line widths stay set on the canvas, so each part relies
 * on what was set before it.
 */
#include "host/program_icon.h"

#include <cmath>

namespace sproutle::host {

namespace {

constexpr const char* kInk = "#2a1f2e";

// Two mirrored curves between base and tip, filled and stroked with the current styles. Base and
// tip must differ, since the code divides by their distance.
void leaf(Canvas& c, double baseX, double baseY, double tipX, double tipY, double bulge) {
  double mx = (baseX + tipX) / 2, my = (baseY + tipY) / 2;
  double dx = tipX - baseX, dy = tipY - baseY;
  double length = std::hypot(dx, dy);
  // A vector square to the leaf's axis, bulge long. A quadratic curve reaches half way to its
  // control point, so a bulge of 11 makes the leaf 11 units wide.
  double nx = -dy / length * bulge, ny = dx / length * bulge;
  c.beginPath();
  c.moveTo(baseX, baseY);
  c.quadTo(mx + nx, my + ny, tipX, tipY);
  c.quadTo(mx - nx, my - ny, baseX, baseY);
  c.closePath();
  c.fill();
  c.stroke();
}

}  // namespace

// Drawn on a 100-unit square and scaled to the requested size.
Image drawProgramIcon(int sizePixels) {
  Image icon(sizePixels, sizePixels);
  Canvas c(icon);
  c.scale(sizePixels / 100.0, sizePixels / 100.0);

  c.setFillStyle("#131824");
  c.beginPath();
  c.roundRect(2, 2, 96, 96, 22);
  c.fill();

  c.setLineWidth(3.5);
  c.setLineCap(LineCap::Round);
  c.setLineJoin(LineJoin::Round);
  c.setStrokeStyle(kInk);

  // Soil mound.
  c.setFillStyle("#8a5a3c");
  c.beginPath();
  // Half an ellipse, from y 67 at the top to 80; closePath adds the flat base.
  c.ellipse(50, 80, 34, 13, 0, M_PI, 2 * M_PI);
  c.closePath();
  c.fill();
  c.stroke();

  // Stem.
  c.setStrokeStyle("#4f9a3a");
  c.setLineWidth(6);
  c.beginPath();
  c.moveTo(50, 70);
  c.cubicTo(50, 58, 47, 50, 50, 40);
  c.stroke();

  // Back to the ink outline after the green stem, for both leaves.
  c.setStrokeStyle(kInk);
  c.setLineWidth(3);
  c.setFillStyle("#7ed957");
  leaf(c, 50, 44, 22, 28, 11);
  c.setFillStyle("#9be86f");
  leaf(c, 50, 42, 78, 22, 12);
  return icon;
}

}  // namespace sproutle::host
