#include "kit/shape.h"

#include <algorithm>
#include <cmath>

namespace sproutle::kit {

namespace {

Corners fitted(Corners c, double w, double h) {
  double factor = 1;
  auto fit = [&](double side, double r1, double r2) {
    if (r1 + r2 > side && r1 + r2 > 0) factor = std::min(factor, side / (r1 + r2));
  };
  fit(w, c.topLeft, c.topRight);
  fit(w, c.bottomLeft, c.bottomRight);
  fit(h, c.topLeft, c.bottomLeft);
  fit(h, c.topRight, c.bottomRight);
  factor = std::max(0.0, factor);
  return {c.topLeft * factor, c.topRight * factor, c.bottomRight * factor, c.bottomLeft * factor};
}

}  // namespace

Shape outlineOf(const Look& look, Rect rect) {
  Corners corners = look.capsule ? Corners::all(std::min(rect.w, rect.h) / 2) : look.radii;
  return {rect, fitted(corners, rect.w, rect.h)};
}

Shape insetShape(const Shape& shape, const Edges& e) {
  Shape inner;
  inner.rect = {shape.rect.x + e.left, shape.rect.y + e.top, std::max(0.0, shape.rect.w - e.horizontal()),
                std::max(0.0, shape.rect.h - e.vertical())};
  const Corners& c = shape.corners;
  inner.corners = {std::max(0.0, c.topLeft - std::max(e.left, e.top)),
                   std::max(0.0, c.topRight - std::max(e.right, e.top)),
                   std::max(0.0, c.bottomRight - std::max(e.right, e.bottom)),
                   std::max(0.0, c.bottomLeft - std::max(e.left, e.bottom))};
  return inner;
}

Shape grownShape(const Shape& shape, double by) {
  Shape grown;
  grown.rect = {shape.rect.x - by, shape.rect.y - by, std::max(0.0, shape.rect.w + 2 * by),
                std::max(0.0, shape.rect.h + 2 * by)};
  auto grow = [by](double r) { return r > 0 ? std::max(0.0, r + by) : 0.0; };
  const Corners& c = shape.corners;
  grown.corners = fitted({grow(c.topLeft), grow(c.topRight), grow(c.bottomRight), grow(c.bottomLeft)},
                         grown.rect.w, grown.rect.h);
  return grown;
}

Shape movedShape(Shape shape, double dx, double dy) {
  shape.rect.x += dx;
  shape.rect.y += dy;
  return shape;
}

void addShapePath(host::Canvas& canvas, const Shape& s) {
  const Corners& c = s.corners;
  if (c.topLeft == 0 && c.topRight == 0 && c.bottomRight == 0 && c.bottomLeft == 0) {
    canvas.rect(s.rect.x, s.rect.y, s.rect.w, s.rect.h);
    return;
  }
  canvas.roundRect(s.rect.x, s.rect.y, s.rect.w, s.rect.h, {c.topLeft, c.topRight, c.bottomRight, c.bottomLeft});
}

double deviceScaleOf(const host::Canvas& canvas) {
  const host::Matrix m = canvas.getTransform();
  const double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  const double s = std::sqrt(sx * sy);
  return std::isfinite(s) && s > 0 ? s : 1;
}

}  // namespace sproutle::kit
