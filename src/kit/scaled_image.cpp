/*
 * Draws images at another size by scaling each one once into its own image and then copying that
 * image at whole device pixels. The copies are kept per thread, and one is used again when source,
 * size and sub-pixel placement match. Turned, mirrored or unscaled drawings go straight to the
 * canvas.
 */
#include "kit/scaled_image.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sproutle::kit {

namespace {

constexpr std::size_t kKeptCopies = 96;

// The copy matches the drawing to a 64th of a device pixel in size and in placement on the pixels.
struct CopyKey {
  cairo_surface_t* source;
  std::int64_t width, height, offsetX, offsetY;
  bool operator==(const CopyKey&) const = default;
};

struct Copy {
  CopyKey key;
  host::Image source;  // holds the source alive, so its address stays its own
  host::Image scaled;
};

// Rounding lets nearly equal sizes share a copy: 24.5 becomes 1568, and so does 24.501.
std::int64_t sixtyFourths(double v) { return static_cast<std::int64_t>(std::llround(v * 64)); }

// The returned reference points into `kept`, so it holds only until the next call on this thread,
// which may reorder or drop entries.
const host::Image& scaledCopy(const host::Image& image, double offsetX, double offsetY, double width, double height) {
  thread_local std::vector<Copy> kept;  // most recently used last
  const CopyKey key{image.surface(), sixtyFourths(width), sixtyFourths(height), sixtyFourths(offsetX),
                    sixtyFourths(offsetY)};
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i].key == key) {
      // Moves the hit to the back and shifts the later entries down by one, which keeps the front
      // the least recently used, the one dropped when the list is full.
      std::rotate(kept.begin() + static_cast<std::ptrdiff_t>(i), kept.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                  kept.end());
      return kept.back().scaled;
    }
  }
  // The sub-pixel offset needs room as well: offset 0.25 and width 24 give 25 pixels.
  host::Image scaled(static_cast<int>(std::ceil(offsetX + width)), static_cast<int>(std::ceil(offsetY + height)));
  {
    host::Canvas canvas(scaled);
    canvas.drawImage(image, offsetX, offsetY, width, height);
  }
  if (kept.size() >= kKeptCopies) kept.erase(kept.begin());
  kept.push_back({key, image, std::move(scaled)});
  return kept.back().scaled;
}

}  // namespace

void drawImageScaled(host::Canvas& canvas, const host::Image& image, double x, double y, double w, double h) {
  const host::Matrix m = canvas.getTransform();
  const double deviceW = m.a * w, deviceH = m.d * h;
  const bool sameSize = deviceW == image.width() && deviceH == image.height();
  // The negated comparisons also catch NaN, which a plain `<= 0` would let through.
  if (!image.valid() || m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d > 0) || sameSize || !(w > 0) || !(h > 0) ||
      !std::isfinite(x) || !std::isfinite(y)) {
    canvas.drawImage(image, x, y, w, h);
    return;
  }
  const double deviceX = m.a * x + m.e, deviceY = m.d * y + m.f;
  // A device position of 10.25 splits into pixel 10, where the copy is placed, and 0.25, which is
  // drawn into the copy. The final paint therefore needs no resampling.
  const double left = std::floor(deviceX), top = std::floor(deviceY);
  const host::Image& scaled = scaledCopy(image, deviceX - left, deviceY - top, deviceW, deviceH);
  cairo_t* cr = canvas.raw();
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, scaled.surface(), left, top);
  cairo_paint_with_alpha(cr, canvas.globalAlpha());
  cairo_restore(cr);
}

}  // namespace sproutle::kit
