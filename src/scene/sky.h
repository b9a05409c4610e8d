#pragma once
// The garden's daylight, its cached background (sky, hills, grass and bed) and the fireflies drawn
// every frame. The night tint is a veil (veil.h).
#include <optional>
#include <string>

#include "host/canvas.h"
#include "host/local_time.h"
#include "scene/looks.h"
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

// Changes exactly with the size, scale, daylight tenth, cell, grid top and look.
std::string backgroundKey(const BackgroundInputs& in);

// Draws the background into `image`, which must have round(W x scale) x round(H x scale) pixels.
void drawBackground(host::Image& image, const BackgroundInputs& in);

// A firefly: a disc of radius 2.5 in "rgba(255,240,140,.9)" as it shows through the veil, drawn once
// at the device scale with room around it for its soft edge.
struct FireflyDisc {
  static constexpr double kReach = 3.5;  // logical px from the centre to the picture's edge
  double scale = 0;
  Veil veil;
  host::Image image;
};
FireflyDisc fireflyDisc(double scale, const Veil& veil);

// 18 pulsing fireflies; nothing from u = 0.6 upward.
void drawFireflies(host::Canvas& canvas, double W, double H, double u, double time, const FireflyDisc& disc);

}  // namespace sproutle::scene
