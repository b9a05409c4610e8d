/*
 * Checks how a palette of colour texts becomes a garden look with numeric colours and an ornament
 * that keeps the texts. The conversions are first tried on a good palette, then on copies with one
 * field replaced. Their outcomes are judged separately because they read different fields, so one
 * bad colour can cost the ornament and spare the look.
 */
#include <gtest/gtest.h>

#include "scene/cosmetics.h"

namespace sproutle::scene {
namespace {

const Palette kCandy{"#ff8fc8", "#4a1f3e", "#fff0f8", "#7fd7ff", "#ffe0f2"};

TEST(GardenLookFrom, TakesGrassFromTheAccentHillsFromTheBaseAndADarkerBed) {
  auto look = gardenLookFrom("candy-garden", kCandy);
  ASSERT_TRUE(look);
  EXPECT_EQ(look->id, "candy-garden");
  EXPECT_EQ(look->grass, (Rgb{0x7f, 0xd7, 0xff}));
  EXPECT_EQ(look->hill, (Rgb{0xff, 0x8f, 0xc8}));
  // The bed is the grass at 85%: 0x7f is 127, which gives 107.95, and rounding to 108 would fail
  // here.
  EXPECT_DOUBLE_EQ(look->bed.r, 0x7f * 0.85);  // fractions are kept until drawing
  EXPECT_DOUBLE_EQ(look->bed.g, 0xd7 * 0.85);
  EXPECT_DOUBLE_EQ(look->bed.b, 0xff * 0.85);
}

TEST(OrnamentFrom, KeepsTheMotifAndThreePaletteColours) {
  auto ornament = ornamentFrom("candy-ornament", "heart", kCandy);
  ASSERT_TRUE(ornament);
  EXPECT_EQ(ornament->id, "candy-ornament");
  EXPECT_EQ(ornament->motif, "heart");
  EXPECT_EQ(ornament->c1, "#ff8fc8");
  EXPECT_EQ(ornament->c2, "#7fd7ff");
  EXPECT_EQ(ornament->glow, "#ffe0f2");
}

// The member pointer selects which palette field the text replaces.
struct BadColour {
  std::string Palette::*field;
  std::string text;
  bool lookSurvives, ornamentSurvives;
};

class UnconvertibleColours : public ::testing::TestWithParam<BadColour> {};

// A downloaded palette may hold anything but its base; an item that cannot be converted is not worn.
TEST_P(UnconvertibleColours, GiveNoLookRatherThanAWrongOne) {
  Palette palette = kCandy;
  palette.*GetParam().field = GetParam().text;
  EXPECT_EQ(gardenLookFrom("x", palette).has_value(), GetParam().lookSurvives);
  EXPECT_EQ(ornamentFrom("x", "heart", palette).has_value(), GetParam().ornamentSurvives);
}

// A usable colour is a '#' and exactly six hexadecimal digits. "#12345g" has the length but not
// the digits, and "#1234567" has one digit too many. A bad glow leaves the look alone, since the
// look does not read it.
INSTANTIATE_TEST_SUITE_P(
    Palettes, UnconvertibleColours,
    ::testing::Values(BadColour{&Palette::accent, "#fff", false, false},  // three digits
                      BadColour{&Palette::accent, "rgba(1,2,3,.5)", false, false},
                      BadColour{&Palette::accent, "", false, false}, BadColour{&Palette::glow, "#12345g", true, false},
                      BadColour{&Palette::glow, "#1234567", true, false},
                      BadColour{&Palette::base, "7fd7ff", false, false},
                      BadColour{&Palette::deep, "not a colour", true, true},  // unused by both
                      BadColour{&Palette::accent, "#ABCDEF", true, true}));  // upper case is hexadecimal too

}  // namespace
}  // namespace sproutle::scene
