#pragma once
// Images drawn at another size, from a kept copy at that size: scaling a 96 px icon down with a
// good filter each time costs far more than copying the result.
#include "host/canvas.h"

namespace sproutle::kit {

// Draws `image` into the rectangle (x, y, w, h) of the canvas's coordinates, as Canvas::drawImage does.
void drawImageScaled(host::Canvas& canvas, const host::Image& image, double x, double y, double w, double h);

}  // namespace sproutle::kit
