#include "kit/backdrop.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kit/blur.h"

namespace sproutle::kit {

namespace {

constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FFull;

// Each pixel of the answer is the average of a `shrink` × `shrink` block of `source` from (x0, y0).
// Sums down the rows run two pixels at a time in 16-bit lanes of a 64-bit word: the even bytes of
// two pixels (blue, red) in one word and the odd ones (green, alpha) in another. A lane holds up to
// 257 rows of one column.
host::Image averagedDown(host::Image& source, int x0, int y0, int w, int h, int shrink) {
  host::Image small(w, h);
  cairo_surface_flush(source.surface());
  const std::uint8_t* from = source.data();
  const int fromStride = source.stride();
  std::uint8_t* to = small.data();
  const int toStride = small.stride();
  const int spanPixels = std::min(w * shrink, source.width() - x0);
  const int pairs = (spanPixels + 1) / 2;
  std::vector<std::uint64_t> evens(static_cast<std::size_t>(pairs)), odds(static_cast<std::size_t>(pairs));
  for (int y = 0; y < h; ++y) {
    std::fill(evens.begin(), evens.end(), 0);
    std::fill(odds.begin(), odds.end(), 0);
    const int firstRow = y0 + y * shrink;
    const int rows = std::max(1, std::min(shrink, source.height() - firstRow));
    for (int dy = 0; dy < rows; ++dy) {
      const std::uint8_t* line = from + (firstRow + dy) * fromStride + x0 * 4;
      for (int i = 0; i < spanPixels / 2; ++i) {
        std::uint64_t two;
        std::memcpy(&two, line + i * 8, sizeof two);
        evens[i] += two & kEvenBytes;
        odds[i] += (two >> 8) & kEvenBytes;
      }
      if (spanPixels % 2) {
        std::uint32_t one;
        std::memcpy(&one, line + (spanPixels - 1) * 4, sizeof one);
        evens[pairs - 1] += one & kEvenBytes;
        odds[pairs - 1] += (one >> 8) & kEvenBytes;
      }
    }
    std::uint8_t* out = to + y * toStride;
    for (int x = 0; x < w; ++x) {
      const int first = x * shrink;
      const int columns = std::max(1, std::min(shrink, spanPixels - first));
      std::uint32_t total[4] = {0, 0, 0, 0};  // bytes 0..3 of the pixels
      for (int dx = 0; dx < columns; ++dx) {
        const int pixel = first + dx;
        const int lane = (pixel % 2) * 32;  // the second pixel of a pair sits in the upper half
        const std::uint64_t even = evens[pixel / 2] >> lane, odd = odds[pixel / 2] >> lane;
        total[0] += even & 0xFFFF;
        total[2] += (even >> 16) & 0xFFFF;
        total[1] += odd & 0xFFFF;
        total[3] += (odd >> 16) & 0xFFFF;
      }
      const std::uint32_t count = static_cast<std::uint32_t>(rows * columns);
      if (std::has_single_bit(count)) {  // whole blocks: a shift instead of four divisions
        const int shift = std::countr_zero(count);
        for (int c = 0; c < 4; ++c) out[x * 4 + c] = static_cast<std::uint8_t>(total[c] >> shift);
      } else {
        for (int c = 0; c < 4; ++c) out[x * 4 + c] = static_cast<std::uint8_t>(total[c] / count);
      }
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
  const double shrink = std::clamp(std::floor(sigma), 1.0, 256.0);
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
