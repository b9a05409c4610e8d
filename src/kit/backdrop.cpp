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

// Two pixels' channels, 16 bits each (GCC and Clang turn these into vector instructions).
using Lanes = std::uint16_t __attribute__((vector_size(16)));
using LaneBytes = std::uint8_t __attribute__((vector_size(8)));

// Each pixel of the answer is the average of a `shrink` × `shrink` block of `source` from (x0, y0).
// The rows of a block are summed two pixels at a time in 16-bit lanes (up to 257 rows fit), then
// the columns of each block.
// The answer is written into `small` (w × h), every pixel of it.
void averageDown(host::Image& source, int x0, int y0, int w, int h, int shrink, host::Image& small) {
  cairo_surface_flush(source.surface());
  const std::uint8_t* from = source.data();
  const int fromStride = source.stride();
  std::uint8_t* to = small.data();
  const int toStride = small.stride();
  const int spanPixels = std::min(w * shrink, source.width() - x0);
  const int pairs = (spanPixels + 1) / 2;
  // Kept from frame to frame: fresh memory of this size costs page faults on every frame.
  thread_local std::vector<Lanes> sums;
  sums.resize(static_cast<std::size_t>(pairs));
  for (int y = 0; y < h; ++y) {
    std::fill(sums.begin(), sums.end(), Lanes{});
    const int firstRow = y0 + y * shrink;
    const int rows = std::max(1, std::min(shrink, source.height() - firstRow));
    for (int dy = 0; dy < rows; ++dy) {
      const std::uint8_t* line = from + (firstRow + dy) * fromStride + x0 * 4;
      for (int i = 0; i < spanPixels / 2; ++i) {
        LaneBytes two;
        std::memcpy(&two, line + i * 8, sizeof two);
        sums[i] += __builtin_convertvector(two, Lanes);
      }
      if (spanPixels % 2) {
        LaneBytes one{};
        std::memcpy(&one, line + (spanPixels - 1) * 4, 4);
        sums[pairs - 1] += __builtin_convertvector(one, Lanes);
      }
    }
    std::uint8_t* out = to + y * toStride;
    for (int x = 0; x < w; ++x) {
      const int first = x * shrink;
      const int columns = std::max(1, std::min(shrink, spanPixels - first));
      std::uint32_t total[4] = {0, 0, 0, 0};
      for (int dx = 0; dx < columns; ++dx) {
        const int pixel = first + dx;
        const Lanes& pair = sums[pixel / 2];
        const int lane = (pixel % 2) * 4;
        for (int c = 0; c < 4; ++c) total[c] += pair[lane + c];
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
}

// Where an output pixel samples the small image along one axis: between pixels `first` and `second`
// (edges repeated), `weight` 256ths of the way to the second.
struct Tap {
  int first = 0, second = 0;
  std::uint16_t weight = 0;
};

std::vector<Tap> tapsAlong(int outputs, int inputs, int shrink) {
  std::vector<Tap> taps(static_cast<std::size_t>(outputs));
  for (int k = 0; k < outputs; ++k) {
    // The output pixel's centre in input pixels, measured from the first input pixel's centre.
    const double at = (k + 0.5) / shrink - 0.5;
    const double below = std::floor(at);
    const int i = static_cast<int>(below);
    taps[k] = {std::clamp(i, 0, inputs - 1), std::clamp(i + 1, 0, inputs - 1),
               static_cast<std::uint16_t>(std::lround((at - below) * 256))};
  }
  return taps;
}

// Spreads `small` over the device rectangle [x0, x1) × [y0, y1) of `target`, each of its pixels
// standing for shrink × shrink, blended linearly between pixel centres with the edges repeated (a
// bilinear enlargement). Each small row is widened once; every output row then blends two of them.
void spreadOver(host::Image& target, int x0, int y0, int x1, int y1, const host::Image& small, int shrink) {
  const int outW = x1 - x0, outH = y1 - y0;
  const std::vector<Tap> across = tapsAlong(outW, small.width(), shrink);
  const std::vector<Tap> down = tapsAlong(outH, small.height(), shrink);
  const int pairs = (outW + 1) / 2;
  const int lanes = pairs * 8;
  // The weights of each pair of output pixels, for their first and their second taps.
  std::vector<Lanes> keepWeights(static_cast<std::size_t>(pairs)), takeWeights(static_cast<std::size_t>(pairs));
  for (int pair = 0; pair < pairs; ++pair) {
    const Tap& left = across[pair * 2];
    const Tap& right = across[std::min(pair * 2 + 1, outW - 1)];
    for (int c = 0; c < 4; ++c) {
      keepWeights[pair][c] = static_cast<std::uint16_t>(256 - left.weight);
      keepWeights[pair][4 + c] = static_cast<std::uint16_t>(256 - right.weight);
      takeWeights[pair][c] = left.weight;
      takeWeights[pair][4 + c] = right.weight;
    }
  }
  thread_local std::vector<std::uint16_t> wide;  // every lane is written before it is read
  wide.resize(static_cast<std::size_t>(small.height()) * lanes);
  for (int r = 0; r < small.height(); ++r) {
    const std::uint8_t* row = small.data() + r * small.stride();
    std::uint16_t* out = &wide[static_cast<std::size_t>(r) * lanes];
    for (int pair = 0; pair < pairs; ++pair) {
      const Tap& left = across[pair * 2];
      const Tap& right = across[std::min(pair * 2 + 1, outW - 1)];
      LaneBytes firsts, seconds;
      std::memcpy(&firsts, row + left.first * 4, 4);
      std::memcpy(reinterpret_cast<std::uint8_t*>(&firsts) + 4, row + right.first * 4, 4);
      std::memcpy(&seconds, row + left.second * 4, 4);
      std::memcpy(reinterpret_cast<std::uint8_t*>(&seconds) + 4, row + right.second * 4, 4);
      const Lanes mixed = (__builtin_convertvector(firsts, Lanes) * keepWeights[pair] +
                           __builtin_convertvector(seconds, Lanes) * takeWeights[pair] + 128) >>
                          8;
      std::memcpy(out + pair * 8, &mixed, sizeof mixed);
    }
  }
  cairo_surface_flush(target.surface());
  for (int y = 0; y < outH; ++y) {
    const Tap& tap = down[y];
    const std::uint16_t* upper = &wide[static_cast<std::size_t>(tap.first) * lanes];
    const std::uint16_t* lower = &wide[static_cast<std::size_t>(tap.second) * lanes];
    const auto keep = static_cast<std::uint16_t>(256 - tap.weight);
    std::uint8_t* out = target.data() + (y0 + y) * target.stride() + x0 * 4;
    auto blendPair = [&](int pair) {
      Lanes a, b;
      std::memcpy(&a, upper + pair * 8, sizeof a);
      std::memcpy(&b, lower + pair * 8, sizeof b);
      return __builtin_convertvector((a * keep + b * tap.weight + 128) >> 8, LaneBytes);
    };
    for (int pair = 0; pair < outW / 2; ++pair) {
      const LaneBytes bytes = blendPair(pair);
      std::memcpy(out + pair * 8, &bytes, sizeof bytes);
    }
    if (outW % 2) {
      const LaneBytes bytes = blendPair(pairs - 1);
      std::memcpy(out + (outW - 1) * 4, &bytes, 4);
    }
  }
  target.markDirty();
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
  // The small copy is kept from frame to frame while the window keeps its size.
  thread_local host::Image small;
  if (small.width() != w || small.height() != h) small = host::Image(w, h);
  averageDown(target, static_cast<int>(x0), static_cast<int>(y0), w, h, static_cast<int>(shrink), small);
  blurPixels(small, sigma / shrink, Rect{0, 0, static_cast<double>(w), static_cast<double>(h)});
  // Back at full size, replacing what was there.
  cairo_surface_flush(small.surface());
  spreadOver(target, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1), small,
             static_cast<int>(shrink));
}

}  // namespace sproutle::kit
