#pragma once
// The rounded outline of a box, grown, shrunk and turned into a path.
#include <cairo.h>

#include <optional>

#include "host/canvas.h"
#include "kit/box.h"
#include "kit/surface.h"

namespace sproutle::kit {

struct Shape {
  Rect rect;
  Corners corners;
};

// The border box's outline (capsule corners at half the height, radii fitted to the sides).
Shape outlineOf(const Look& look, Rect rect);
// Moved inwards by the edges (the inner edge of a border); corners shrink with it.
Shape insetShape(const Shape& shape, const Edges& edges);
// Grown by `by` on every side (negative shrinks); rounded corners grow with it.
Shape grownShape(const Shape& shape, double by);
Shape movedShape(Shape shape, double dx, double dy);
// Adds the outline as a closed sub-path to the current path.
void addShapePath(host::Canvas& canvas, const Shape& shape);
// On a canvas that draws upright, the device pixels a shape touches, and those it covers wholly:
// the rows between its rounded corners and the columns between its sides (empty when none).
// Nothing for a turned or skewed canvas.
struct ShapePixels {
  DeviceRect touched, whole;
};
std::optional<ShapePixels> shapePixels(const host::Matrix& m, const Shape& shape);

// Fills the shape on an upright canvas with the source set on cairo in device space (an identity
// matrix) and the fill rule set: the wholly covered pixels as one rectangle with `wholeOperator`,
// the rest of `pixels.touched` through the outline clipped around them. The pixels are the same as
// the outline filled in one go, for far less work on a large shape. `user` is the canvas's own
// transform, in which the outline is traced.
void fillShapeInParts(host::Canvas& canvas, const cairo_matrix_t& user, const Shape& shape, const ShapePixels& pixels,
                      cairo_operator_t wholeOperator);

// The canvas's current device pixels per unit (its transform's scale).
double deviceScaleOf(const host::Canvas& canvas);

}  // namespace sproutle::kit
