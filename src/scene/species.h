#pragma once
// The ripe drawing of each of the eight species, with its foot at the current origin and sizes in
// art units `a`.
#include <optional>
#include <string_view>
#include <vector>

#include "host/canvas.h"

namespace sproutle::scene {

// A species' main colour C and highlight H, as the plant catalogue gives them.
struct SpeciesColors {
  std::string_view color, hi;
};

// From the plant catalogue; none for an id it does not know.
std::optional<SpeciesColors> speciesColors(std::string_view species);
// Every species id, in catalogue order.
std::vector<std::string_view> speciesIds();

// The ripe (stage 3) drawing; draws nothing for an unknown species.
void drawSpecies(host::Canvas& canvas, std::string_view species, double a);
void drawSpecies(host::Canvas& canvas, std::string_view species, double a, const SpeciesColors& colors);

}  // namespace sproutle::scene
