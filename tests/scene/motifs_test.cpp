#include "scene/motifs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "scene_fixture.h"

namespace sproutle::scene {
namespace {

using testing::near;
using testing::rgb;

const host::Color kC1 = rgb(255, 0, 0), kC2 = rgb(0, 0, 255), kNone{0, 0, 0, 0};
const host::Color kHalo{0, 0, 1, 0.35};         // colour 2 at 0.35 opacity
const host::Color kRibOnRed{0.75, 0, 0, 1};     // 25% black over colour 1
const host::Color kStalk = rgb(0x3a, 0x6b, 0x2a);

// A point in units of s from the motif's centre, and the colour the geometry puts there.
struct Probe {
  double x, y;
  host::Color expected;
  const char* what;
};

struct MotifCase {
  const char* motif;
  std::vector<Probe> probes;
};

double cosOf(double a) { return std::cos(a); }
double sinOf(double a) { return std::sin(a); }
constexpr double kPi = std::numbers::pi;

const std::vector<MotifCase>& motifCases() {
  static const std::vector<MotifCase> cases{
      {"snowflake",
       {{0, -0.4, kC1, "the upright arm"},
        {0, 0, kC1, "the centre where the arms meet"},
        {0.5 * sinOf(kPi / 6), -0.5 * cosOf(kPi / 6), kNone, "between two arms"}}},
      {"firework",
       {{0.6, 0, kC1, "the first ray"},
        {0.6 * cosOf(kPi / 12), 0.6 * sinOf(kPi / 12), kNone, "between two rays"},
        {0, 0, kNone, "the empty middle"},
        {cosOf(0.26), sinOf(0.26), kC2, "the first spark"}}},
      {"crescent",
       {{0.35, -0.18, kNone, "the even-odd hole"},
        {-0.6, 0.2, kC1, "the moon"},
        {0.95, -0.18, kC1, "the part of the second circle outside the first"},
        {0.55, -0.45, kC2, "the star"}}},
      {"lantern",
       {{-0.7, 0.1, kHalo, "the halo"},
        {0.3, 0.05, kC1, "the body"},
        {0, 0.05, kC2, "the light"},
        {0, 0.66, kC1, "the base"},
        {0, -0.65, kC1, "the cap"}}},
      {"blossom",
       {{0, -0.5, kC1, "the upright petal"},
        {0.8 * sinOf(kPi / 5), -0.8 * cosOf(kPi / 5), kNone, "between two petals"},
        {0, 0, kC2, "the heart of the flower"}}},
      {"sun",
       {{0.8, 0, kC2, "the first ray"},
        {0.8 * cosOf(kPi / 10), 0.8 * sinOf(kPi / 10), kNone, "between two rays"},
        {0, 0, kC1, "the disc"}}},
      {"leaf",
       {{0.3, 0.1, kC1, "the blade"},
        {0, 0.5, kC2, "the midrib"},
        {0.75, 0, kNone, "beside the blade"}}},
      {"pumpkin",
       {{-0.7, 0.1, kC1, "the left lobe"},
        {0.42, 0.1, kRibOnRed, "the right rib"},
        {0, -0.7, kStalk, "the stalk"},
        {0.3, 0, kC2, "an eye"},
        {0, 0.43, kC2, "the mouth"}}},
      {"star",
       {{0, -0.7, kC1, "the upper point"},
        {0, 0, kC2, "the inner star"},
        {0.7 * sinOf(kPi / 5), -0.7 * cosOf(kPi / 5), kNone, "between two points"}}},
      {"heart",
       {{0, 0.2, kC1, "the middle"},
        {-0.4, -0.3, kC1, "the left lobe"},
        {0, -0.5, kNone, "the cleft"}}},
      {"gift",
       {{-0.5, 0.4, kC1, "the box"},
        {0, 0.5, kC2, "the upright ribbon"},
        {-0.5, 0.06, kC2, "the cross ribbon"},
        {-0.25, -0.5, kC2, "the left bow"},
        {0, -0.8, kNone, "above the bow"}}},
      {"bat",
       {{0, 0, kC1, "the body"},
        {-0.7, -0.1, kC1, "the left wing"},
        {0, -0.35, kNone, "the notch above the head"}}},
      {"confetti", {{0.4, 0.2, kC1, "the slip"}, {0, 0.35, kNone, "below the slip"}}},
  };
  return cases;
}

host::Image drawn(const std::string& motif, double s) {
  host::Image image(200, 200);
  host::Canvas canvas(image);
  drawMotif(canvas, motif, 100, 100, s, "#ff0000", "#0000ff");
  return image;
}

TEST(Motifs, GeometryPutsEachPartWhereItsTableSays) {
  for (const auto& c : motifCases()) {
    for (double s : {30.0, 80.0}) {
      const host::Image image = drawn(c.motif, s);
      image.writePng(testing::outPath(std::string("motif-") + c.motif + "-" + std::to_string(int(s)) + ".png"));
      for (const auto& p : c.probes) {
        const int x = static_cast<int>(std::floor(100 + p.x * s)), y = static_cast<int>(std::floor(100 + p.y * s));
        const host::Color got = image.pixel(x, y);
        EXPECT_TRUE(near(got, p.expected, 0.04))
            << c.motif << " at size " << s << ", " << p.what << " (" << x << ", " << y << "): " << got.r << " "
            << got.g << " " << got.b << " " << got.a;
      }
    }
  }
}

TEST(Motifs, EveryNameOfTheTableIsAMotif) {
  for (const auto& c : motifCases()) EXPECT_TRUE(isMotifName(c.motif)) << c.motif;
  for (const char* other : {"", "snow", "Star", "lanterns", "star "}) EXPECT_FALSE(isMotifName(other)) << other;
}

TEST(Motifs, AnUnknownNameLeavesTheSurfaceUntouched) {
  host::Image image(64, 64);
  host::Canvas canvas(image);
  canvas.setFillStyle("#336699");
  canvas.fillRect(10, 10, 30, 30);
  std::vector<unsigned char> before(image.data(), image.data() + image.stride() * image.height());
  drawMotif(canvas, "dragon", 32, 32, 30, "#ff0000", "#00ff00");
  EXPECT_EQ(std::memcmp(before.data(), image.data(), before.size()), 0);
}

TEST(Motifs, ColourTwoDefaultsToColourOne) {
  host::Image image(200, 200);
  host::Canvas canvas(image);
  drawMotif(canvas, "star", 100, 100, 60, "#ff0000");
  EXPECT_TRUE(near(image.pixel(100, 100), kC1));  // the inner star
}

TEST(Motifs, TheCanvasStateIsRestored) {
  host::Image image(100, 100);
  host::Canvas canvas(image);
  canvas.translate(5, 7);
  canvas.setGlobalAlpha(0.5);
  canvas.setLineWidth(3);
  drawMotif(canvas, "lantern", 50, 50, 20, "#ff0000", "#0000ff");
  const host::Matrix m = canvas.getTransform();
  EXPECT_DOUBLE_EQ(m.e, 5);
  EXPECT_DOUBLE_EQ(m.f, 7);
  EXPECT_DOUBLE_EQ(canvas.globalAlpha(), 0.5);
  EXPECT_DOUBLE_EQ(canvas.lineWidth(), 3);
  // The halo takes 0.35 of the opacity in force.
  EXPECT_NEAR(image.pixel(5 + 50 - 14, 7 + 52).a, 0.175, 0.02);
}

// A see-through snowflake is brighter where its six arms cross than along one arm (each arm is its
// own stroke); an opaque one is drawn the same either way.
TEST(Motifs, SeeThroughSnowflakeArmsAddUpAtTheCentre) {
  for (double opacity : {0.18, 1.0}) {
    host::Image image(100, 100);
    host::Canvas canvas(image);
    canvas.setGlobalAlpha(opacity);
    drawMotif(canvas, "snowflake", 50, 50, 40, "#ffffff");
    const double centre = image.pixel(50, 50).a;
    const double arm = image.pixel(50, 50 - 20).a;  // halfway up the arm pointing up
    EXPECT_NEAR(arm, opacity, 0.02) << opacity;
    EXPECT_NEAR(centre, 1 - std::pow(1 - opacity, 6), 0.03) << opacity;
  }
}

TEST(StarPath, VertexZeroPointsUpAndTheInnerRatioSetsTheWaist) {
  host::Image image(100, 100);
  host::Canvas canvas(image);
  starPath(canvas, 50, 50, 40);
  canvas.setFillStyle("#000000");
  canvas.fill();
  EXPECT_GT(image.pixel(50, 14).a, 0.9);  // near the top vertex (50, 10)
  EXPECT_LT(image.pixel(50, 86).a, 0.1);  // straight down lies between two points
  // Inner vertex 1 at angle -pi/2 + pi/5, distance 18: inside just short of it, outside past it.
  const double a = -std::numbers::pi / 2 + std::numbers::pi / 5;
  EXPECT_GT(image.pixel(int(50 + 15 * std::cos(a)), int(50 + 15 * std::sin(a))).a, 0.9);
  EXPECT_LT(image.pixel(int(50 + 22 * std::cos(a)), int(50 + 22 * std::sin(a))).a, 0.1);

  host::Image triangle(100, 100);
  host::Canvas t(triangle);
  starPath(t, 50, 50, 40, 3, 0.5);
  t.setFillStyle("#000000");
  t.fill();
  // Three points: vertices at -90, 30 and 150 degrees; straight down is an inner vertex at 20 px.
  EXPECT_GT(triangle.pixel(50, 66).a, 0.9);
  EXPECT_LT(triangle.pixel(50, 74).a, 0.1);
  EXPECT_GT(triangle.pixel(int(50 + 35 * std::cos(std::numbers::pi / 6)), int(50 + 35 * 0.5)).a, 0.9);
}

// ---- Item tile ----

const Palette kTilePalette{"#3060c0", "#102040", "#ffffff", "#ff0000", "#ffe0f0"};
const host::Color kGold = rgb(0xff, 0xe4, 0x8a);

host::Image tile(const std::string& motif, const std::string& style, double w = 120, double h = 120) {
  host::Image image(static_cast<int>(w), static_cast<int>(h));
  host::Canvas canvas(image);
  drawItemTile(canvas, w, h, kTilePalette, motif, style);
  return image;
}

TEST(ItemTile, GoldBorderOnlyForDeluxeAndSupporter) {
  const host::Image plain = tile("no-motif", "season");
  for (const char* style : {"season", "night", "shop", "theme", "deluxe", "supporter"}) {
    const host::Image image = tile("star", style);
    image.writePng(testing::outPath(std::string("tile-star-") + style + ".png"));
    const bool gold = std::string(style) == "deluxe" || std::string(style) == "supporter";
    // The border runs 2 px in from the edge, 6 px wide (0.05 w).
    for (auto [x, y] : {std::pair{2, 60}, std::pair{60, 117}, std::pair{117, 30}}) {
      if (gold) {
        EXPECT_TRUE(near(image.pixel(x, y), kGold)) << style << " at " << x << ", " << y;
      } else {
        EXPECT_TRUE(near(image.pixel(x, y), plain.pixel(x, y))) << style << " at " << x << ", " << y;
      }
    }
  }
}

TEST(ItemTile, DiagonalGradientFromBaseToDeep) {
  const host::Image image = tile("no-motif", "season");
  // At pixel (x, y) the gradient has gone (x + y + 1) / 240 of the way from base to deep.
  const auto along = [](int x, int y) {
    const double t = (x + y + 1) / 240.0;
    const auto mix = [t](int a, int b) { return (a + (b - a) * t) / 255; };
    return host::Color{mix(0x30, 0x10), mix(0x60, 0x20), mix(0xc0, 0x40), 1};
  };
  for (auto [x, y] : {std::pair{20, 20}, std::pair{60, 60}, std::pair{100, 100}, std::pair{100, 19}})
    EXPECT_TRUE(near(image.pixel(x, y), along(x, y), 3.0 / 255)) << x << ", " << y;
}

TEST(ItemTile, PatternAtEighteenPercentAndTheMotifAtFullOpacity) {
  const host::Image plain = tile("no-motif", "season");
  const host::Image image = tile("star", "season");
  // Pattern star a = 3 sits at (0.11 w, 0.83 h) = (13.2, 99.6) with size 14.4; its upper point
  // (clear of its inner star, which would lay a second coat) is light over the gradient at 0.18.
  const host::Color under = plain.pixel(13, 89), got = image.pixel(13, 89);
  const host::Color expected{under.r * 0.82 + 0.18, under.g * 0.82 + 0.18, under.b * 0.82 + 0.18, 1};
  EXPECT_TRUE(near(got, expected, 3.0 / 255)) << got.r << " " << got.g << " " << got.b;
  // The centre star: its inner star in accent, its points in light, both opaque.
  EXPECT_TRUE(near(image.pixel(60, 60), rgb(255, 0, 0)));
  EXPECT_TRUE(near(image.pixel(60, 35), rgb(255, 255, 255)));
}

TEST(ItemTile, CornerMotifShowsFaintlyOutsideTheRoundedCorner) {
  const host::Image plain = tile("no-motif", "season");
  const host::Image image = tile("star", "season");
  // (4, 5) lies outside the corner's arc (centre (19.2, 19.2), radius 19.2) and on the lower right
  // point of the pattern star at (0, 0), clear of its inner star.
  EXPECT_LT(plain.pixel(4, 5).a, 0.01);
  const host::Color corner = image.pixel(4, 5);
  EXPECT_NEAR(corner.a, 0.18, 0.02);
  EXPECT_TRUE(near(corner, {1, 1, 1, corner.a}));
}

// The tile drawn part by part straight onto the canvas, with nothing made aside: what the quicker
// drawing must look like.
void drawTileStepByStep(host::Canvas& canvas, double side, const std::string& motif, const std::string& style) {
  host::CanvasSaver saved(canvas);
  const double opacity = canvas.globalAlpha();
  canvas.beginPath();
  canvas.roundRect(0, 0, side, side, 0.16 * side);
  canvas.setFillStyle(host::Gradient::linear(0, 0, side, side).addStop(0, kTilePalette.base).addStop(1, kTilePalette.deep));
  canvas.fill();
  if (style == "deluxe") {
    canvas.beginPath();
    canvas.roundRect(2, 2, side - 4, side - 4, 0.14 * side);
    canvas.setStrokeStyle("#ffe48a");
    canvas.setLineWidth(std::max(2.0, 0.05 * side));
    canvas.stroke();
  }
  canvas.setGlobalAlpha(0.18 * opacity);
  for (int a = 0; a < 6; ++a) {
    drawMotif(canvas, motif, (37 * a % 100) / 100.0 * side, (61 * a % 100) / 100.0 * side, 0.12 * side,
              kTilePalette.light, kTilePalette.light);
  }
  canvas.setGlobalAlpha(opacity);
  drawMotif(canvas, motif, side / 2, side / 2, 0.3 * side, kTilePalette.light, kTilePalette.accent);
}

struct Difference {
  int largest = 0;      // of any channel, in 255ths
  double average = 0;   // over every channel of every pixel, in 255ths
};

Difference differenceOf(host::Image& a, host::Image& b) {
  Difference d;
  const int w = a.width(), h = a.height();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 4; ++c) {
        const int delta = std::abs(a.data()[y * a.stride() + 4 * x + c] - b.data()[y * b.stride() + 4 * x + c]);
        d.largest = std::max(d.largest, delta);
        d.average += delta;
      }
    }
  }
  d.average /= 4.0 * w * h;
  return d;
}

// The tile is drawn partly from pictures made aside (one row of the gradient, one copy of the faint
// motif); drawn upright at any scale and place, it matches the drawing made part by part: the
// gradient to a 255th, the faint motifs off by at most half a device pixel.
TEST(ItemTile, AlikeTheDrawingMadePartByPart) {
  struct Case {
    const char* motif;
    const char* style;
    double scale, dx, dy, opacity;
    int largest;     // in 255ths
    double average;  // in 255ths
  };
  const Case cases[] = {
      {"no-motif", "season", 2, 0, 0, 1, 1, 0.01},    {"no-motif", "season", 1.5, 3.25, 7.5, 1, 1, 0.01},
      // A faint motif a whole pixel off doubles the average or more.
      {"snowflake", "season", 2, 0, 0, 1, 64, 0.32},   {"firework", "deluxe", 2, 0, 0, 1, 64, 0.36},
      {"lantern", "night", 1, 0.5, 0.25, 1, 64, 0.26}, {"pumpkin", "season", 2, 10, 4, 0.6, 64, 0.18},
  };
  for (const Case& c : cases) {
    const double side = 96;
    const int pixels = static_cast<int>(std::ceil(side * c.scale + std::max(c.dx, c.dy))) + 2;
    host::Image quick(pixels, pixels), reference(pixels, pixels);
    for (host::Image* image : {&quick, &reference}) {
      host::Canvas canvas(*image);
      canvas.translate(c.dx, c.dy);
      canvas.scale(c.scale, c.scale);
      canvas.setGlobalAlpha(c.opacity);
      if (image == &quick) {
        drawItemTile(canvas, side, side, kTilePalette, c.motif, c.style);
      } else {
        drawTileStepByStep(canvas, side, c.motif, c.style);
      }
    }
    const Difference d = differenceOf(quick, reference);
    EXPECT_LE(d.largest, c.largest) << c.motif << " at scale " << c.scale;
    EXPECT_LE(d.average, c.average) << c.motif << " at scale " << c.scale;
  }
}

TEST(ItemTile, LeavesTheCanvasAsItFoundIt) {
  host::Image image(80, 80);
  host::Canvas canvas(image);
  canvas.setGlobalAlpha(0.7);
  drawItemTile(canvas, 80, 80, kTilePalette, "heart", "deluxe");
  EXPECT_DOUBLE_EQ(canvas.globalAlpha(), 0.7);
  EXPECT_NEAR(image.pixel(40, 10).a, 0.7, 0.02);  // the whole tile at the opacity in force
}

}  // namespace
}  // namespace sproutle::scene
