// The maker's mark and logo: drawn at their aspect, with ink where the shapes are.
#include <gtest/gtest.h>
#include "test_paths.h"

#include <filesystem>

#include "ui/maker_art.h"

namespace sproutle::ui {
namespace {

// Renders the maker's logo and mark and samples their pixels for size, ink and colour. `inkShare`
// supports this by scanning full-height columns from `x0` up to but not including `x1` and
// returning the share of pixels with alpha above 0.5, or 0 for an empty range. The logo test also
// writes both images as PNG files.
double inkShare(const host::Image& image, int x0, int x1) {
  int inked = 0, all = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = x0; x < x1; ++x) {
      ++all;
      if (image.pixel(x, y).a > 0.5) ++inked;
    }
  }
  return all ? static_cast<double>(inked) / all : 0;
}

TEST(MakerArt, TheLogoKeepsItsAspectAndFillsBothHalves) {
  const host::Image logo = makerLogoImage(340, 2);
  EXPECT_EQ(logo.width(), 680);
  EXPECT_EQ(logo.height(), 123);  // 680 × 143.3 / 790.7, rounded
  EXPECT_GT(inkShare(logo, 0, logo.width() / 3), 0.1) << "the mark on the left";
  EXPECT_GT(inkShare(logo, logo.width() / 2, logo.width()), 0.1) << "the word on the right";
  const std::filesystem::path out = std::filesystem::path(sproutle::test_paths::outDir()) / "ui";
  // Must come before the writes; it does no harm if the folder already exists.
  std::filesystem::create_directories(out);
  logo.writePng((out / "maker-logo.png").string());
  makerMarkImage(8).writePng((out / "maker-mark.png").string());
}

TEST(MakerArt, TheMarkIsGreenAroundItsStemAndClearInItsCorners) {
  const host::Image mark = makerMarkImage(4);
  ASSERT_EQ(mark.width(), 144);
  ASSERT_EQ(mark.height(), 68);
  // Column 72 is the middle of the 144 px width, where the stem stands.
  const host::Color stem = mark.pixel(72, 50);
  EXPECT_GT(stem.a, 0.9);
  EXPECT_GT(stem.g, stem.r);
  EXPECT_LT(mark.pixel(2, 66).a, 0.05);
  EXPECT_LT(mark.pixel(141, 66).a, 0.05);
}

}  // namespace
}  // namespace sproutle::ui
