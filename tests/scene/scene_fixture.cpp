/*
 * Builds the crowded garden and the picture paths that the scene tests share; each fullGarden call
 * returns a fresh garden.
 */
#include "scene/scene_fixture.h"
#include "test_paths.h"

#include <filesystem>

namespace sproutle::scene::testing {

garden::Garden fullGarden() {
  garden::Garden garden;
  const double stages[] = {0, 0.3, 0.7, 1};
  for (int i = 0; i < garden::plotSlots; ++i) {
    // Species shift by one each row, so that every stage shows several species.
    const auto& plant = garden::plants[(i + i / 4) % garden::plants.size()];
    // The column sets the growth and every third plot is watered: plot 6 gets 0.7 and 20 water.
    plantAt(garden, i, plant.id, stages[i % 4], i % 3 == 0 ? 20 : 0);
  }
  garden.s.perks.push_back({"fairy", 4});
  for (const auto& decoration : garden::decorations) garden.s.decor.push_back(std::string(decoration.id));
  return garden;
}

std::string outPath(const std::string& name) {
  std::filesystem::path folder = sproutle::test_paths::outDir();
  // A folder that already exists is no error here.
  std::filesystem::create_directories(folder / "scene");
  return (folder / "scene" / name).string();
}

}  // namespace sproutle::scene::testing
