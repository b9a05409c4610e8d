#pragma once
// Visiting the boxes of a tree.
#include <functional>
#include <string>

#include "kit/box.h"
#include "kit/live_state.h"

namespace sproutle::kit {

// Visits every box, parents first; `visit` answers whether to go into the box's children.
void walkTree(const Box& root, const std::function<bool(const Box&)>& visit);
void walkTreeMutable(Box& root, const std::function<bool(Box&)>& visit);

// The box with that id, or null.
const Box* findBox(const Box& root, const std::string& id);

// Gives every box that keeps state (buttons, scroll containers, fields, animations, width changes)
// and has no id one made from its place in the tree.
void assignAutoIds(Box& root, const std::string& prefix);

// Visits the boxes that show inside `window` (through scroll containers and clipping), with the
// offset from their frame to their place on screen and the area they may show in.
void walkVisible(const Box& root, Rect window, const LiveState* live,
                 const std::function<bool(const Box&, double dx, double dy, Rect clip)>& visit);

}  // namespace sproutle::kit
