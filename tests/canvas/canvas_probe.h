/*
 * Reads one pixel of an Image and turns it into a googletest result whose failure text names the
 * position and the value found, so a failing drawing test explains itself.
 */
#pragma once
// Pixel probes for drawing tests.
#include <gtest/gtest.h>
#include "test_paths.h"

#include <cmath>
#include <string>

#include "host/canvas.h"

namespace sproutle::host::probe {

// The limit is inclusive and applies to each channel on its own; 0.04 is about 10 of 255 steps. A
// NaN channel does not match.
inline bool near(const Color& actual, const Color& expected, double tolerance = 0.04) {
  return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
         std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
}

inline std::string describe(const Color& c) {
  return "rgba(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

inline ::testing::AssertionResult pixelIs(const Image& image, int x, int y, const Color& expected) {
  Color actual = image.pixel(x, y);
  if (near(actual, expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << describe(actual)
                                       << ", expected " << describe(expected);
}

// Looks at opacity alone, so the colour may be anything. Values from 0.1 to 0.9 are neither
// covered nor empty, which makes a half-covered edge pixel fail both probes.
inline ::testing::AssertionResult covered(const Image& image, int x, int y) {
  double a = image.pixel(x, y).a;
  if (a > 0.9) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") has opacity " << a;
}

// A point outside the image passes too, because pixel() gives opacity 0 there.
inline ::testing::AssertionResult empty(const Image& image, int x, int y) {
  double a = image.pixel(x, y).a;
  if (a < 0.1) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") has opacity " << a;
}

inline std::string outPath(const std::string& name) { return sproutle::test_paths::outDir() + "/" + name; }

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};

}  // namespace sproutle::host::probe
