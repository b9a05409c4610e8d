#pragma once
// Blurring what already lies on the frame behind a box (the modal backdrop).
#include "host/canvas.h"
#include "kit/box.h"

namespace sproutle::kit {

// Blurs the frame's pixels under `area` (logical pixels at `scale`) by a Gaussian of `radius`
// logical pixels.
void blurBehind(host::Canvas& frame, Rect area, double radius, double scale);

}  // namespace sproutle::kit
