#include "kit/gradient_fill.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sproutle::kit {

namespace {

// Smaller gradients (and thin ones, like a moving progress fill) are quick enough drawn directly.
constexpr int kSmallestSide = 40;
// Up to this size the shape is kept filled, and drawing it is one copy (a decor dot, a buy button).
constexpr int kLargestKeptShape = 200;
constexpr std::size_t kKeptImages = 48;
constexpr std::size_t kKeptBytes = 16u << 20;

void appendBytes(std::string& key, const void* data, std::size_t size) {
  key.append(static_cast<const char*>(data), size);
}

void appendStops(std::string& key, const std::vector<ColorStop>& stops) {
  for (const ColorStop& stop : stops) {
    const double values[5] = {stop.offset, stop.color.r, stop.color.g, stop.color.b, stop.color.a};
    appendBytes(key, values, sizeof values);
  }
}

struct Kept {
  std::string key;
  host::Image image;
};

std::vector<Kept>& keptImages() {
  thread_local std::vector<Kept> kept;  // most recently used last
  return kept;
}

const host::Image* findKept(const std::string& key) {
  std::vector<Kept>& kept = keptImages();
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i].key == key) {
      std::rotate(kept.begin() + static_cast<std::ptrdiff_t>(i), kept.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                  kept.end());
      return &kept.back().image;
    }
  }
  return nullptr;
}

const host::Image& keep(std::string key, host::Image image) {
  std::vector<Kept>& kept = keptImages();
  const auto bytesOf = [](const host::Image& i) { return static_cast<std::size_t>(i.stride()) * i.height(); };
  std::size_t bytes = bytesOf(image);
  for (const Kept& k : kept) bytes += bytesOf(k.image);
  while (!kept.empty() && (kept.size() >= kKeptImages || bytes > kKeptBytes)) {
    bytes -= bytesOf(kept.front().image);
    kept.erase(kept.begin());
  }
  kept.push_back({std::move(key), std::move(image)});
  return kept.back().image;
}

// The gradient as pixman draws it over a w × h image, with the canvas's transform moved so the
// image's corner is at the device pixel (ox, oy).
host::Image renderGradient(const host::Matrix& m, int ox, int oy, int w, int h, const host::Paint& paint,
                           bool vertical, bool horizontal) {
  // A gradient that only runs down is the same all along each row (and across, down each column):
  // one column (or row) is worked out and copied.
  const int drawnW = vertical ? 1 : w, drawnH = horizontal ? 1 : h;
  host::Image drawn(drawnW, drawnH);
  {
    host::Canvas canvas(drawn);
    canvas.setTransform(host::Matrix{m.a, m.b, m.c, m.d, m.e - ox, m.f - oy});
    canvas.paintWith(paint, [](cairo_t* cr) { cairo_paint(cr); });
  }
  if (!vertical && !horizontal) return drawn;
  host::Image image(w, h);
  cairo_surface_flush(drawn.surface());
  const std::uint8_t* from = drawn.data();
  std::uint8_t* to = image.data();
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(to + static_cast<std::ptrdiff_t>(y) * image.stride());
    if (vertical) {
      std::uint32_t pixel;
      std::memcpy(&pixel, from + static_cast<std::ptrdiff_t>(y) * drawn.stride(), sizeof pixel);
      std::fill(row, row + w, pixel);
    } else {
      std::memcpy(row, from, static_cast<std::size_t>(w) * 4);
    }
  }
  image.markDirty();
  return image;
}

// The shape filled with the gradient, alone on a w × h image whose corner is the device pixel (ox, oy).
host::Image renderFilledShape(const host::Matrix& m, int ox, int oy, int w, int h, const Shape& shape,
                              const host::Paint& paint) {
  host::Image image(w, h);
  host::Canvas canvas(image);
  canvas.setTransform(host::Matrix{m.a, m.b, m.c, m.d, m.e - ox, m.f - oy});
  canvas.setFillStyle(paint);
  canvas.beginPath();
  addShapePath(canvas, shape);
  canvas.fill();
  return image;
}

// Fills the outline with the image placed at device pixel (ox, oy): the pixels the outline covers
// wholly as one rectangle copied from the image (cheap), only the rest through the outline
// (identical pixels).
void fillFromImage(host::Canvas& canvas, const Shape& shape, const host::Image& image, int ox, int oy, bool opaque) {
  ShapePixels pixels = shapePixels(canvas.getTransform(), shape).value_or(ShapePixels{});
  pixels.touched = {ox, oy, image.width(), image.height()};
  pixels.whole = within(pixels.whole, pixels.touched);

  cairo_t* cr = canvas.raw();
  cairo_matrix_t user;
  cairo_get_matrix(cr, &user);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, image.surface(), ox, oy);  // fixed to device pixels from here on
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // Wholly covered pixels of an opaque gradient are the gradient itself: copied, not blended.
  fillShapeInParts(canvas, user, shape, pixels, opaque ? CAIRO_OPERATOR_SOURCE : cairo_get_operator(cr));
  cairo_restore(cr);
  canvas.beginPath();
}

}  // namespace

bool fillWithGradientImage(host::Canvas& canvas, const Shape& shape, const Fill& fill, Rect box,
                           const host::Paint& paint) {
  const auto* linear = std::get_if<LinearGradient>(&fill);
  const auto* radial = std::get_if<RadialGradient>(&fill);
  if (!linear && !radial) return false;
  const host::Matrix m = canvas.getTransform();
  if (m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d > 0) || canvas.globalAlpha() != 1) return false;

  // The device pixels the shape can touch.
  const host::Image& target = canvas.target();
  const int ox = std::max(0, static_cast<int>(std::floor(m.a * shape.rect.x + m.e)));
  const int oy = std::max(0, static_cast<int>(std::floor(m.d * shape.rect.y + m.f)));
  const int x1 = std::min(target.width(), static_cast<int>(std::ceil(m.a * shape.rect.right() + m.e)));
  const int y1 = std::min(target.height(), static_cast<int>(std::ceil(m.d * shape.rect.bottom() + m.f)));
  const int w = x1 - ox, h = y1 - oy;
  if (w <= 0 || h <= 0) return true;
  if (w < kSmallestSide || h < kSmallestSide) return false;

  // Everything that decides the image's pixels: the gradient and where it lies on those pixels (to
  // a 64th of a pixel, so boxes alike in different places share one image).
  std::string key;
  const auto quantised = [](double v) { return static_cast<std::int64_t>(std::llround(v * 64)); };
  const std::int64_t placement[4] = {quantised(m.a * box.x + m.e - ox), quantised(m.d * box.y + m.f - oy),
                                     quantised(m.a * box.w), quantised(m.d * box.h)};
  appendBytes(key, placement, sizeof placement);
  const int size[2] = {w, h};
  appendBytes(key, size, sizeof size);
  if (linear) {
    key += linear->horizontal ? 'h' : 'v';
    appendStops(key, linear->stops);
  } else {
    const double geometry[3] = {radial->centerX, radial->centerY, radial->radius};
    key += 'r';
    appendBytes(key, geometry, sizeof geometry);
    appendStops(key, radial->stops);
  }

  if (w <= kLargestKeptShape && h <= kLargestKeptShape) {
    const std::int64_t outline[8] = {quantised(m.a * shape.rect.x + m.e - ox), quantised(m.d * shape.rect.y + m.f - oy),
                                     quantised(m.a * shape.rect.w), quantised(m.d * shape.rect.h),
                                     quantised(m.a * shape.corners.topLeft), quantised(m.a * shape.corners.topRight),
                                     quantised(m.a * shape.corners.bottomRight),
                                     quantised(m.a * shape.corners.bottomLeft)};
    key += 's';
    appendBytes(key, outline, sizeof outline);
    const host::Image* filled = findKept(key);
    if (!filled) filled = &keep(key, renderFilledShape(m, ox, oy, w, h, shape, paint));
    cairo_t* cr = canvas.raw();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, filled->surface(), ox, oy);
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
  }

  const host::Image* image = findKept(key);
  if (!image) {
    image = &keep(key, renderGradient(m, ox, oy, w, h, paint, linear && !linear->horizontal,
                                      linear && linear->horizontal));
  }
  const std::vector<ColorStop>& stops = linear ? linear->stops : radial->stops;
  const bool opaque = std::all_of(stops.begin(), stops.end(), [](const ColorStop& stop) { return stop.color.a >= 1; });
  fillFromImage(canvas, shape, *image, ox, oy, opaque);
  return true;
}

}  // namespace sproutle::kit
