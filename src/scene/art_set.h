#pragma once
// The art set: plot tiles and the four growth-stage sprites of every species, drawn once at one
// size in device pixels and reused every frame.
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "host/canvas.h"
#include "scene/sprite_blit.h"

namespace sproutle::scene {

inline constexpr int kStages = 4;
inline constexpr int kSmallestArt = 32;

// 3 when ready; otherwise 0 below a quarter grown, 1 below 0.6, else 2.
int stageIndex(double progress, bool ready);

// A plant sprite n wide and round(1.25 n) high, the plant's foot at (n / 2, 1.075 n).
host::Image makeStageSprite(std::string_view species, int stage, int width);

// Where a plant sprite's foot lies, from its top-left corner, for a sprite of width n.
inline constexpr double kFootDepth = 1.25 * 0.86;

struct ArtSet {
  int size = 0;  // device px, at least 32
  std::map<std::string, std::array<host::Image, kStages>, std::less<>> plants;
  host::Image soil, wet, locked;
  // The same plant sprites cut down to their drawn part, which is all a frame needs to draw.
  std::map<std::string, std::array<TrimmedImage, kStages>, std::less<>> trimmedPlants;

  // Null for an unknown species or stage.
  const host::Image* plant(std::string_view species, int stage) const;
  const TrimmedImage* trimmedPlant(std::string_view species, int stage) const;
};

// Builds every sprite and tile for max(32, round(size)).
ArtSet buildArt(double size);

}  // namespace sproutle::scene
