#pragma once
// The drawing primitives shared by plants, decorations, fairies and icons. Each draws in the
// canvas's current coordinates and, like any canvas call, leaves behind what it set unless it says
// it restores the state.
#include <string_view>

#include "host/canvas.h"

namespace sproutle::scene {

// Outlines every plant, decoration and icon drawing.
inline constexpr std::string_view kInk = "#2a1f2e";
inline constexpr std::string_view kLeafGreen = "#4caf50";

// A leaf of length `length` from (x, y) pointing along `angle`, with its midrib. State restored.
void drawLeaf(host::Canvas& canvas, double x, double y, double length, double angle,
              std::string_view color = kLeafGreen);

// A stem from (x, y0) up to (x, y1), inked then green; round caps, width w and the green stroke stay set.
void drawStem(host::Canvas& canvas, double x, double y0, double y1, double width, double bend = 0);

// A filled disc; when outlined, its ink outline's width and colour stay set.
void drawDot(host::Canvas& canvas, double x, double y, double radius, const host::Paint& fill,
             bool outlined = true);
void drawDot(host::Canvas& canvas, double x, double y, double radius, std::string_view fill,
             bool outlined = true);

// A soft radial glow fading from `color` at the centre to nothing at `radius`.
void drawGlow(host::Canvas& canvas, double x, double y, double radius, std::string_view color);

}  // namespace sproutle::scene
