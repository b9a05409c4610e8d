#pragma once
// A part of a layer drawn once into its own image, placed in device pixels, and the drawing into it.
#include <functional>
#include <vector>

#include "host/canvas.h"
#include "kit/box.h"

namespace sproutle::kit {

struct DeviceRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const DeviceRect&) const = default;
};

// The device pixels in both (empty when none).
DeviceRect within(DeviceRect a, DeviceRect b);

// Device pixels that cover `area` (logical) at `scale`.
DeviceRect deviceRectOf(Rect area, double scale);

struct Surface {
  int x = 0, y = 0;  // device pixels
  host::Image image;
  DeviceRect placed() const { return {x, y, image.width(), image.height()}; }
};

using SurfaceDrawing = std::function<void(host::Canvas&)>;

// Draws into the whole surface, in logical coordinates.
void paintInto(Surface& surface, double scale, const SurfaceDrawing& draw);

// Draws again the parts of `surface` under `damage` (logical rectangles), on whole device pixels, so
// that they come out exactly as a drawing of the whole would.
void repaintInto(Surface& surface, double scale, const std::vector<Rect>& damage, const SurfaceDrawing& draw);

}  // namespace sproutle::kit
