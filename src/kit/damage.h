#pragma once
// Where on screen a layer's tree draws differently from what its images show: boxes whose hover,
// press or width is moving, boxes whose live look changed, and the differences of a new build of the
// tree from the one drawn.
#include <string>
#include <unordered_set>
#include <vector>

#include "kit/box.h"
#include "kit/live_state.h"

namespace sproutle::kit {

// Whether a hover, a press or a width change of this box is under way (animated boxes are composed,
// not redrawn).
bool changingNow(const Box& box, const LiveState& live);

// The ids of the boxes of the tree changing now.
void collectChangingNow(const Box& root, const LiveState& live, std::unordered_set<std::string>& ids);

// Where drawing the box can touch on screen, given the offset walkVisible answers for it (its own
// translation included) and the area it shows in.
Rect screenInk(const Box& box, double dx, double dy, Rect clip, const LiveState& live);

// The screen areas where two builds of a tree draw differently (the new build laid out onto the same
// images as the drawn one).
void collectDifferences(const Box& drawn, const Box& next, const LiveState& live, std::vector<Rect>& damage);

}  // namespace sproutle::kit
