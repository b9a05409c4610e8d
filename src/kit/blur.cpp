/*
 * Softens pixels in place with three box blurs, and paints blurred shapes and rectangle shadows
 * onto a canvas. blurPixels derives the box widths from sigma and runs each box along the rows,
 * then down the columns of that result. paintBlurred sends a temporary mask through it and tints
 * what comes out. paintRectShadow blurs no pixels: it computes the soft edges with the error
 * function and paints up to four bands around the hole. Scratch buffers and finished bands are
 * thread_local, so threads share none of them.
 */
#include "kit/blur.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kit/paint.h"
#include "kit/shape.h"

namespace sproutle::kit {

namespace {

// Widths of three box blurs whose sum of variances matches a Gaussian of sigma.
std::array<int, 3> boxWidths(double sigma) {
  const int n = 3;
  // A box of width w has variance (w * w - 1) / 12, so three boxes of this width would match sigma
  // exactly. A box needs an odd width to centre on a pixel, hence the mix of two odd widths: sigma
  // 4 gives 8.06, so lower is 7 and upper is 9.
  const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  lower = std::max(1, lower);
  const int upper = lower + 2;
  // Solves for how many boxes should be the narrow ones. For sigma 4 this is -48 / -32 = 1.5,
  // which rounds to 2 and gives widths 7, 7 and 9.
  const double m = (12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4.0 * lower - 4);
  const int below = static_cast<int>(std::lround(m));
  std::array<int, 3> widths{};
  for (int i = 0; i < n; ++i) widths[i] = i < below ? lower : upper;
  return widths;
}

// Dividing by the window through a multiplication: a division per byte would cost most of the blur.
std::uint32_t reciprocalOf(std::uint32_t window) { return (65536 + window / 2) / window; }
std::uint8_t average(std::uint32_t sum, std::uint32_t reciprocal) {
  // Adding 32768, half of 65536, rounds to nearest. The reciprocal is rounded too and can be
  // slightly high, so with a wide window a sum of full bytes could reach 256 and wrap to 0 without
  // the cap.
  return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (sum * reciprocal + 32768) >> 16));
}

// One running-average pass along each row of the area (four channels a pixel).
void boxRows(std::uint8_t* data, int stride, int x0, int y0, int w, int h, int radius) {
  // Scratch kept between calls: a backdrop is blurred every frame, and fresh memory costs page faults.
  thread_local std::vector<std::uint8_t> padded;
  padded.resize(static_cast<std::size_t>(w + 2 * radius) * 4);
  const std::uint32_t window = 2 * radius + 1;
  const std::uint32_t reciprocal = reciprocalOf(window);
  for (int y = y0; y < y0 + h; ++y) {
    std::uint8_t* row = data + y * stride + x0 * 4;
    // The row with its end pixels repeated `radius` times on either side.
    for (int i = 0; i < radius; ++i) {
      std::copy(row, row + 4, &padded[i * 4]);
      std::copy(row + (w - 1) * 4, row + w * 4, &padded[(w + radius + i) * 4]);
    }
    // The sums read from this copy, so writing averages into the row cannot disturb later pixels.
    std::copy(row, row + w * 4, &padded[radius * 4]);
    std::uint32_t sum[4] = {0, 0, 0, 0};
    // The first window is centred on pixel 0 and covers padded pixels 0 to 2 * radius.
    for (int i = 0; i < static_cast<int>(window); ++i) {
      for (int c = 0; c < 4; ++c) sum[c] += padded[i * 4 + c];
    }
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 4; ++c) {
        row[x * 4 + c] = average(sum[c], reciprocal);
        // Moves the window one pixel right. After the last pixel there is nothing left to enter,
        // and the read would pass the end of the padding. A negative difference wraps in unsigned
        // arithmetic, and the sum still comes out right.
        if (x + 1 < w) sum[c] += padded[(x + window) * 4 + c] - padded[x * 4 + c];
      }
    }
  }
}

// The same down each column, a whole row of sums at a time.
void boxColumns(std::uint8_t* data, int stride, int x0, int y0, int w, int h, int radius) {
  const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
  thread_local std::vector<std::uint8_t> source;
  source.resize(rowBytes * h);
  for (int y = 0; y < h; ++y) std::copy_n(data + (y0 + y) * stride + x0 * 4, rowBytes, &source[y * rowBytes]);
  // Clamping the row number repeats the top and bottom rows, as the padding does in boxRows, so no
  // extra rows need storing.
  auto sourceRow = [&](int y) { return &source[std::clamp(y, 0, h - 1) * rowBytes]; };
  const std::uint32_t reciprocal = reciprocalOf(2 * radius + 1);
  thread_local std::vector<std::uint32_t> sums;
  sums.assign(rowBytes, 0);
  // Sums for row 0; with radius 3, rows -3 to -1 all read row 0, which therefore counts four
  // times.
  for (int y = -radius; y <= radius; ++y) {
    const std::uint8_t* row = sourceRow(y);
    for (std::size_t i = 0; i < rowBytes; ++i) sums[i] += row[i];
  }
  for (int y = 0; y < h; ++y) {
    std::uint8_t* out = data + (y0 + y) * stride + x0 * 4;
    for (std::size_t i = 0; i < rowBytes; ++i) out[i] = average(sums[i], reciprocal);
    const std::uint8_t* entering = sourceRow(y + radius + 1);
    const std::uint8_t* leaving = sourceRow(y - radius);
    for (std::size_t i = 0; i < rowBytes; ++i) sums[i] += entering[i] - leaving[i];
  }
}

}  // namespace

void blurPixels(host::Image& image, double sigma, Rect area) {
  // Written as a negation so that a NaN sigma is turned away too.
  if (!image.valid() || !(sigma > 0.2)) return;
  const int x0 = std::clamp(static_cast<int>(std::floor(area.x)), 0, image.width());
  const int y0 = std::clamp(static_cast<int>(std::floor(area.y)), 0, image.height());
  const int x1 = std::clamp(static_cast<int>(std::ceil(area.right())), 0, image.width());
  const int y1 = std::clamp(static_cast<int>(std::ceil(area.bottom())), 0, image.height());
  if (x1 - x0 < 2 || y1 - y0 < 2) return;
  // Cairo must finish pending drawing before the bytes are touched directly, and be told
  // afterwards that they changed.
  cairo_surface_flush(image.surface());
  std::uint8_t* data = image.data();
  const int stride = image.stride();
  for (int width : boxWidths(sigma)) {
    const int radius = (width - 1) / 2;
    // A box one pixel wide changes nothing; sigma 0.5 gives widths 1, 1 and 3, so just one box
    // runs.
    if (radius <= 0) continue;
    boxRows(data, stride, x0, y0, x1 - x0, y1 - y0, radius);
    boxColumns(data, stride, x0, y0, x1 - x0, y1 - y0, radius);
  }
  cairo_surface_mark_dirty(image.surface());
}


void paintBlurred(host::Canvas& canvas, Rect bounds, double sigma, Color color,
                  const std::function<void(host::Canvas&)>& drawMask) {
  const double device = deviceScaleOf(canvas);
  // Beyond three sigmas a Gaussian has almost faded out, so the mask needs no more room than this.
  const double margin = 3 * sigma;
  const Rect area{bounds.x - margin, bounds.y - margin, bounds.w + 2 * margin, bounds.h + 2 * margin};
  // Wide blurs lose nothing at a lower resolution: keep about four mask pixels per sigma.
  double maskScale = sigma > 0 ? std::min(device, 4 / sigma) : device;
  const double longest = std::max(area.w, area.h) * maskScale;
  // Caps the mask's longer side at about 4096 pixels, whatever the size of the bounds.
  if (longest > 4096) maskScale *= 4096 / longest;
  const int w = std::max(1, static_cast<int>(std::ceil(area.w * maskScale)));
  const int h = std::max(1, static_cast<int>(std::ceil(area.h * maskScale)));
  host::Image mask(w, h);
  {
    host::Canvas maskCanvas(mask);
    // Maps the canvas's coordinates onto the mask, with the corner of the widened area at pixel
    // (0, 0).
    maskCanvas.scale(maskScale, maskScale);
    maskCanvas.translate(-area.x, -area.y);
    maskCanvas.setFillStyle(Color{1, 1, 1, 1});
    drawMask(maskCanvas);
  }
  // Sigma is converted to mask pixels: sigma 8 at maskScale 0.5 blurs by 4.
  blurPixels(mask, sigma * maskScale, Rect{0, 0, static_cast<double>(w), static_cast<double>(h)});

  cairo_t* cr = canvas.raw();
  cairo_save(cr);
  cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
  cairo_translate(cr, area.x, area.y);
  cairo_scale(cr, 1 / maskScale, 1 / maskScale);
  // Just the mask's alpha counts here; the colour comes from the source set above.
  cairo_mask_surface(cr, mask.surface(), 0, 0);
  cairo_restore(cr);
}

namespace {

// Share of a Gaussian-blurred span [from, to) that falls on each pixel centre of [start, start + n).
std::vector<float> spanProfile(double from, double to, double sigma, int start, int count) {
  std::vector<float> profile(static_cast<std::size_t>(std::max(0, count)));
  const double k = 1 / (sigma * std::sqrt(2.0));
  for (int i = 0; i < count; ++i) {
    // Each pixel is sampled at its centre. Well inside a wide span the value nears 1, on its edge
    // it is about a half, and outside it falls towards 0.
    const double centre = start + i + 0.5;
    profile[i] = static_cast<float>(0.5 * (std::erf((centre - from) * k) - std::erf((centre - to) * k)));
  }
  return profile;
}

// Whole pixels, with x1 and y1 just past the last one, so equal ends mean an empty box.
struct DeviceBox {
  int x0, y0, x1, y1;
  bool operator==(const DeviceBox&) const = default;
};

// The shadow's alpha over one band (device pixels), premultiplied in `color`; null when empty.
host::Image shadeBand(DeviceBox band, const std::vector<float>& across, const std::vector<float>& down,
                      DeviceBox area, Color color) {
  const int w = band.x1 - band.x0, h = band.y1 - band.y0;
  if (w <= 0 || h <= 0) return {};
  host::Image image(w, h);
  std::uint8_t* data = image.data();
  const int stride = image.stride();
  const float r = static_cast<float>(color.r), g = static_cast<float>(color.g), b = static_cast<float>(color.b);
  const float a = static_cast<float>(color.a);
  for (int y = 0; y < h; ++y) {
    // A blurred rectangle is the product of its two profiles, so no pixel needs a two-dimensional
    // sum. The profiles start at the area's corner, hence the subtraction.
    const float rowShare = a * down[band.y0 + y - area.y0];
    auto* pixel = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      const float alpha = rowShare * across[band.x0 + x - area.x0];
      // Such an alpha would round to 0 in eight bits: 255 / 512 + 0.5 is below 1.
      if (alpha < 1.0f / 512) continue;
      const auto channel = [alpha](float c) { return static_cast<std::uint32_t>(c * alpha * 255 + 0.5f); };
      pixel[x] = (channel(1) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
    }
  }
  image.markDirty();
  return image;
}

// A shadow as four bands around the hole, relative to the top-left corner of its area. The same
// shadow in the same place (a sheet opened again, a toast) is drawn from the bands made last time.
struct ShadowKey {
  // Fractions are kept, so a move by whole pixels finds the same bands unless the target's edge
  // clips the area differently, while a move by part of a pixel makes new ones.
  double left, right, top, bottom;  // the cast rectangle, device pixels from the area's corner
  double sx, sy;
  Color color;
  DeviceBox area, inner;  // relative to the area's corner
  bool operator==(const ShadowKey&) const = default;
};

struct Band {
  int x = 0, y = 0;  // from the area's corner
  host::Image image;
};

struct ShadowBands {
  ShadowKey key;
  std::vector<Band> bands;
};

constexpr std::size_t kKeptShadows = 8;

// The reference points into the kept list, so it holds only until the next call on the same
// thread.
const ShadowBands& shadowBands(const ShadowKey& key) {
  thread_local std::vector<ShadowBands> kept;  // most recently used last
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i].key == key) {
      // Moves the match to the end and keeps the order of the others, so the front stays the least
      // recently used.
      std::rotate(kept.begin() + i, kept.begin() + i + 1, kept.end());
      return kept.back();
    }
  }
  const DeviceBox area = key.area, inner = key.inner;
  const std::vector<float> across = spanProfile(key.left, key.right, key.sx, area.x0, area.x1 - area.x0);
  const std::vector<float> down = spanProfile(key.top, key.bottom, key.sy, area.y0, area.y1 - area.y0);
  ShadowBands made{key, {}};
  // Top and bottom span the full width, left and right just the rows between, so no pixel is
  // shaded twice. An area of 100 × 60 with a hole from (20, 10) to (80, 50) gives two bands of 100
  // × 10 and two of 20 × 40. An empty hole still leaves the whole area covered.
  for (const DeviceBox band : {DeviceBox{area.x0, area.y0, area.x1, inner.y0}, DeviceBox{area.x0, inner.y1, area.x1, area.y1},
                               DeviceBox{area.x0, inner.y0, inner.x0, inner.y1},
                               DeviceBox{inner.x1, inner.y0, area.x1, inner.y1}}) {
    host::Image image = shadeBand(band, across, down, area, key.color);
    if (image.valid()) made.bands.push_back({band.x0, band.y0, std::move(image)});
  }
  if (kept.size() >= kKeptShadows) kept.erase(kept.begin());
  kept.push_back(std::move(made));
  return kept.back();
}

}  // namespace

bool paintRectShadow(host::Canvas& canvas, Rect cast, double sigma, Color color, Rect hole) {
  const host::Matrix m = canvas.getTransform();
  // The profiles run along the device axes, so mirrored canvases are refused as well as turned
  // ones, and so is a sigma that is not positive.
  if (m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d > 0) || !(sigma > 0)) return false;
  // Everything in device pixels from here on.
  const double left = m.a * cast.x + m.e, right = m.a * cast.right() + m.e;
  const double top = m.d * cast.y + m.f, bottom = m.d * cast.bottom() + m.f;
  const double sx = sigma * m.a, sy = sigma * m.d;
  const host::Image& target = canvas.target();
  DeviceBox area{static_cast<int>(std::floor(left - 3 * sx)), static_cast<int>(std::floor(top - 3 * sy)),
                 static_cast<int>(std::ceil(right + 3 * sx)), static_cast<int>(std::ceil(bottom + 3 * sy))};
  area.x0 = std::max(area.x0, 0);
  area.y0 = std::max(area.y0, 0);
  area.x1 = std::min(area.x1, target.width());
  area.y1 = std::min(area.y1, target.height());
  // Nothing to paint still counts as handled, so the result is true.
  if (area.x1 <= area.x0 || area.y1 <= area.y0 || color.a <= 0) return true;

  // Rounds inwards, so pixels the hole covers only partly keep their shadow: 10.4 to 50.6 becomes
  // 11 to 50.
  DeviceBox inner{static_cast<int>(std::ceil(m.a * hole.x + m.e)), static_cast<int>(std::ceil(m.d * hole.y + m.f)),
                  static_cast<int>(std::floor(m.a * hole.right() + m.e)),
                  static_cast<int>(std::floor(m.d * hole.bottom() + m.f))};
  inner.x0 = std::clamp(inner.x0, area.x0, area.x1);
  // Bounded below by inner.x0, so a reversed or outside hole shrinks to zero width instead of
  // giving overlapping bands.
  inner.x1 = std::clamp(inner.x1, inner.x0, area.x1);
  inner.y0 = std::clamp(inner.y0, area.y0, area.y1);
  inner.y1 = std::clamp(inner.y1, inner.y0, area.y1);

  const int ox = area.x0, oy = area.y0;
  const ShadowKey key{left - ox, right - ox, top - oy, bottom - oy, sx, sy, color,
                      DeviceBox{0, 0, area.x1 - ox, area.y1 - oy},
                      DeviceBox{inner.x0 - ox, inner.y0 - oy, inner.x1 - ox, inner.y1 - oy}};
  cairo_t* cr = canvas.raw();
  cairo_save(cr);
  // The bands are already in device pixels, so they are placed one to one without the canvas's
  // scale.
  cairo_identity_matrix(cr);
  for (const Band& band : shadowBands(key).bands) {
    cairo_set_source_surface(cr, band.image.surface(), ox + band.x, oy + band.y);
    cairo_paint(cr);
  }
  cairo_restore(cr);
  return true;
}

}  // namespace sproutle::kit
