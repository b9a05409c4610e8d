#pragma once
// The art set: plot tiles and the four growth-stage sprites of every species, drawn once at one
// size in device pixels and reused every frame.
#include <array>
#include <map>
#include <optional>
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
  host::Image soil, wet, locked;
  // The plant sprites, each kept as its drawn part and where that sits in the full sprite: the
  // transparent rest is most of a sprite, and a frame needs only the drawn part.
  std::map<std::string, std::array<TrimmedImage, kStages>, std::less<>> trimmedPlants;

  // The full sprite, put back together (for art sheets and tests); none for an unknown species or stage.
  std::optional<host::Image> plant(std::string_view species, int stage) const;
  // Null for an unknown species or stage.
  const TrimmedImage* trimmedPlant(std::string_view species, int stage) const;
};

// Builds every sprite and tile for max(32, round(size)).
ArtSet buildArt(double size);

}  // namespace sproutle::scene
