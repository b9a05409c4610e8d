#include "host/pixel_region.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace sproutle::host {

namespace {

cairo_rectangle_int_t toCairo(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

PixelRect unite(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

PixelRect pixelsCovering(double x, double y, double w, double h, double scale, int margin) {
  if (!(w > 0) || !(h > 0)) return {};
  const double x0 = std::floor(x * scale) - margin, y0 = std::floor(y * scale) - margin;
  const double x1 = std::ceil((x + w) * scale) + margin, y1 = std::ceil((y + h) * scale) + margin;
  // Far beyond any window: keep the numbers inside int.
  static constexpr double kFar = 1 << 24;
  auto fit = [](double v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); };
  return {fit(x0), fit(y0), fit(x1) - fit(x0), fit(y1) - fit(y0)};
}

PixelRegion::PixelRegion() : region_(cairo_region_create()) {}

PixelRegion::~PixelRegion() { cairo_region_destroy(region_); }

void PixelRegion::clear() {
  if (cairo_region_is_empty(region_)) return;
  const cairo_rectangle_int_t none{0, 0, 0, 0};
  cairo_region_intersect_rectangle(region_, &none);
  rectsStale_ = true;
}

void PixelRegion::add(const PixelRect& rect) {
  if (rect.empty()) return;
  const cairo_rectangle_int_t r = toCairo(rect);
  cairo_region_union_rectangle(region_, &r);
  rectsStale_ = true;
}

void PixelRegion::add(const PixelRegion& other) {
  cairo_region_union(region_, other.region_);
  rectsStale_ = true;
}

void PixelRegion::limitTo(int width, int height) {
  const cairo_rectangle_int_t frame{0, 0, std::max(0, width), std::max(0, height)};
  cairo_region_intersect_rectangle(region_, &frame);
  rectsStale_ = true;
}

bool PixelRegion::empty() const { return cairo_region_is_empty(region_); }

bool PixelRegion::intersects(const PixelRect& rect) const {
  if (rect.empty()) return false;
  const cairo_rectangle_int_t r = toCairo(rect);
  return cairo_region_contains_rectangle(region_, &r) != CAIRO_REGION_OVERLAP_OUT;
}

bool PixelRegion::contains(const PixelRect& rect) const {
  const cairo_rectangle_int_t r = toCairo(rect);
  return cairo_region_contains_rectangle(region_, &r) == CAIRO_REGION_OVERLAP_IN;
}

PixelRect PixelRegion::extents() const {
  cairo_rectangle_int_t r;
  cairo_region_get_extents(region_, &r);
  return {r.x, r.y, r.width, r.height};
}

long long PixelRegion::area() const {
  long long sum = 0;
  for (const PixelRect& r : rects()) sum += static_cast<long long>(r.w) * r.h;
  return sum;
}

const std::vector<PixelRect>& PixelRegion::rects() const {
  if (rectsStale_) {
    rects_.clear();
    const int count = cairo_region_num_rectangles(region_);
    for (int i = 0; i < count; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(region_, i, &r);
      rects_.push_back({r.x, r.y, r.width, r.height});
    }
    rectsStale_ = false;
  }
  return rects_;
}

void PixelRegion::bands(int most, std::vector<PixelRect>& out) const {
  out.clear();
  // The region's rectangles come in rows that share their top and height.
  for (const PixelRect& r : rects()) {
    if (!out.empty() && out.back().y == r.y && out.back().h == r.h) {
      out.back() = unite(out.back(), r);
    } else {
      out.push_back(r);
    }
  }
  most = std::max(1, most);
  while (static_cast<int>(out.size()) > most) {
    // Join the neighbouring pair that adds the fewest pixels.
    std::size_t best = 0;
    long long bestCost = -1;
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
      const PixelRect joined = unite(out[i], out[i + 1]);
      const long long cost = static_cast<long long>(joined.w) * joined.h -
                             static_cast<long long>(out[i].w) * out[i].h -
                             static_cast<long long>(out[i + 1].w) * out[i + 1].h;
      if (bestCost < 0 || cost < bestCost) bestCost = cost, best = i;
    }
    out[best] = unite(out[best], out[best + 1]);
    out.erase(out.begin() + static_cast<long>(best) + 1);
  }
}

}  // namespace sproutle::host
