#pragma once
// Gaussian-looking blurs: of an image in place, and of a drawn mask painted in one colour.
#include <functional>

#include "host/canvas.h"
#include "kit/box.h"

namespace sproutle::kit {

// Blurs `area` (pixels of the image) with three box passes that approach a Gaussian of `sigma`.
void blurPixels(host::Image& image, double sigma, Rect area);

// Paints what `drawMask` draws (in the canvas's coordinates, inside `bounds`) blurred by a Gaussian
// of `sigma` and tinted `color`. Works at a reduced resolution when the blur is wide.
void paintBlurred(host::Canvas& canvas, Rect bounds, double sigma, Color color,
                  const std::function<void(host::Canvas&)>& drawMask);

// Paints the soft shadow of the rectangle `cast` (a Gaussian of `sigma`) tinted `color`, leaving out
// `hole` (the part hidden under the box that casts it). Exact for square corners and close for
// corners up to twice sigma. False when the canvas is rotated or skewed (nothing is drawn then).
bool paintRectShadow(host::Canvas& canvas, Rect cast, double sigma, Color color, Rect hole);

}  // namespace sproutle::kit
