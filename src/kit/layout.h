#pragma once
// Places a tree with a subset of flexbox: row/column, gap, padding, grow/shrink, align/justify,
// wrap, grids of equal columns, min/max sizes, percentage widths, absolute boxes.
#include "kit/box.h"

namespace sproutle::kit {

// Lays `tree` out in a window of `width` × `height`: the root is as wide as the window (or its own
// width) and at least its natural height (or its own height). Fills every box's `frame`.
void layout(Box& tree, double width, double height);

// The width the box takes when nothing constrains it (its text unwrapped).
double naturalWidth(Box& box);

}  // namespace sproutle::kit
