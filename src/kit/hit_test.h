#pragma once
// Finding what lies under a point of a laid-out tree.
#include <optional>
#include <string>
#include <vector>

#include "kit/box.h"
#include "kit/live_state.h"

namespace sproutle::kit {

struct ButtonHit {
  std::string action;
  std::string arg;
  std::string id;
  bool enabled = true;
  Rect rect;  // on screen (scrolling applied)
};

// The innermost button under (x, y); none when there is none or when that button is disabled
// (a disabled button swallows the press). Scroll positions come from `live` when given.
std::optional<ButtonHit> hitTest(const Box& tree, double x, double y, const LiveState* live = nullptr);

// Whether (x, y) lies on something drawn or marked solid (a fill, border, content, button).
bool onContent(const Box& tree, double x, double y, const LiveState* live = nullptr);

}  // namespace sproutle::kit
