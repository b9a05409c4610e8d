#include "scene/art_set.h"

#include <algorithm>
#include <numbers>

#include "scene/colors.h"
#include "scene/primitives.h"
#include "scene/species.h"
#include "scene/tiles.h"

namespace sproutle::scene {

using host::Canvas;

int stageIndex(double progress, bool ready) {
  if (ready) return 3;
  if (progress < 0.25) return 0;
  if (progress < 0.6) return 1;
  return 2;
}

namespace {

constexpr double kPi = std::numbers::pi;

void drawSeedMound(Canvas& canvas, double a, const SpeciesColors& colors) {
  canvas.beginPath();
  canvas.ellipse(0, 0, 0.22 * a, 0.09 * a, 0, kPi, 2 * kPi);
  canvas.closePath();
  canvas.setFillStyle("#8a6240");
  canvas.fill();
  drawDot(canvas, 0, -0.07 * a, 0.05 * a, colors.color);
}

void drawSprout(Canvas& canvas, double a) {
  drawStem(canvas, 0, 0, -0.18 * a, 0.045 * a);
  drawLeaf(canvas, 0, -0.18 * a, 0.2 * a, -0.6);
  drawLeaf(canvas, 0, -0.18 * a, 0.2 * a, kPi + 0.6);
}

void drawBud(Canvas& canvas, double a, const SpeciesColors& colors) {
  drawStem(canvas, 0, 0, -0.45 * a, 0.05 * a);
  drawLeaf(canvas, 0, -0.15 * a, 0.26 * a, -0.4);
  drawLeaf(canvas, 0, -0.25 * a, 0.26 * a, kPi + 0.4);
  canvas.beginPath();
  canvas.ellipse(0, -0.5 * a, 0.08 * a, 0.12 * a, 0, 0, 2 * kPi);
  canvas.setFillStyle(colors.color);
  canvas.fill();
  canvas.setStrokeStyle(kInk);
  canvas.setLineWidth(3);
  canvas.stroke();
  // Two small sepals over the bud's base.
  drawLeaf(canvas, 0, -0.42 * a, 0.12 * a, -1.2);
  drawLeaf(canvas, 0, -0.42 * a, 0.12 * a, kPi + 1.2);
}

}  // namespace

host::Image makeStageSprite(std::string_view species, int stage, int width) {
  const double n = width;
  host::Image image(width, static_cast<int>(roundHalfUp(1.25 * n)));
  auto colors = speciesColors(species);
  if (!colors) return image;
  Canvas canvas(image);
  canvas.translate(n / 2, kFootDepth * n);
  canvas.setLineJoin(host::LineJoin::Round);
  const double a = 0.82 * n;
  switch (stage) {
    case 0: drawSeedMound(canvas, a, *colors); break;
    case 1: drawSprout(canvas, a); break;
    case 2: drawBud(canvas, a, *colors); break;
    case 3: drawSpecies(canvas, species, a, *colors); break;
    default: break;
  }
  return image;
}

std::optional<host::Image> ArtSet::plant(std::string_view species, int stage) const {
  const TrimmedImage* trimmed = trimmedPlant(species, stage);
  if (!trimmed) return std::nullopt;
  host::Image full(trimmed->fullWidth, trimmed->fullHeight);
  host::Canvas canvas(full);
  canvas.drawImage(trimmed->image, trimmed->x, trimmed->y);
  return full;
}

const TrimmedImage* ArtSet::trimmedPlant(std::string_view species, int stage) const {
  auto found = trimmedPlants.find(species);
  if (found == trimmedPlants.end() || stage < 0 || stage >= kStages) return nullptr;
  return &found->second[stage];
}

ArtSet buildArt(double size) {
  ArtSet art;
  art.size = std::max(kSmallestArt, static_cast<int>(roundHalfUp(size)));
  for (std::string_view species : speciesIds()) {
    auto& trimmed = art.trimmedPlants[std::string(species)];
    for (int stage = 0; stage < kStages; ++stage) {
      trimmed[stage] = trimTransparent(makeStageSprite(species, stage, art.size));
    }
  }
  art.soil = makeSoilTile(art.size);
  art.wet = makeWetTile(art.size);
  art.locked = makeLockedTile(art.size);
  return art;
}

}  // namespace sproutle::scene
