#include "kit/backdrop.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kit/blur.h"

namespace sproutle::kit {

namespace {

// Each pixel of the answer is the average of a `shrink` × `shrink` block of `source` from (x0, y0).
host::Image averagedDown(host::Image& source, int x0, int y0, int w, int h, int shrink) {
  host::Image small(w, h);
  cairo_surface_flush(source.surface());
  const std::uint8_t* from = source.data();
  const int fromStride = source.stride();
  std::uint8_t* to = small.data();
  const int toStride = small.stride();
  // Sums of `shrink` rows along the whole span, then of `shrink` columns of those.
  const int spanPixels = std::min(w * shrink, source.width() - x0);
  std::vector<std::uint32_t> columnSums(static_cast<std::size_t>(spanPixels) * 4);
  for (int y = 0; y < h; ++y) {
    std::fill(columnSums.begin(), columnSums.end(), 0);
    const int firstRow = y0 + y * shrink;
    const int rows = std::max(1, std::min(shrink, source.height() - firstRow));
    for (int dy = 0; dy < rows; ++dy) {
      const std::uint8_t* line = from + (firstRow + dy) * fromStride + x0 * 4;
      for (int i = 0; i < spanPixels * 4; ++i) columnSums[i] += line[i];
    }
    std::uint8_t* out = to + y * toStride;
    for (int x = 0; x < w; ++x) {
      const int first = x * shrink;
      const int columns = std::max(1, std::min(shrink, spanPixels - first));
      std::uint32_t total[4] = {0, 0, 0, 0};
      for (int dx = 0; dx < columns; ++dx) {
        for (int c = 0; c < 4; ++c) total[c] += columnSums[(first + dx) * 4 + c];
      }
      const std::uint32_t count = static_cast<std::uint32_t>(rows * columns);
      for (int c = 0; c < 4; ++c) out[x * 4 + c] = static_cast<std::uint8_t>(total[c] / count);
    }
  }
  cairo_surface_mark_dirty(small.surface());
  return small;
}

}  // namespace

void blurBehind(host::Canvas& frame, Rect area, double radius, double scale) {
  host::Image& target = frame.target();
  const double x0 = std::clamp(std::floor(area.x * scale), 0.0, static_cast<double>(target.width()));
  const double y0 = std::clamp(std::floor(area.y * scale), 0.0, static_cast<double>(target.height()));
  const double x1 = std::clamp(std::ceil(area.right() * scale), 0.0, static_cast<double>(target.width()));
  const double y1 = std::clamp(std::ceil(area.bottom() * scale), 0.0, static_cast<double>(target.height()));
  if (x1 - x0 < 2 || y1 - y0 < 2 || !(radius > 0)) return;
  // A blur this soft loses little at one pixel per sigma, and costs far less.
  const double sigma = radius * scale;
  const double shrink = std::max(1.0, std::floor(sigma));
  const int w = std::max(1, static_cast<int>(std::ceil((x1 - x0) / shrink)));
  const int h = std::max(1, static_cast<int>(std::ceil((y1 - y0) / shrink)));
  host::Image small = averagedDown(target, static_cast<int>(x0), static_cast<int>(y0), w, h, static_cast<int>(shrink));
  blurPixels(small, sigma / shrink, Rect{0, 0, static_cast<double>(w), static_cast<double>(h)});
  // Back at full size, replacing what was there (the quickest way through pixman).
  cairo_t* cr = frame.raw();
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  cairo_clip(cr);
  cairo_translate(cr, x0, y0);
  cairo_scale(cr, shrink, shrink);
  cairo_set_source_surface(cr, small.surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace sproutle::kit
