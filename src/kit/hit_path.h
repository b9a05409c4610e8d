#pragma once
// The chain of boxes under a point, with where each one sits on screen.
#include <vector>

#include "kit/box.h"
#include "kit/live_state.h"

namespace sproutle::kit {

struct PathStep {
  const Box* box = nullptr;
  double offsetX = 0, offsetY = 0;  // add to the box's frame to get its place on screen
};

// Outermost first; among overlapping siblings the one drawn last wins.
std::vector<PathStep> pathAt(const Box& tree, double x, double y, const LiveState* live);

}  // namespace sproutle::kit
