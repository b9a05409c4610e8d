/*
 * Draws the icon at 256 pixels, saves it as a PNG in the test output folder and probes single
 * pixels for the expected colours.
 */
#include "host/program_icon.h"
#include "test_paths.h"

#include <gtest/gtest.h>

namespace sproutle::host {
namespace {

TEST(ProgramIcon, ASproutOnADarkTileWithClearCorners) {
  Image icon = drawProgramIcon(256);
  icon.writePng(sproutle::test_paths::outDir() + "/program-icon.png");
  ASSERT_EQ(icon.width(), 256);
  EXPECT_EQ(icon.pixel(0, 0).a, 0);      // rounded corner
  EXPECT_EQ(icon.pixel(128, 10).a, 1);   // the tile itself
  Color tile = icon.pixel(20, 128);
  // Channels run from 0 to 1, so a sum below 0.5 out of 3 is dark.
  EXPECT_LT(tile.r + tile.g + tile.b, 0.5);
  Color leaf = icon.pixel(92, 90);       // inside the left leaf
  EXPECT_GT(leaf.g, 0.7);
  EXPECT_GT(leaf.g, leaf.r);
  EXPECT_GT(leaf.g, leaf.b);
  Color soil = icon.pixel(128, 196);
  EXPECT_GT(soil.r, soil.g);
  EXPECT_GT(soil.r, soil.b);
}

}  // namespace
}  // namespace sproutle::host
