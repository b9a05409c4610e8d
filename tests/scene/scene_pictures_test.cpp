// Renders whole scenes to PNG files in the test output folder, so that a person can open them and
// compare them with the drawing tables.
#include <gtest/gtest.h>

#include "scene/scene_fixture.h"

namespace sproutle::scene {
namespace {

struct Picture {
  const char* name;
  int hour, minute;
  // A pointer rather than a garden, so that the garden is built when its test runs, not while the
  // suite is registered.
  garden::Garden (*garden)();
  double scale;
};

garden::Garden emptyGarden() { return garden::Garden(); }

// Plots 9, 10, 13 and 14 form a two by two block, each at a different growth, two of them watered.
garden::Garden growingGarden() {
  garden::Garden garden;
  testing::plantAt(garden, 9, "moonbell", 0.1);
  testing::plantAt(garden, 10, "sunpetal", 0.4, 20);
  testing::plantAt(garden, 13, "glowshroom", 0.7);
  testing::plantAt(garden, 14, "crystalrose", 0.95, 5);
  return garden;
}

garden::Garden readyGarden() {
  garden::Garden garden;
  const char* species[] = {"moonbell", "sunpetal", "glowshroom", "crystalrose",
                           "starfruit", "dragonlily", "cloudcotton", "rainbow"};
  const int plots[] = {9, 10, 13, 14, 5, 6, 8, 11};
  // Progress 1 stores the plant's full grow time, which makes it ready. Species and plots pair up
  // by index, so both lists need eight entries.
  for (int k = 0; k < 8; ++k) testing::plantAt(garden, plots[k], species[k], 1);
  return garden;
}

garden::Garden decoratedGarden() {
  garden::Garden garden = readyGarden();
  for (const auto& decoration : garden::decorations) garden.s.decor.push_back(std::string(decoration.id));
  return garden;
}

class ScenePictures : public ::testing::TestWithParam<Picture> {};

TEST_P(ScenePictures, AreWrittenForReview) {
  const Picture& picture = GetParam();
  testing::SceneRig rig;
  *rig.now = testing::at(picture.hour, picture.minute);
  const double W = 560, H = 900, scale = picture.scale;
  // Layout comes before pop, which places its sparks around the plot's centre.
  rig.scene.layout(W, H, 118, 92, scale);
  rig.scene.selected = 10;
  garden::Garden garden = picture.garden();
  // The image is in device pixels, 1120 by 1800 at scale 2, while the scaled canvas keeps drawing
  // in 560 by 900 units.
  host::Image frame(static_cast<int>(W * scale), static_cast<int>(H * scale));
  {
    host::Canvas canvas(frame);
    canvas.scale(scale, scale);
    // A few frames so that sparks and a harvest pop are under way.
    rig.scene.pop(9, "+12");
    rig.scene.pop(10, "", "#9fdcff");
    // Four steps of 0.05 s bring the effects to 0.2 s, within the 0.7 s that sparks live and the
    // 1.1 s of pops.
    for (int k = 0; k < 4; ++k) rig.scene.render(canvas, garden, W, H, scale, 0.05, 1, "4.5k");
  }
  const std::string path = testing::outPath(std::string(picture.name) + ".png");
  ASSERT_TRUE(frame.writePng(path)) << path;
}

// Each name serves as test name and file name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Gardens, ScenePictures,
    ::testing::Values(Picture{"day_empty", 12, 0, emptyGarden, 1}, Picture{"day_growing", 12, 0, growingGarden, 1},
                      Picture{"day_ready", 12, 0, readyGarden, 1},
                      Picture{"day_decorated", 12, 0, decoratedGarden, 1},
                      Picture{"day_full_scale2", 12, 0, testing::fullGarden, 2},
                      Picture{"dusk_decorated", 19, 45, decoratedGarden, 1},
                      Picture{"dusk_full", 19, 45, testing::fullGarden, 1},
                      Picture{"night_growing", 23, 0, growingGarden, 1},
                      Picture{"night_full", 23, 0, testing::fullGarden, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sproutle::scene
