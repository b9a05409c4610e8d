#pragma once
// Places a tree with a subset of flexbox: row/column, gap, padding, grow/shrink, align/justify,
// wrap, grids of equal columns, min/max sizes, percentage widths, absolute boxes.
#include "kit/box.h"

namespace sproutle::kit {

// Lays `tree` out in a window of `width` × `height`: the root fills the window unless it has its
// own width or height. Fills every box's `frame` (and `contentHeight` of scroll containers).
void layout(Box& tree, double width, double height);

// The width the box takes when nothing constrains it (its text unwrapped).
double naturalWidth(Box& box);

}  // namespace sproutle::kit
