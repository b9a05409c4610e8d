/*
 * Checks the parts that decide how and when a frame reaches the screen, without opening a window:
 * the choice of present path, the recognition of software drawing, the frame pacer and the pixel
 * region. The tests share no state. Those for the pacer and the region take one object through a
 * series of calls, where each result depends on the calls before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "host/pixel_region.h"
#include "host/sdl_presenter.h"

namespace sproutle::host {
namespace {

TEST(PresentPath, SettingForcesEitherPathAndNothingElse) {
  EXPECT_EQ(forcedPresentPath("surface"), PresentPath::Surface);
  EXPECT_EQ(forcedPresentPath("gpu"), PresentPath::Gpu);
  EXPECT_EQ(forcedPresentPath(nullptr), std::nullopt);
  EXPECT_EQ(forcedPresentPath(""), std::nullopt);
  // Names must match exactly, so capitals and a trailing space make this an unknown setting, which
  // leaves the choice open just as an unset one does.
  EXPECT_EQ(forcedPresentPath("GPU "), std::nullopt);
}

TEST(PresentPath, SoftwareRasterizersAreRecognised) {
  struct Case {
    const char* renderer;
    const char* gl;
    bool software;
  };
  // The AMD row also contains "LLVM", so that word alone must not mark a renderer as software.
  const Case cases[] = {
      {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"opengl", "softpipe", true},
      {"opengles2", "Mesa swrast", true},
      {"software", "", true},
      {"opengl", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"direct3d11", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(softwareRasterizer(c.renderer, c.gl), c.software) << c.renderer << " " << c.gl;
}

// A true answer means certainty. Having no GPU is enough for it, while a variable that is empty or
// "0" counts as switched off.
TEST(PresentPath, CpuDrawingKnownBeforeLoadingGl) {
  struct Case {
    std::map<std::string, std::string> env;
    bool gpu;
    bool sure;
  };
  const Case cases[] = {
      {{}, true, false},
      {{}, false, true},
      {{{"LIBGL_ALWAYS_SOFTWARE", "1"}}, true, true},
      {{{"LIBGL_ALWAYS_SOFTWARE", "0"}}, true, false},
      {{{"LIBGL_ALWAYS_SOFTWARE", ""}}, true, false},
      {{{"GALLIUM_DRIVER", "llvmpipe"}}, true, true},
      {{{"GALLIUM_DRIVER", "softpipe"}}, true, true},
      {{{"GALLIUM_DRIVER", "radeonsi"}}, true, false},
      {{{"SDL_RENDER_DRIVER", "software"}}, true, true},
      {{{"SDL_RENDER_DRIVER", "opengl"}}, true, false},
  };
  for (const Case& c : cases) {
    // Behaves like getenv: null for an absent name, "" for one that is set but empty. The pointer
    // stays valid because c.env outlives the call.
    auto setting = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(surelyDrawsOnCpu(setting, c.gpu), c.sure) << (c.env.empty() ? "no settings" : c.env.begin()->first);
  }
}

TEST(FramePacer, UsesTheDisplayRateOr60) {
  // A rate of 0 falls back to 60 instead of being divided by.
  EXPECT_NEAR(refreshPeriodMs(0), 1000.0 / 60, 1e-9);
  EXPECT_NEAR(refreshPeriodMs(144), 1000.0 / 144, 1e-9);
}

TEST(FramePacer, LateWakeUpsDoNotDrift) {
  FramePacer pacer(10);
  double now = 0;
  double due = pacer.next(now);
  // Every frame starts up to 3 ms late; the due times stay on the 10 ms grid.
  for (int k = 1; k <= 600; ++k) {
    EXPECT_DOUBLE_EQ(due, 10.0 * k);
    // Delays cycle through 0 to 3 ms. At k = 3 the frame starts at 33, yet the next is due at 40
    // and not 43, since counting goes on from the last due time.
    now = due + (k % 4);
    due = pacer.next(now);
  }
  EXPECT_DOUBLE_EQ(due, 6010);
}

TEST(FramePacer, AStallStartsTheCountAgainWithoutABurst) {
  FramePacer pacer(10);
  EXPECT_DOUBLE_EQ(pacer.next(0), 10);
  EXPECT_DOUBLE_EQ(pacer.next(10), 20);
  EXPECT_DOUBLE_EQ(pacer.next(57), 67);  // 37 ms late: no frames owed for the time lost
  // Half a millisecond late is no stall, so the grid begun at 67 holds: 67 + 10.
  EXPECT_DOUBLE_EQ(pacer.next(67.5), 77);
  // Forgets the grid, so the next call counts from its own time: 100 + 10.
  pacer.restart();
  EXPECT_DOUBLE_EQ(pacer.due(), 0);
  EXPECT_DOUBLE_EQ(pacer.next(100), 110);
}

TEST(PixelRegion, CoversLogicalRectanglesOnWholeDevicePixels) {
  // At scale 2, x runs from 20.4 to 26.4. The left edge rounds down to 20 and the right edge up to
  // 27, hence a width of 7.
  EXPECT_EQ(pixelsCovering(10.2, 5.5, 3, 2, 2), (PixelRect{20, 11, 7, 4}));
  // The last argument widens the result by that many device pixels on each side: 20 to 27 becomes
  // 19 to 28.
  EXPECT_EQ(pixelsCovering(10.2, 5.5, 3, 2, 2, 1), (PixelRect{19, 10, 9, 6}));
  EXPECT_TRUE(pixelsCovering(1, 1, 0, 5, 2).empty());
  EXPECT_TRUE(pixelsCovering(1, 1, NAN, 5, 2).empty());
}

TEST(PixelRegion, UnitesLimitsAndAnswersQuestions) {
  PixelRegion region;
  EXPECT_TRUE(region.empty());
  region.add({0, 0, 10, 10});
  region.add({5, 5, 10, 10});
  region.add({0, 0, 0, 50});  // empty: nothing
  // 100 + 100 less the shared 5 by 5 corner, which counts once.
  EXPECT_EQ(region.area(), 175);
  EXPECT_EQ(region.extents(), (PixelRect{0, 0, 15, 15}));
  EXPECT_TRUE(region.intersects({14, 14, 5, 5}));
  // This lies within the extents but in the notch that neither rectangle covers, so the bounding
  // box alone cannot give the answer.
  EXPECT_FALSE(region.intersects({11, 0, 4, 5}));
  EXPECT_TRUE(region.contains({6, 6, 8, 8}));
  EXPECT_FALSE(region.contains({0, 0, 15, 15}));
  region.limitTo(12, 8);
  // Rows 0 to 4 keep their 10 pixels, and rows 5 to 7 now reach from 0 to 12.
  EXPECT_EQ(region.area(), 10 * 5 + 12 * 3);
  region.clear();
  EXPECT_TRUE(region.empty());
  EXPECT_TRUE(region.rects().empty());
}

TEST(PixelRegion, BandsCoverTheRegionWithFewRectangles) {
  PixelRegion region;
  for (int k = 0; k < 40; ++k) region.add({(k * 37) % 300, k * 20, 6, 6});
  region.add({0, 5, 300, 2});
  std::vector<PixelRect> bands;
  for (int most : {1, 5, 24, 100}) {
    // The limit may force bands to take in pixels outside the region, but they must still cover
    // all of it and never overlap each other.
    region.bands(most, bands);
    EXPECT_LE(static_cast<int>(bands.size()), most);
    PixelRegion covered;
    for (const PixelRect& band : bands) covered.add(band);
    for (const PixelRect& r : region.rects()) EXPECT_TRUE(covered.contains(r)) << most;
    for (std::size_t a = 0; a < bands.size(); ++a) {
      for (std::size_t b = a + 1; b < bands.size(); ++b) EXPECT_FALSE(bands[a].overlaps(bands[b])) << most;
    }
  }
  region.bands(1, bands);
  EXPECT_EQ(bands.front(), region.extents());
}

}  // namespace
}  // namespace sproutle::host
