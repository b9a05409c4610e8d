#pragma once
// The garden's daylight, its cached background (sky, hills, grass and bed) and the two daylight
// effects drawn every frame: fireflies and the night tint.
#include <optional>
#include <string>

#include "host/canvas.h"
#include "host/local_time.h"
#include "scene/looks.h"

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

// 18 pulsing fireflies; nothing from u = 0.6 upward.
void drawFireflies(host::Canvas& canvas, double W, double H, double u, double time);

// A faint blue-violet veil over the whole window after dark; nothing in full day.
void drawNightTint(host::Canvas& canvas, double W, double H, double u);

}  // namespace sproutle::scene
