/*
 * Paints each picture on its own canvas, scaled so that shapes are given in logical px, and stores
 * the inputs as the set's key so that a later request can be compared with it before anything is
 * drawn again.
 */
#include "scene/scene_sprites.h"

#include <cmath>

#include "garden/catalogue.h"
#include "scene/colors.h"
#include "scene/decorations.h"
#include "scene/fairy.h"

namespace sproutle::scene {

using host::Canvas;
using host::Image;

namespace {

// Decorations are still pictures in the garden: the windmill's sails always stand at 0.72 rad.
constexpr double kStillDecorPhase = 0.6;

// Rounding up keeps the last, partly covered pixel: 76.8 logical px at scale 1.5 make 115.2, so
// the image gets 116.
Image logicalImage(double w, double h, double scale) {
  return Image(static_cast<int>(std::ceil(w * scale)), static_cast<int>(std::ceil(h * scale)));
}

}  // namespace

SceneSprites buildSceneSprites(double c, double scale, double p) {
  SceneSprites sprites;
  sprites.key = {c, scale, p};

  sprites.glow = logicalImage(1.2 * c, 1.2 * c, scale);
  {
    Canvas canvas(sprites.glow);
    canvas.scale(scale, scale);
    // The fade ends at 0.55 c, short of the 0.6 c to the nearest edge, so the glow shows no square
    // border.
    auto glow = host::Gradient::radial(0.6 * c, 0.6 * c, 0, 0.6 * c, 0.6 * c, 0.55 * c);
    glow.addStop(0, "rgba(255,250,200,.55)").addStop(1, "rgba(255,250,200,0)");
    canvas.setFillStyle(glow);
    canvas.fillRect(0, 0, 1.2 * c, 1.2 * c);
  }

  const double f = 0.09 * c;
  const double framePhases[2] = {0, 0.05};
  for (int frame = 0; frame < 2; ++frame) {
    sprites.fairy[frame] = logicalImage(7 * f, 7 * f, scale);
    Canvas canvas(sprites.fairy[frame]);
    canvas.scale(scale, scale);
    drawFairy(canvas, 3.5 * f, 3.5 * f, f, framePhases[frame]);
  }

  for (const auto& decoration : garden::decorations) {
    Image image = logicalImage(1.3 * p, 1.3 * p, scale);
    Canvas canvas(image);
    canvas.scale(scale, scale);
    // Puts the origin at the foot, centred, with 0.1 p left below it.
    canvas.translate(0.65 * p, 1.2 * p);
    drawDecor(canvas, decoration.id, p, kStillDecorPhase);
    sprites.decor.emplace(std::string(decoration.id), std::move(image));
  }
  return sprites;
}

}  // namespace sproutle::scene
