/*
 * Finds the boxes under a point by descending from the root, then answers which button is hit and
 * whether anything drawn lies there. Both answers use the same root-first path: the button search
 * reads it from the innermost end, while the content check accepts any step. Scroll offsets enter
 * the descent, so hits follow scrolled content.
 */
#include "kit/hit_test.h"

#include "kit/hit_path.h"
#include "kit/paint_box.h"

namespace sproutle::kit {

namespace {

bool findPath(const Box& box, double x, double y, double offsetX, double offsetY, const LiveState* live,
              std::vector<PathStep>& path) {
  const Style& s = box.style;
  // The point in the box's own coordinates (its translation undone).
  const double px = x - s.translateX, py = y - s.translateY;
  offsetX += s.translateX;
  offsetY += s.translateY;
  const bool inside = box.frame.contains(px, py);
  const bool clips = s.clip || box.scrolls;
  // A clipping box hides whatever sticks out of it, so its children are not tried. Without
  // clipping, a box that misses the point stays on the path if a descendant contains it.
  if (clips && !inside) return false;
  path.push_back({&box, offsetX, offsetY});
  if (!clips || paddingBox(box).contains(px, py)) {
    const double scroll = scrollOffsetOf(box, live);
    // Last sibling first, as it is drawn on top. With a scroll of 30, a point at y 50 is tested
    // against children at y 80, while their screen offset drops by 30.
    for (auto child = box.children.rbegin(); child != box.children.rend(); ++child) {
      if (findPath(*child, px, py + scroll, offsetX, offsetY - scroll, live, path)) return true;
    }
  }
  if (inside) return true;
  path.pop_back();
  return false;
}

bool drawsSomething(const Box& box) {
  const Style& s = box.style;
  return box.solid || box.button || !std::holds_alternative<std::monostate>(box.content) ||
         !std::holds_alternative<std::monostate>(s.fill) || s.border.any();
}

}  // namespace

std::vector<PathStep> pathAt(const Box& tree, double x, double y, const LiveState* live) {
  std::vector<PathStep> path;
  findPath(tree, x, y, 0, 0, live, path);
  return path;
}

std::optional<ButtonHit> hitTest(const Box& tree, double x, double y, const LiveState* live) {
  const std::vector<PathStep> path = pathAt(tree, x, y, live);
  for (auto step = path.rbegin(); step != path.rend(); ++step) {
    const Box& box = *step->box;
    if (!box.button || box.button->action.empty()) continue;
    // Ends the search, so an enabled button around a disabled one is not pressed through it.
    if (!box.button->enabled) return std::nullopt;
    Rect rect = box.frame;
    rect.x += step->offsetX;
    rect.y += step->offsetY;
    return ButtonHit{box.button->action, box.button->arg, box.id, true, rect};
  }
  return std::nullopt;
}

bool onContent(const Box& tree, double x, double y, const LiveState* live) {
  for (const PathStep& step : pathAt(tree, x, y, live)) {
    if (drawsSomething(*step.box)) return true;
  }
  return false;
}

}  // namespace sproutle::kit
