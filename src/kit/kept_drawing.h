#pragma once
// Small drawings made again and again the same (the border of every button in a list) are drawn
// once into an image and copied from it afterwards: copying a button's border costs a tenth of
// tracing its rounded outline again.
#include <functional>
#include <string>

#include "host/canvas.h"
#include "kit/box.h"

namespace sproutle::kit {

// Draws what `draw` paints inside `bounds` (canvas coordinates) from a kept image, made the first
// time this `what` is drawn at this size and place on the device pixels. `what` must tell apart
// everything that changes the drawing. False (nothing drawn) when the drawing is too large to keep
// or the canvas is rotated or translucent.
bool drawKept(host::Canvas& canvas, Rect bounds, const std::string& what,
              const std::function<void(host::Canvas&)>& draw);

}  // namespace sproutle::kit
