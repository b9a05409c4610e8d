#pragma once
// Gradient fills drawn from images made once: pixman works out a gradient pixel by pixel, which
// costs a sheet-sized panel about a millisecond each time it is drawn.
#include <optional>

#include "host/canvas.h"
#include "kit/box.h"
#include "kit/shape.h"

namespace sproutle::kit {

// Fills `shape` with the gradient `fill` spread over `box`, as a direct fill would, from a kept image
// of the gradient. False (nothing drawn) when the fill is no gradient or the canvas is rotated.
bool fillWithGradientImage(host::Canvas& canvas, const Shape& shape, const Fill& fill, Rect box,
                           const host::Paint& paint);

}  // namespace sproutle::kit
