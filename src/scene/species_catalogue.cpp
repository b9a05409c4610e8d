/*
 * Answers colour and id lookups straight from the garden's plant table; an unknown id yields no
 * colours, and the ids come out in table order.
 */
#include "garden/catalogue.h"
#include "scene/species.h"

namespace sproutle::scene {

std::optional<SpeciesColors> speciesColors(std::string_view species) {
  const garden::Plant* plant = garden::findPlant(species);
  if (!plant) return std::nullopt;
  return SpeciesColors{plant->color, plant->hi};
}

std::vector<std::string_view> speciesIds() {
  std::vector<std::string_view> ids;
  for (const auto& plant : garden::plants) ids.push_back(plant.id);
  return ids;
}

}  // namespace sproutle::scene
