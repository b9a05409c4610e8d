/*
 * Draws a fairy and works out its flight from the time and its number alone, so no state is kept
 * between frames.
 */
#include "scene/fairy.h"

#include <cmath>
#include <numbers>

#include "scene/primitives.h"

namespace sproutle::scene {

void drawFairy(host::Canvas& canvas, double x, double y, double r, double phase) {
  drawGlow(canvas, x, y, 3 * r, "rgba(255,240,170,.55)");
  // Runs from 0.1 to 1.1, so the wings narrow but never vanish or turn inside out.
  const double spread = 0.5 * std::sin(30 * phase) + 0.6;
  canvas.setFillStyle("rgba(210,240,255,.8)");
  for (double side : {-1.0, 1.0}) {
    canvas.beginPath();
    canvas.ellipse(x + 0.9 * r * side, y - 0.4 * r, 0.9 * r * spread, 0.5 * r, 0.5 * side, 0,
                   2 * std::numbers::pi);
    canvas.fill();
  }
  canvas.beginPath();
  canvas.arc(x, y, 0.55 * r, 0, 2 * std::numbers::pi);
  canvas.setFillStyle("#fff6c9");
  canvas.fill();
}

FairyPlace fairyPlace(int e, double time, double cell, double ox, double oy) {
  const double g = time * (0.5 + 0.13 * e) + 2.1 * e;
  FairyPlace place;
  place.x = ox + 2 * cell + 1.68 * cell * std::cos(g);
  place.y = oy + 2.5 * cell + 2 * cell * std::sin(1.7 * g);
  // For e = 1, time 0.5 gives floor(7) = 7 and frame 1. The absolute value keeps a negative time
  // from giving frame -1.
  place.frame = static_cast<int>(std::fmod(std::fabs(std::floor(12 * time + e)), 2.0));
  return place;
}

}  // namespace sproutle::scene
