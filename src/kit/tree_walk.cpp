#include "kit/tree_walk.h"

#include <algorithm>

#include "kit/box_path.h"
#include "kit/paint_box.h"
#include "kit/rect_ops.h"

namespace sproutle::kit {

namespace {

bool keepsState(const Box& box) {
  const Text* text = box.text();
  return box.button || box.scrolls || box.field() || box.animation || box.widthTransition ||
         (text && text->style.selectable);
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

// `path` holds the child indices down to `box` when it is tracked (null: not tracked).
template <typename Visit>
void visible(const Box& box, double dx, double dy, Rect clip, const LiveState* live, BoxPath* path,
             const Visit& visit) {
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
  for (std::size_t i = 0; i < box.children.size(); ++i) {
    if (path) path->push_back(static_cast<std::uint32_t>(i));
    visible(box.children[i], dx, dy - scroll, inner, live, path, visit);
    if (path) path->pop_back();
  }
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
  visible(root, 0, 0, window, live, nullptr, visit);
}

void walkVisiblePaths(const Box& root, Rect window, const LiveState* live,
                      const std::function<bool(const Box&, const BoxPath&, double, double, Rect)>& visit) {
  BoxPath path;
  visible(root, 0, 0, window, live, &path,
          [&](const Box& box, double dx, double dy, Rect clip) { return visit(box, path, dx, dy, clip); });
}

const Box* boxAt(const Box& root, const BoxPath& path) {
  const Box* box = &root;
  for (const std::uint32_t index : path) {
    if (index >= box->children.size()) return nullptr;
    box = &box->children[index];
  }
  return box;
}

}  // namespace sproutle::kit
