#pragma once
// Colour arithmetic of the garden art: RGB triples that keep their fractions until the final
// rounding, the "#rrggbb" form of palette colours, and the day-night mix of the sky and grounds.
#include <optional>
#include <string>
#include <string_view>

#include "host/canvas.h"

namespace sproutle::scene {

// Three channels, 0 to 255 nominal, fractions allowed.
struct Rgb {
  double r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

Rgb scaled(Rgb color, double factor);

// Only a hash sign followed by exactly six hexadecimal digits converts.
std::optional<Rgb> rgbFromHex(std::string_view text);

// Rounds exact halves upward, as every rounding of the game does.
double roundHalfUp(double value);

// An opaque colour from a triple, each channel rounded.
host::Color opaque(Rgb color);

// Per channel: dusk lies 35% of the way from night to day; u = 0 gives dusk, u = 1 the day value.
host::Color dayNightMix(Rgb day, Rgb night, double u);

// The shortest text that reads back as the same number ("560", "1.5").
std::string numberText(double value);

}  // namespace sproutle::scene
