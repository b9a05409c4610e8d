#pragma once
// Painting with the options the layer cache needs.
#include <unordered_set>

#include "host/canvas.h"
#include "kit/box.h"
#include "kit/live_state.h"

namespace sproutle::kit {

struct PaintOptions {
  const LiveState* live = nullptr;
  bool animationsAtRest = false;                   // draw animated boxes at their resting place
  const std::unordered_set<const Box*>* skip = nullptr;  // boxes drawn elsewhere (left out here)
  bool children = true;                            // false: only the box's own look
};

void paintBox(const Box& box, host::Canvas& canvas, const PaintOptions& options);

// The scroll offset the live state holds for a scroll container (clamped to its content).
double scrollOffsetOf(const Box& box, const LiveState* live);
double maxScrollOf(const Box& box);

// The inner edge of the border (where children are clipped).
Rect paddingBox(const Box& box);

}  // namespace sproutle::kit
