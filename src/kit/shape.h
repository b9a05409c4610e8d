#pragma once
// The rounded outline of a box, grown, shrunk and turned into a path.
#include "host/canvas.h"
#include "kit/box.h"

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
// The canvas's current device pixels per unit (its transform's scale).
double deviceScaleOf(const host::Canvas& canvas);

}  // namespace sproutle::kit
