/*
 * Draws logical content into images placed in device pixels, either whole or only where damaged.
 * Both ways set up the same transform, so a repaint lines up with the pixels already there.
 */
#include "kit/surface.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace sproutle::kit {

DeviceRect within(DeviceRect a, DeviceRect b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// The edges are rounded outwards, not the width: x 0.5 and width 1 at scale 1 cover pixels 0 and
// 1, so the width is 2.
DeviceRect deviceRectOf(Rect area, double scale) {
  DeviceRect r;
  r.x = static_cast<int>(std::floor(area.x * scale));
  r.y = static_cast<int>(std::floor(area.y * scale));
  r.w = static_cast<int>(std::ceil(area.right() * scale)) - r.x;
  r.h = static_cast<int>(std::ceil(area.bottom() * scale)) - r.y;
  return r;
}

void paintInto(Surface& surface, double scale, const SurfaceDrawing& draw) {
  if (!surface.image.valid()) return;
  host::Canvas canvas(surface.image);
  // The shift comes before the scale because the surface's position is already in device pixels.
  canvas.translate(-surface.x, -surface.y);
  canvas.scale(scale, scale);
  draw(canvas);
}

void repaintInto(Surface& surface, double scale, const std::vector<Rect>& damage, const SurfaceDrawing& draw) {
  if (!surface.image.valid()) return;
  host::Canvas canvas(surface.image);
  cairo_t* cr = canvas.raw();
  cairo_new_path(cr);
  bool any = false;
  for (const Rect& area : damage) {
    const DeviceRect r = deviceRectOf(area, scale);
    const int x0 = std::max(r.x - surface.x, 0), y0 = std::max(r.y - surface.y, 0);
    const int x1 = std::min(r.x + r.w - surface.x, surface.image.width());
    const int y1 = std::min(r.y + r.h - surface.y, surface.image.height());
    if (x1 <= x0 || y1 <= y0) continue;
    // Added while the transform is still the identity, so the clip falls on whole pixels and no
    // edge is partly redrawn.
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    any = true;
  }
  if (!any) {
    cairo_new_path(cr);
    return;
  }
  cairo_clip(cr);
  // The old pixels are cleared first; translucent content drawn over itself would otherwise grow
  // denser with each repaint.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  canvas.translate(-surface.x, -surface.y);
  canvas.scale(scale, scale);
  draw(canvas);
}

}  // namespace sproutle::kit
