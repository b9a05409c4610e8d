#pragma once
// The cosmetic looks the player services can put on the garden: garden colours (hills, grass and
// bed) and a floating ornament, each made from an item's palette.
#include <functional>
#include <optional>
#include <string>

#include "host/canvas.h"
#include "scene/colors.h"

namespace sproutle::scene {

// The five colours of an item's palette, as colour texts.
struct Palette {
  std::string base, deep, light, accent, glow;
};

struct GardenLook {
  std::string id;
  Rgb grass, hill, bed;
};

struct Ornament {
  std::string id, motif;
  std::string c1, c2, glow;  // "#rrggbb"
};

// Grass from the accent, hills from the base, the bed a darker accent. None when the base or the
// accent is not "#" and six hexadecimal digits (a downloaded palette may hold anything).
std::optional<GardenLook> gardenLookFrom(const std::string& itemId, const Palette& palette);

// Colours base, accent and glow. None when any of them is not "#" and six hexadecimal digits.
std::optional<Ornament> ornamentFrom(const std::string& itemId, const std::string& motif, const Palette& palette);

// Draws one motif centred on (x, y) with size s (the Scene uses drawMotif unless told otherwise).
using MotifPainter = std::function<void(host::Canvas& canvas, const std::string& motif, double x, double y,
                                        double s, const std::string& c1, const std::string& c2)>;

}  // namespace sproutle::scene
