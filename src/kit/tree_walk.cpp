#include "kit/tree_walk.h"

#include <algorithm>

#include "kit/paint_box.h"

namespace sproutle::kit {

namespace {

Rect intersect(Rect a, Rect b) {
  const double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const double x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool keepsState(const Box& box) {
  return box.button || box.scrolls || box.field() || box.animation || box.widthTransition;
}

void autoIds(Box& box, const std::string& path) {
  if (box.id.empty() && keepsState(box)) box.id = path;
  for (std::size_t i = 0; i < box.children.size(); ++i) autoIds(box.children[i], path + "." + std::to_string(i));
}

// A width on its way from one value to another shows as wide as the wider end of its way: a fill
// shrinking to nothing is still on screen until it has shrunk.
double shownWidth(const Box& box, const LiveState* live) {
  if (!box.widthTransition || !live) return box.frame.w;
  auto it = live->widths.find(box.id);
  if (it == live->widths.end()) return box.frame.w;
  return std::max({box.frame.w, it->second.from, it->second.to});
}

void visible(const Box& box, double dx, double dy, Rect clip, const LiveState* live,
             const std::function<bool(const Box&, double, double, Rect)>& visit) {
  const Style& s = box.style;
  if (s.opacity <= 0) return;
  dx += s.translateX;
  dy += s.translateY;
  const Rect onScreen{box.frame.x + dx, box.frame.y + dy, shownWidth(box, live), box.frame.h};
  const Rect shown = intersect(onScreen, clip);
  const bool clips = s.clip || box.scrolls;
  if (clips && (shown.w <= 0 || shown.h <= 0)) return;
  if (shown.w > 0 && shown.h > 0) {
    if (!visit(box, dx, dy, clip)) return;
  }
  Rect inner = clip;
  if (clips) {
    Rect padding = paddingBox(box);
    padding.x += dx;
    padding.y += dy;
    inner = intersect(clip, padding);
    if (inner.w <= 0 || inner.h <= 0) return;
  }
  const double scroll = scrollOffsetOf(box, live);
  for (const Box& child : box.children) visible(child, dx, dy - scroll, inner, live, visit);
}

}  // namespace

void walkTree(const Box& root, const std::function<bool(const Box&)>& visit) {
  if (!visit(root)) return;
  for (const Box& child : root.children) walkTree(child, visit);
}

void walkTreeMutable(Box& root, const std::function<bool(Box&)>& visit) {
  if (!visit(root)) return;
  for (Box& child : root.children) walkTreeMutable(child, visit);
}

const Box* findBox(const Box& root, const std::string& id) {
  if (root.id == id) return &root;
  for (const Box& child : root.children) {
    if (const Box* found = findBox(child, id)) return found;
  }
  return nullptr;
}

void assignAutoIds(Box& root, const std::string& prefix) { autoIds(root, prefix); }

void walkVisible(const Box& root, Rect window, const LiveState* live,
                 const std::function<bool(const Box&, double, double, Rect)>& visit) {
  visible(root, 0, 0, window, live, visit);
}

}  // namespace sproutle::kit
