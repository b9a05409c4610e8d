/*
 * Turns an item's palette texts into a garden look or an ornament, and gives up on the whole item
 * as soon as one colour it needs does not convert.
 */
#include "scene/cosmetics.h"

namespace sproutle::scene {

std::optional<GardenLook> gardenLookFrom(const std::string& itemId, const Palette& palette) {
  auto accent = rgbFromHex(palette.accent);
  auto base = rgbFromHex(palette.base);
  if (!accent || !base) return std::nullopt;
  return GardenLook{itemId, *accent, *base, scaled(*accent, 0.85)};
}

std::optional<Ornament> ornamentFrom(const std::string& itemId, const std::string& motif, const Palette& palette) {
  for (const std::string* color : {&palette.base, &palette.accent, &palette.glow}) {
    if (!rgbFromHex(*color)) return std::nullopt;
  }
  // The texts go on as they came; the loop above only made sure that they convert.
  return Ornament{itemId, motif, palette.base, palette.accent, palette.glow};
}

}  // namespace sproutle::scene
