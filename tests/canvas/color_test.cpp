/*
 * Feeds colour texts to parseColor and holds each result against one table row. A row carries
 * either the colour that must come out or std::nullopt, which means the text has to be refused, so
 * a single test body serves both the valid and the malformed table. colorOr, which puts a fallback
 * in place of a refused text, has its own test at the end.
 */
#include <gtest/gtest.h>

#include "host/canvas.h"

namespace sproutle::host {
namespace {

struct ColorCase {
  const char* text;
  std::optional<Color> expected;
};

class ParseColor : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ParseColor, ReadsTheColourOrRefuses) {
  const ColorCase& c = GetParam();
  std::optional<Color> parsed = parseColor(c.text);
  // This has to be an ASSERT: on a mismatch the test stops here, before one of the two optionals
  // is read while empty. Past the next line both are known to hold a colour.
  ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
  if (!parsed) return;
  EXPECT_NEAR(parsed->r, c.expected->r, 1e-9) << c.text;
  EXPECT_NEAR(parsed->g, c.expected->g, 1e-9) << c.text;
  EXPECT_NEAR(parsed->b, c.expected->b, 1e-9) << c.text;
  EXPECT_NEAR(parsed->a, c.expected->a, 1e-9) << c.text;
}

// Channels are scaled to 0..1, and a short form doubles each digit: the 8 in "#f80" becomes 0x88,
// which is 136 / 255.
INSTANTIATE_TEST_SUITE_P(
    Valid, ParseColor,
    ::testing::Values(ColorCase{"#ffe48a", Color{1, 0xe4 / 255.0, 0x8a / 255.0, 1}},
                      ColorCase{"#2A1F2E", Color{0x2a / 255.0, 0x1f / 255.0, 0x2e / 255.0, 1}},
                      ColorCase{"#f80", Color{1, 0x88 / 255.0, 0, 1}},
                      ColorCase{"#00000080", Color{0, 0, 0, 0x80 / 255.0}},
                      ColorCase{"rgba(255,128,0,0.35)", Color{1, 128 / 255.0, 0, 0.35}},
                      ColorCase{" rgba( 10 , 20 ,30 , .5 ) ", Color{10 / 255.0, 20 / 255.0, 30 / 255.0, 0.5}},
                      ColorCase{"rgb(0, 255, 51)", Color{0, 1, 0.2, 1}},
                      ColorCase{"rgba(300,-5,0,2)", Color{1, 0, 0, 1}},  // clamped into range
                      ColorCase{"  #131824\n", Color{0x13 / 255.0, 0x18 / 255.0, 0x24 / 255.0, 1}}));

// Digit counts 1, 2, 4, 5 and 7 are refused here, while 3, 6 and 8 pass above. rgb takes exactly
// three numbers and rgba exactly four.
INSTANTIATE_TEST_SUITE_P(
    Malformed, ParseColor,
    ::testing::Values(ColorCase{"", std::nullopt}, ColorCase{"#", std::nullopt},
                      ColorCase{"#12", std::nullopt}, ColorCase{"#1234", std::nullopt},
                      ColorCase{"#12345", std::nullopt}, ColorCase{"#1234567", std::nullopt},
                      ColorCase{"#ggg", std::nullopt}, ColorCase{"ffe48a", std::nullopt},
                      ColorCase{"red", std::nullopt}, ColorCase{"rgba(1,2,3)", std::nullopt},
                      ColorCase{"rgb(1,2,3,0.5)", std::nullopt}, ColorCase{"rgba(1,2,3,0.5", std::nullopt},
                      ColorCase{"rgba(1,,3,0.5)", std::nullopt}, ColorCase{"rgb(1,2,x)", std::nullopt},
                      ColorCase{"rgb(1,2,3)x", std::nullopt}, ColorCase{"rgb(nan,2,3)", std::nullopt},
                      // Longer than any colour: refused before a digit is read.
                      ColorCase{"#123456789", std::nullopt},
                      ColorCase{"#0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123", std::nullopt}));

TEST(ColorOr, FallsBackOnlyWhenMalformed) {
  Color fallback{0.1, 0.2, 0.3, 0.4};
  EXPECT_EQ(colorOr("oops", fallback), fallback);
  EXPECT_EQ(colorOr("#ffffff", fallback), (Color{1, 1, 1, 1}));
  // With no fallback given, a refused text turns into opaque black.
  EXPECT_EQ(colorOr("oops"), (Color{0, 0, 0, 1}));
}

}  // namespace
}  // namespace sproutle::host
