/*
 * Finds the screen areas and boxes that need drawing again. Two builds of a tree are walked side
 * by side, and each branch stops at its first differing box, whose ink in both builds becomes one
 * damage rectangle. Separately, boxes with a running hover, press or width change are gathered by
 * id. Both paths read the same live state, for scroll offsets and for the time that decides what
 * is still running.
 */
#include "kit/damage.h"

#include <algorithm>

#include "kit/draws_alike.h"
#include "kit/paint.h"
#include "kit/paint_box.h"
#include "kit/rect_ops.h"
#include "kit/tree_walk.h"

namespace sproutle::kit {

namespace {

Rect shifted(Rect r, double dx, double dy) { return {r.x + dx, r.y + dy, r.w, r.h}; }

// `a*` and `b*` are the offsets of the two boxes' parents on screen.
void differences(const Box& a, const Box& b, double ax, double ay, double bx, double by, const LiveState& live,
                 std::vector<Rect>& damage) {
  // Equal child counts are part of this check, so indexing both child lists below stays in range.
  // The union covers the place to wipe and the place to draw.
  if (!drawsAlike(a, b)) {
    damage.push_back(unite(shifted(inkBounds(a), ax, ay), shifted(inkBounds(b), bx, by)));
    return;
  }
  // Scrolling moves children up: a translateY of 5 and a scroll of 30 put them at -25 from the
  // parent's offset.
  const double aScroll = scrollOffsetOf(a, &live), bScroll = scrollOffsetOf(b, &live);
  for (std::size_t i = 0; i < a.children.size(); ++i) {
    differences(a.children[i], b.children[i], ax + a.style.translateX, ay + a.style.translateY - aScroll,
                bx + b.style.translateX, by + b.style.translateY - bScroll, live, damage);
  }
}

}  // namespace

bool changingNow(const Box& box, const LiveState& live) {
  const double now = live.nowMs;
  // Live state is keyed by id, so a box without one has nothing to look up.
  if (box.id.empty()) return false;
  if (box.button) {
    if (auto it = live.buttons.find(box.id); it != live.buttons.end()) {
      if (it->second.hover.running(now) || it->second.press.running(now)) return true;
    }
  }
  if (box.widthTransition) {
    if (auto it = live.widths.find(box.id); it != live.widths.end() && it->second.running(now)) return true;
  }
  return false;
}

void collectChangingNow(const Box& root, const LiveState& live, std::unordered_set<std::string>& ids) {
  ids.clear();
  walkTree(root, [&](const Box& box) {
    if (changingNow(box, live)) ids.insert(box.id);
    return true;
  });
}

// A fill changing width reaches as far as the wider of the widths it moves between.
Rect screenInk(const Box& box, double dx, double dy, Rect clip, const LiveState& live) {
  // inkBounds already includes the box's translation and so does dx, so one of the two is taken
  // out.
  Rect ink = shifted(inkBounds(box), dx - box.style.translateX, dy - box.style.translateY);
  if (box.widthTransition) {
    if (auto it = live.widths.find(box.id); it != live.widths.end()) {
      // With a frame 40 wide and a change from 100 to 40, the ink grows by 60 to the right.
      const double widest = std::max({box.frame.w, it->second.from, it->second.to});
      ink.w += std::max(0.0, widest - box.frame.w);
    }
  }
  return intersect(ink, clip);
}

void collectDifferences(const Box& drawn, const Box& next, const LiveState& live, std::vector<Rect>& damage) {
  differences(drawn, next, 0, 0, 0, 0, live, damage);
}

}  // namespace sproutle::kit
