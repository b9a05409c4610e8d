#pragma once
// The maker's artwork, drawn by the program: the mark (a sprout with two leaves) beside the brand
// line, and the "tavimo" logo on the splash and the menu.
#include "host/canvas.h"

namespace sproutle::ui {

inline constexpr double kMarkWidth = 36, kMarkHeight = 17;
inline constexpr double kLogoWidth = 790.7, kLogoHeight = 143.3;

// Draws the mark stretched into the box (x, y, w, h).
void drawMakerMark(host::Canvas& canvas, double x, double y, double w, double h);
// Draws the logo w wide at (x, y); its height follows the 790.7 × 143.3 aspect.
void drawMakerLogo(host::Canvas& canvas, double x, double y, double w);

// Off-screen renderings at a device scale, for image boxes.
host::Image makerMarkImage(double scale);
host::Image makerLogoImage(double width, double scale);

}  // namespace sproutle::ui
