#pragma once
// Rectangle arithmetic the layer stack shares.
#include <algorithm>

#include "kit/box.h"

namespace sproutle::kit {

// The area both cover; empty when they do not overlap.
inline Rect intersect(Rect a, Rect b) {
  const double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const double x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace sproutle::kit
