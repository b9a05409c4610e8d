#pragma once
// The garden's daylight, its cached background (sky, hills, grass and bed) and the fireflies drawn
// every frame. The night tint is a veil (veil.h).
#include <array>
#include <optional>
#include <string>

#include "host/canvas.h"
#include "host/pixel_region.h"
#include "host/local_time.h"
#include "scene/cosmetics.h"
#include "scene/veil.h"

namespace sproutle::scene {

// 0 at night, 1 in full day, ramping over 05:30-07:00 and 19:00-20:30; seconds are ignored.
double daylight(const host::LocalTime& time);

struct BackgroundInputs {
  double W = 0, H = 0;  // logical px
  double scale = 1;     // device px per logical px
  double u = 1;         // daylight
  double cell = 0, ox = 0, oy = 0;
  const GardenLook* look = nullptr;
};

// What the background is drawn from, as far as it shows: the size, scale, daylight tenth, cell,
// grid top and look (known by its id). Equal keys draw equal pictures.
struct BackgroundKey {
  double W = 0, H = 0, scale = 0, daylightTenth = 0, cell = 0, oy = 0;
  bool hasLook = false;
  std::string lookId;
  bool operator==(const BackgroundKey&) const = default;
};
// Fills `key` from `in`, reusing the room its text already has.
void fillBackgroundKey(const BackgroundInputs& in, BackgroundKey& key);
BackgroundKey backgroundKey(const BackgroundInputs& in);

// Draws the background into `image`, which must have round(W x scale) x round(H x scale) pixels.
void drawBackground(host::Image& image, const BackgroundInputs& in);

// Where each firefly shows at Scene time `time`: its centre (logical px) and opacity.
struct FireflyPlace {
  double x = 0, y = 0, alpha = 0;
};
inline constexpr int kFireflies = 18;
std::array<FireflyPlace, kFireflies> fireflyPlaces(double W, double H, double u, double time);
// 18 pulsing fireflies, each a disc of radius 2.5 in "rgba(255,240,140,.9)" as it shows through the
// veil; the Scene shows them only while u is below 0.6. The disc is drawn once for each quarter of a
// device pixel it can be moved by, and each firefly is placed as one of those pictures on whole
// device pixels: filling a circle for each firefly in each frame costs several times more.
class Fireflies {
 public:
  // Draws those touching `area` (device px; all of them when it is null). The canvas's transform is
  // a plain scale by `scale`.
  void draw(host::Canvas& canvas, const std::array<FireflyPlace, kFireflies>& places, const Veil& veil,
            const host::PixelRect* area, double scale);

 private:
  static constexpr int kSteps = 4;  // offsets per device pixel
  double scale_ = 0;
  host::Color color_;
  int reach_ = 0;  // device px from a picture's corner to the disc's centre at offset 0
  std::array<host::Image, kSteps * kSteps> pictures_;
};
// The device pixels a firefly touches.
host::PixelRect fireflyPixels(const FireflyPlace& place, double scale);

}  // namespace sproutle::scene
