/*
 * Turns the clock into a daylight value and uses it to colour the background and to fade the
 * fireflies. The background is painted back to front into one image, and its key tells when that
 * image is out of date. Firefly places are computed afresh from the time, without stored state,
 * while the disc pictures are kept between frames and rebuilt when the scale or the veiled colour
 * changes.
 */
#include "scene/sky.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <cairo.h>

#include "scene/sprite_blit.h"

namespace sproutle::scene {

using host::Canvas;

// Takes the hours to the nearer end of the day, divides by the 1.5 hour ramp and clamps. 06:15
// gives 0.75 / 1.5 = 0.5; 22:00 gives -1, clamped to 0.
double daylight(const host::LocalTime& time) {
  const double h = time.hour + time.minute / 60.0;
  return std::min(1.0, std::max(0.0, std::min(h - 5.5, 20.5 - h) / 1.5));
}

void fillBackgroundKey(const BackgroundInputs& in, BackgroundKey& key) {
  key.W = in.W, key.H = in.H, key.scale = in.scale;
  // Tenths keep the picture from being redrawn for each small change of light: 0.50 and 0.54 both
  // give 5, so a ramp changes the key about every nine minutes.
  key.daylightTenth = roundHalfUp(10 * in.u);
  key.cell = in.cell, key.oy = in.oy;
  // Keeps a look with an empty id distinct from no look.
  key.hasLook = in.look != nullptr;
  if (in.look) {
    key.lookId.assign(in.look->id);
  } else {
    key.lookId.clear();
  }
}

BackgroundKey backgroundKey(const BackgroundInputs& in) {
  BackgroundKey key;
  fillBackgroundKey(in, key);
  return key;
}

namespace {

constexpr double kPi = std::numbers::pi;

void drawSkyAndStars(Canvas& canvas, const BackgroundInputs& in) {
  const double W = in.W, H = in.H, u = in.u;
  auto sky = host::Gradient::linear(0, 0, 0, 0.35 * H);
  sky.addStop(0, dayNightMix({120, 190, 255}, {16, 20, 52}, u));
  sky.addStop(1, dayNightMix({255, 226, 190}, {58, 44, 96}, u));
  canvas.setFillStyle(sky);
  canvas.fillRect(0, 0, W, 0.4 * H);

  // The factor 0.5 - u reaches zero where the stars stop, so they fade without a jump; at u = 0
  // their opacity runs from 0.2 to 0.425. Positions depend on n and the size alone, so a redraw
  // puts each star back in place.
  if (u < 0.5) {
    canvas.setFillStyle("#fff");
    for (int n = 0; n < 60; ++n) {
      canvas.setGlobalAlpha((0.5 - u) * (0.4 + 0.15 * (n % 4)));
      canvas.fillRect(std::fmod(137.0 * n, W), std::fmod(71.0 * n, 0.28 * H), 2, 2);
    }
    canvas.setGlobalAlpha(1);
  }

  canvas.beginPath();
  canvas.arc(0.86 * W, 0.19 * H, 0.045 * std::min(W, H), 0, 2 * kPi);
  canvas.setFillStyle(u > 0.5 ? "rgba(255,240,190,.95)" : "rgba(240,240,255,.9)");
  canvas.fill();
}

// The crest is a fraction of H, with one sine wave of 0.025 H across the width. Its phase follows
// the crest, so the two hills do not run parallel. The front hill dips to 0.295 H at most, just
// above the grass at 0.3 H, which then hides the flat foot at 0.4 H.
void drawHill(Canvas& canvas, double W, double H, double u, double crest, Rgb color, double opacity) {
  canvas.beginPath();
  canvas.moveTo(0, 0.4 * H);
  for (double x = 0; x <= W; x += 20) {
    canvas.lineTo(x, crest * H + 0.025 * H * std::sin(2 * kPi * x / W + 20 * crest));
  }
  canvas.lineTo(W, 0.4 * H);
  canvas.closePath();
  canvas.setFillStyle(dayNightMix(color, scaled(color, 0.28), u));
  canvas.setGlobalAlpha(opacity);
  canvas.fill();
  canvas.setGlobalAlpha(1);
}

void drawGrass(Canvas& canvas, const BackgroundInputs& in) {
  const double W = in.W, H = in.H, u = in.u;
  const Rgb grass = in.look ? in.look->grass : Rgb{126, 200, 110};
  const Rgb deepGrass = in.look ? scaled(in.look->grass, 0.75) : Rgb{88, 160, 86};
  auto field = host::Gradient::linear(0, 0.3 * H, 0, H);
  field.addStop(0, dayNightMix(grass, {30, 60, 52}, u));
  field.addStop(1, dayNightMix(deepGrass, {20, 42, 40}, u));
  canvas.setFillStyle(field);
  canvas.fillRect(0, 0.3 * H, W, 0.7 * H);

  // The tufts keep their colour whatever the look.
  canvas.setFillStyle(dayNightMix({150, 220, 120}, {40, 76, 64}, u));
  for (int n = 0; n < 160; ++n) {
    const double x = std::fmod(97.0 * n, W), y = 0.33 * H + std::fmod(53.0 * n, 0.67 * H);
    canvas.fillRect(x, y, 2, 6);
    canvas.fillRect(x + 3, y + 2, 2, 5);
  }
}

void drawBed(Canvas& canvas, const BackgroundInputs& in) {
  const double c = in.cell, u = in.u;
  const Rgb bed = in.look ? in.look->bed : Rgb{110, 170, 96};
  canvas.beginPath();
  // Four by five cells with a margin of 0.18 c on each side: 4 + 2 x 0.18 = 4.36.
  canvas.roundRect(in.ox - 0.18 * c, in.oy - 0.18 * c, 4.36 * c, 5.36 * c, 0.3 * c);
  canvas.setFillStyle(dayNightMix(bed, {26, 52, 46}, u));
  canvas.fill();
  canvas.setStrokeStyle(dayNightMix({235, 225, 205}, {90, 86, 100}, u));
  canvas.setLineWidth(std::max(3.0, 0.06 * c));
  canvas.setLineDash({0.12 * c, 0.08 * c});
  canvas.stroke();
  canvas.setLineDash({});
}

}  // namespace

// The order matters: the grass covers the feet of the hills and the lower sky, and the bed lies on
// the grass.
void drawBackground(host::Image& image, const BackgroundInputs& in) {
  image.clear();
  Canvas canvas(image);
  canvas.scale(in.scale, in.scale);
  drawSkyAndStars(canvas, in);
  const Rgb backHill = in.look ? in.look->hill : Rgb{120, 200, 140};
  const Rgb frontHill = in.look ? scaled(in.look->hill, 0.85) : Rgb{90, 180, 110};
  drawHill(canvas, in.W, in.H, in.u, 0.22, backHill, 0.9);
  drawHill(canvas, in.W, in.H, in.u, 0.27, frontHill, 1);
  drawGrass(canvas, in);
  drawBed(canvas, in);
}

std::array<FireflyPlace, kFireflies> fireflyPlaces(double W, double H, double u, double time) {
  std::array<FireflyPlace, kFireflies> places;
  for (int e = 0; e < kFireflies; ++e) {
    // Adding W keeps the sum positive when firefly 0 sways up to 40 px left, as fmod would keep a
    // negative sign; one that leaves at one side comes back at the other.
    places[e].x = std::fmod(211.0 * e + 40 * std::sin(0.7 * time + e) + W, W);
    places[e].y = 0.35 * H + std::fmod(131.0 * e, 0.6 * H) + 20 * std::cos(time + e);
    // Pulses between 0 and 0.6 - u; from u = 0.6 on it is never positive, and draw() skips such
    // places.
    places[e].alpha = (0.6 - u) * (0.5 + 0.5 * std::sin(3 * time + e));
  }
  return places;
}

namespace {
constexpr double kFireflyRadius = 2.5;
}  // namespace

void Fireflies::draw(Canvas& canvas, const std::array<FireflyPlace, kFireflies>& places, const Veil& veil,
                     const host::PixelRect* area, double scale) {
  const host::Color color = veil.over("rgba(255,240,140,.9)");
  if (scale != scale_ || !(color == color_)) {
    scale_ = scale;
    color_ = color;
    // At scale 1.5 the radius is 3.75, so reach is 5 and the side 12; a disc moved by 0.75 ends at
    // 9.5, still inside.
    reach_ = static_cast<int>(std::ceil(kFireflyRadius * scale)) + 1;
    const int side = 2 * reach_ + 2;
    for (int i = 0; i < kSteps * kSteps; ++i) {
      pictures_[i] = host::Image(side, side);
      Canvas picture(pictures_[i]);
      picture.setFillStyle(color);
      picture.beginPath();
      // The column i % 4 is the shift in x and the row i / 4 the shift in y, in quarters: picture
      // 6 is moved by 0.5 and 0.25.
      picture.arc(reach_ + static_cast<double>(i % kSteps) / kSteps, reach_ + static_cast<double>(i / kSteps) / kSteps,
                  kFireflyRadius * scale, 0, 2 * kPi);
      picture.fill();
    }
  }
  cairo_t* cr = canvas.raw();
  for (const FireflyPlace& place : places) {
    if (place.alpha <= 0 || (area && !area->overlaps(fireflyPixels(place, scale)))) continue;
    // Rounds to the nearest quarter pixel, then splits off the whole pixels: 15.45 becomes 62
    // quarters, so pixel 15 and step 2. Floor keeps the step within 0 to 3 for negative positions
    // too: -1 quarter is pixel -1, step 3.
    const double x = std::round(place.x * scale * kSteps), y = std::round(place.y * scale * kSteps);
    const int left = static_cast<int>(std::floor(x / kSteps)), top = static_cast<int>(std::floor(y / kSteps));
    const int step = static_cast<int>(x - left * kSteps) + kSteps * static_cast<int>(y - top * kSteps);
    cairo_save(cr);
    cairo_new_path(cr);
    // The pictures are already in device pixels, so the canvas's scale must not apply to them
    // again.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, pictures_[step].surface(), left - reach_, top - reach_);
    cairo_paint_with_alpha(cr, std::min(1.0, place.alpha));
    cairo_restore(cr);
  }
}

host::PixelRect fireflyPixels(const FireflyPlace& place, double scale) {
  const double r = kFireflyRadius;
  return host::pixelsCovering(place.x - r, place.y - r, 2 * r, 2 * r, scale, 1);
}

}  // namespace sproutle::scene
