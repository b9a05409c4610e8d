/*
 * Builds rounded outlines, derives others from them by insetting, growing or moving, and fills
 * them on a cairo canvas. For large fills, shapePixels() first splits the device pixels into those
 * touched and those wholly covered. fillShapeInParts() then paints the covered block as a plain
 * rectangle and traces the outline only for the strips around it. Radii are fitted to the sides
 * when an outline is made or grown, so that neighbouring corners do not overlap.
 */
#include "kit/shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sproutle::kit {

namespace {

// One factor scales all four radii, so their proportions stay. For a 100 by 40 box with radii of
// 30, the left side needs 60 but has 40; the factor is 2/3 and each radius becomes 20.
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

// A device coordinate as a whole pixel, rounded down or up; a coordinate within a millionth of a
// whole pixel is that pixel.
int pixelDown(double v) {
  // Transform arithmetic can turn 10 into 9.9999999, which floor alone would take to 9, adding a
  // pixel that the shape does not really touch.
  const double near = std::round(v);
  const double snapped = std::abs(v - near) < 1e-6 ? near : std::floor(v);
  // Converting a double outside the range of int is undefined, so the value is bounded first.
  return static_cast<int>(std::clamp(snapped, -1e9, 1e9));
}
int pixelUp(double v) {
  const double near = std::round(v);
  const double snapped = std::abs(v - near) < 1e-6 ? near : std::ceil(v);
  return static_cast<int>(std::clamp(snapped, -1e9, 1e9));
}

// The device pixels from (x0, y0) up to but not including (x1, y1).
DeviceRect between(int x0, int y0, int x1, int y1) { return {x0, y0, x1 - x0, y1 - y0}; }

}  // namespace

std::optional<ShapePixels> shapePixels(const host::Matrix& m, const Shape& shape) {
  if (m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d > 0)) return std::nullopt;
  const Rect& r = shape.rect;
  const Corners& c = shape.corners;
  const double left = m.a * r.x + m.e, right = m.a * r.right() + m.e;
  const double top = m.d * r.y + m.f, bottom = m.d * r.bottom() + m.f;
  if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom)) return std::nullopt;
  // A box without area touches nothing, which differs from nullopt, where the split cannot be used
  // at all.
  if (!(r.w > 0) || !(r.h > 0)) return ShapePixels{};
  const double sidesTop = m.d * (r.y + std::max(c.topLeft, c.topRight)) + m.f;
  const double sidesBottom = m.d * (r.bottom() - std::max(c.bottomLeft, c.bottomRight)) + m.f;
  ShapePixels pixels;
  pixels.touched = between(pixelDown(left), pixelDown(top), pixelUp(right), pixelUp(bottom));
  // Edges at 1.25 and 9.5 touch columns 1 to 9 but wholly cover only 2 to 8. Where the corners
  // leave no full rows between them, the second rectangle has no height and within() turns it into
  // the empty one.
  pixels.whole = within(pixels.touched, between(pixelUp(left), pixelUp(sidesTop), pixelDown(right), pixelDown(sidesBottom)));
  return pixels;
}

void fillShapeInParts(host::Canvas& canvas, const cairo_matrix_t& user, const Shape& shape, const ShapePixels& pixels,
                      cairo_operator_t wholeOperator) {
  cairo_t* cr = canvas.raw();
  auto throughOutline = [&](const DeviceRect& part) {
    if (part.empty()) return;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, part.x, part.y, part.w, part.h);
    cairo_clip(cr);
    // The clip is set in device pixels before the canvas's transform returns for the outline. The
    // source stays in place, because cairo fixes it to the transform in force when it was set.
    cairo_set_matrix(cr, &user);
    cairo_new_path(cr);
    addShapePath(canvas, shape);
    cairo_fill(cr);
    cairo_restore(cr);
  };
  const DeviceRect& all = pixels.touched;
  const DeviceRect& whole = pixels.whole;
  if (whole.empty()) {
    throughOutline(all);
    return;
  }
  // The save and restore keep `wholeOperator` to this rectangle; the strips below use the operator
  // the caller had set.
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, whole.x, whole.y, whole.w, whole.h);
  cairo_set_operator(cr, wholeOperator);
  cairo_fill(cr);
  cairo_restore(cr);
  const int allRight = all.x + all.w, allBottom = all.y + all.h;
  const int wholeRight = whole.x + whole.w, wholeBottom = whole.y + whole.h;
  // The four strips and the whole block do not overlap, so a translucent source is blended once
  // per pixel. The top and bottom strips span the full width, the side strips only the rows
  // between.
  throughOutline(between(all.x, all.y, allRight, whole.y));             // the rows with the top corners
  throughOutline(between(all.x, wholeBottom, allRight, allBottom));     // the rows with the bottom corners
  throughOutline(between(all.x, whole.y, whole.x, wholeBottom));        // the left side's part pixels
  throughOutline(between(wholeRight, whole.y, allRight, wholeBottom));  // the right side's
}

Shape outlineOf(const Look& look, Rect rect) {
  Corners corners = look.capsule ? Corners::all(std::min(rect.w, rect.h) / 2) : look.radii;
  return {rect, fitted(corners, rect.w, rect.h)};
}

// Each corner loses the wider of its two adjoining edges: radius 12 with left 2 and top 5 becomes
// 7. A corner that reaches 0 is square.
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
  // A square corner stays square however far the shape grows, while a radius of 10 grown by -3
  // becomes 7.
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
  // The geometric mean gives one figure for uneven scales: 1 and 4 give 2. A collapsed or
  // non-finite transform counts as 1, so callers get a positive number.
  const double s = std::sqrt(sx * sy);
  return std::isfinite(s) && s > 0 ? s : 1;
}

}  // namespace sproutle::kit
