#pragma once
// Where a box sits in its tree: the child indices from the root down (empty for the root). Caches
// keep these instead of pointers, which a tree moved to another place would leave dangling.
#include <cstdint>
#include <functional>
#include <vector>

#include "kit/box.h"
#include "kit/live_state.h"

namespace sproutle::kit {

using BoxPath = std::vector<std::uint32_t>;

// The box at `path` under `root`, or null when the tree has no such place.
const Box* boxAt(const Box& root, const BoxPath& path);

// walkVisible, with each box's place in the tree.
void walkVisiblePaths(const Box& root, Rect window, const LiveState* live,
                      const std::function<bool(const Box&, const BoxPath&, double dx, double dy, Rect clip)>& visit);

}  // namespace sproutle::kit
