/*
 * Draws the plot tiles with measures given as shares of the tile's side, so one drawing serves
 * every size. Soil and wet earth both go through makeEarthTile and differ only in the SoilLook
 * passed in, while the locked tile is an outline on a clear image. Drawing order is layer order:
 * rim, face, furrows, then droplets.
 */
#include "scene/tiles.h"

#include <algorithm>
#include <numbers>
#include <string_view>

namespace sproutle::scene {

using host::Canvas;
using host::Image;

namespace {

struct SoilLook {
  std::string_view top, bottom;
  bool droplets;
};

Image makeEarthTile(int size, const SoilLook& look) {
  Image image(size, size);
  Canvas canvas(image);
  const double t = size;
  const double corner = 0.18 * t, inset = 0.05 * t;

  // A dark rim shows below the face.
  canvas.beginPath();
  // On a 100 px tile the rim ends at y = 99 and the face at 93, which leaves a 6 px band for the
  // face's outline to cut into.
  canvas.roundRect(inset, inset + 0.04 * t, t - 2 * inset, t - 2 * inset, corner);
  canvas.setFillStyle("#3b2716");
  canvas.fill();

  canvas.beginPath();
  canvas.roundRect(inset, inset, t - 2 * inset, t - 2 * inset - 0.02 * t, corner);
  auto face = host::Gradient::linear(0, 0, 0, t);
  face.addStop(0, look.top).addStop(1, look.bottom);
  canvas.setFillStyle(face);
  canvas.fill();
  canvas.setStrokeStyle("#2b1c10");
  // The floor takes over below about 67 px: a 50 px tile would get a 1.5 px line and gets 2.
  canvas.setLineWidth(std::max(2.0, 0.03 * t));
  canvas.stroke();

  canvas.setStrokeStyle("rgba(0,0,0,.18)");
  canvas.setLineWidth(std::max(1.5, 0.025 * t));
  canvas.setLineCap(host::LineCap::Butt);
  for (double y : {0.3 * t, 0.5 * t, 0.7 * t}) {
    canvas.beginPath();
    canvas.moveTo(0.2 * t, y);
    canvas.quadTo(0.5 * t, y + 0.04 * t, 0.8 * t, y);
    canvas.stroke();
  }

  if (look.droplets) {
    canvas.setFillStyle("rgba(120,200,255,.5)");
    const double centres[3][2] = {{0.3, 0.3}, {0.68, 0.5}, {0.4, 0.72}};
    for (const auto& centre : centres) {
      canvas.beginPath();
      canvas.ellipse(centre[0] * t, centre[1] * t, 0.07 * t, 0.035 * t, 0, 0, 2 * std::numbers::pi);
      canvas.fill();
    }
  }
  return image;
}

}  // namespace

Image makeSoilTile(int t) { return makeEarthTile(t, {"#8a6240", "#6b4a2c", false}); }

Image makeWetTile(int t) { return makeEarthTile(t, {"#5e3f24", "#4a311b", true}); }

Image makeLockedTile(int size) {
  Image image(size, size);
  Canvas canvas(image);
  const double t = size;
  canvas.beginPath();
  canvas.roundRect(0.08 * t, 0.08 * t, 0.84 * t, 0.84 * t, 0.18 * t);
  canvas.setStrokeStyle("rgba(255,255,255,.45)");
  canvas.setLineWidth(std::max(2.0, 0.03 * t));
  canvas.setLineDash({0.08 * t, 0.06 * t});
  canvas.stroke();
  return image;
}

}  // namespace sproutle::scene
