/*
 * Turns pointer events into changes of the layers' live state: the press and hover motions of
 * buttons and the positions of scroll containers. A press goes to the topmost layer that takes the
 * point. Later drags and the release work from the ids and layer numbers remembered then, not from
 * what lies under the pointer by that time. Boxes are looked up by id at each event, since a tree
 * can be replaced in between. An empty id goes with layer -1 when nothing is held, hovered or
 * dragged.
 */
#include "kit/pointer_input.h"

#include "kit/hit_path.h"
#include "kit/hit_test.h"
#include "kit/text_selection.h"
#include "kit/tree_walk.h"

namespace sproutle::kit {

namespace {

constexpr double kHoverMs = 150;

}  // namespace

Press PointerInput::down(const LayerMap& layers, double x, double y, double nowMs) {
  down_ = true;
  Press press;
  Layer* layer = topmostTaking(layers, x, y);
  if (!layer) return press;
  press.layer = layer;
  press.result.taken = true;
  press.result.layer = layer->z;
  if (!layer->tree) return press;
  layer->live.nowMs = nowMs;

  // Later steps overwrite earlier ones, so the last matching box on the path wins. wheel()
  // searches the path from its end and so picks the same container.
  for (const PathStep& step : pathAt(*layer->tree, x, y, &layer->live)) {
    if (step.box->field()) press.fieldId = step.box->id;
    if (isSelectableText(*step.box)) press.selectableText = step.box->id;
    if (step.box->scrolls) {
      dragScrollId_ = step.box->id;
      dragLayer_ = layer->z;
      dragLastY_ = y;
    }
  }

  const std::optional<ButtonHit> hit = hitTest(*layer->tree, x, y, &layer->live);
  if (!hit) return press;
  const Box* box = findBox(*layer->tree, hit->id);
  ButtonMotion& motion = layer->live.buttons[hit->id];
  motion.held = true;
  motion.press.curve = CubicBezier::ease();
  motion.press.retarget(1, nowMs, box ? box->button->pressMs : 0);
  heldId_ = hit->id;
  heldLayer_ = layer->z;
  layer->cache.markChanged(hit->id);
  // The click is reported with the press itself; up() only runs the press motion back.
  press.result.click = Click{layer->z, hit->action, hit->arg};
  if (box) press.argField = box->button->argFromField;
  return press;
}

void PointerInput::move(const LayerMap& layers, double x, double y, double nowMs) {
  if (down_ && !dragScrollId_.empty()) {
    // The content follows the pointer: moving from y 100 to y 90 raises the scroll position by 10.
    scrollTo(layers, dragScrollId_, scrollPosition(layers, dragScrollId_) - (y - dragLastY_));
    dragLastY_ = y;
  }
  std::string hovered;
  Layer* layer = topmostTaking(layers, x, y);
  if (layer && layer->tree) {
    if (auto hit = hitTest(*layer->tree, x, y, &layer->live)) {
      const Box* box = findBox(*layer->tree, hit->id);
      if (box && box->button->hover) hovered = hit->id;
    }
  }
  const int hoveredLayer = hovered.empty() ? -1 : layer->z;
  // Without this return each move within one button would start its hover motion afresh. The layer
  // is compared too, because two layers may use the same id.
  if (hovered == hoverId_ && hoveredLayer == hoverLayer_) return;
  if (Layer* old = findLayer(layers, hoverLayer_); old && !hoverId_.empty()) {
    old->live.buttons[hoverId_].hover.retarget(0, nowMs, kHoverMs);
    old->cache.markChanged(hoverId_);
  }
  hoverId_ = hovered;
  hoverLayer_ = hoveredLayer;
  if (!hovered.empty()) {
    layer->live.buttons[hovered].hover.retarget(1, nowMs, kHoverMs);
    layer->cache.markChanged(hovered);
  }
}

void PointerInput::up(const LayerMap& layers, double nowMs) {
  down_ = false;
  dragScrollId_.clear();
  dragLayer_ = -1;
  // The held button is let go wherever the pointer is now. When its box is gone, the motion goes
  // back with a duration of 0.
  if (Layer* layer = findLayer(layers, heldLayer_); layer && !heldId_.empty()) {
    ButtonMotion& motion = layer->live.buttons[heldId_];
    motion.held = false;
    const Box* box = layer->tree ? findBox(*layer->tree, heldId_) : nullptr;
    motion.press.retarget(0, nowMs, box && box->button ? box->button->pressMs : 0);
    layer->cache.markChanged(heldId_);
  }
  heldId_.clear();
  heldLayer_ = -1;
}

bool PointerInput::wheel(const LayerMap& layers, double x, double y, double deltaY) {
  Layer* layer = topmostTaking(layers, x, y);
  if (!layer || !layer->tree) return false;
  const std::vector<PathStep> path = pathAt(*layer->tree, x, y, &layer->live);
  for (auto step = path.rbegin(); step != path.rend(); ++step) {
    if (!step->box->scrolls) continue;
    const double before = scrollPosition(layers, step->box->id);
    scrollTo(layers, step->box->id, before + deltaY);
    return true;
  }
  return false;
}

// An id still among `ids` keeps its hold, hover or drag, so a button rebuilt in mid-press is still
// released by up().
void PointerInput::treeReplaced(int z, const std::unordered_set<std::string>& ids) {
  if (heldLayer_ == z && !ids.count(heldId_)) heldId_.clear(), heldLayer_ = -1;
  if (hoverLayer_ == z && !ids.count(hoverId_)) hoverId_.clear(), hoverLayer_ = -1;
  if (dragLayer_ == z && !ids.count(dragScrollId_)) dragScrollId_.clear(), dragLayer_ = -1;
}

void PointerInput::forgetLayer(int z) {
  if (heldLayer_ == z) heldLayer_ = -1, heldId_.clear();
  if (hoverLayer_ == z) hoverLayer_ = -1, hoverId_.clear();
  if (dragLayer_ == z) dragLayer_ = -1, dragScrollId_.clear();
}

}  // namespace sproutle::kit
