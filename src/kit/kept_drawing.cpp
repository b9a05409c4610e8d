/*
 * Paints a small drawing through an image of it, kept per thread under a key made of the caller's
 * text, the fraction of a device pixel it starts at and the canvas scale. A miss runs the callback
 * on a canvas over a new image; hit or miss, the image is then copied to whole device pixels.
 * Turned, mirrored, translucent or oversized requests return false before anything is painted.
 */
#include "kit/kept_drawing.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sproutle::kit {

namespace {

constexpr int kLargestSide = 200;  // device pixels
constexpr std::size_t kKeptDrawings = 64;

struct Kept {
  std::string key;
  host::Image image;
};

std::int64_t sixtyFourths(double v) { return static_cast<std::int64_t>(std::llround(v * 64)); }

}  // namespace

bool drawKept(host::Canvas& canvas, Rect bounds, const std::string& what,
              const std::function<void(host::Canvas&)>& draw) {
  const host::Matrix m = canvas.getTransform();
  if (m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d > 0) || canvas.globalAlpha() != 1) return false;
  const double left = m.a * bounds.x + m.e, top = m.d * bounds.y + m.f;
  if (!std::isfinite(left) || !std::isfinite(top)) return false;
  // Rounding outwards keeps partly covered edge pixels: at scale 2 with an offset of 0.5, x from
  // 5.2 to 25.2 maps to 10.9 to 50.9, so ox is 10 and w is 41.
  const int ox = static_cast<int>(std::floor(left)), oy = static_cast<int>(std::floor(top));
  const int w = static_cast<int>(std::ceil(m.a * bounds.right() + m.e)) - ox;
  const int h = static_cast<int>(std::ceil(m.d * bounds.bottom() + m.f)) - oy;
  if (w <= 0 || h <= 0 || w > kLargestSide || h > kLargestSide) return false;

  std::string key = what;
  const std::int64_t placement[4] = {sixtyFourths(left - ox), sixtyFourths(top - oy), sixtyFourths(m.a),
                                     sixtyFourths(m.d)};
  key.append(reinterpret_cast<const char*>(placement), sizeof placement);

  thread_local std::vector<Kept> kept;  // most recently used last
  const host::Image* image = nullptr;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i].key == key) {
      std::rotate(kept.begin() + static_cast<std::ptrdiff_t>(i), kept.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                  kept.end());
      image = &kept.back().image;
      break;
    }
  }
  if (!image) {
    host::Image made(w, h);
    {
      host::Canvas drawing(made);
      drawing.setTransform(host::Matrix{m.a, 0, 0, m.d, m.e - ox, m.f - oy});
      draw(drawing);
    }
    // The callback has finished by now, so a nested drawKept inside it cannot move entries under a
    // pointer held here. The front entry is the one unused for longest.
    if (kept.size() >= kKeptDrawings) kept.erase(kept.begin());
    kept.push_back({std::move(key), std::move(made)});
    image = &kept.back().image;
  }
  cairo_t* cr = canvas.raw();
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, image->surface(), ox, oy);
  cairo_paint(cr);
  cairo_restore(cr);
  return true;
}

}  // namespace sproutle::kit
