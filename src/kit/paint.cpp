/*
 * Draws a box and its children recursively, combining the resting style with the live state looked
 * up by box id. For each box it first works out width, opacity, offset, scale and rotation, then
 * sets the transform, draws the box's own look, and draws the children inside its clip and scroll
 * offset. A translucent or hovered box goes through a cairo group, so the effect applies to the
 * finished picture as a whole. Without live state everything is drawn at rest, and isMoving reads
 * the same state to tell whether another frame is needed.
 */
#include "kit/paint.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/paint_box.h"
#include "kit/paint_content.h"
#include "kit/paint_look.h"
#include "kit/shape.h"

namespace sproutle::kit {

namespace {

constexpr double kHoverBrightening = 0.10;

bool touches(Rect r, double x0, double y0, double x1, double y1) {
  // Strict comparisons: rectangles that only share an edge do not touch.
  return r.x < x1 && r.right() > x0 && r.y < y1 && r.bottom() > y0;
}

Rect contentRect(const Box& box, Rect rect) {
  const Style& s = box.style;
  return {rect.x + s.border.width.left + s.padding.left, rect.y + s.border.width.top + s.padding.top,
          std::max(0.0, rect.w - s.border.width.left - s.border.width.right - s.padding.horizontal()),
          std::max(0.0, rect.h - s.border.width.top - s.border.width.bottom - s.padding.vertical())};
}

// Clips to `area` widened to whole device pixels: a clip with soft edges would make cairo mask every
// drawing inside it.
void clipOnWholePixels(cairo_t* cr, Rect area) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_new_path(cr);
  // Under rotation or skew the area is no upright rectangle in device pixels, so it can't be
  // widened to whole ones and is clipped as it is.
  if (m.xy != 0 || m.yx != 0) {
    cairo_rectangle(cr, area.x, area.y, area.w, area.h);
    cairo_clip(cr);
    return;
  }
  double x0 = area.x, y0 = area.y, x1 = area.right(), y1 = area.bottom();
  cairo_user_to_device(cr, &x0, &y0);
  cairo_user_to_device(cr, &x1, &y1);
  // A mirrored axis swaps the corners, hence min and max. Edges at 10.3 and 20.2 become 10 and 21,
  // so the clip never gets smaller than the area.
  const double left = std::floor(std::min(x0, x1)), top = std::floor(std::min(y0, y1));
  const double right = std::ceil(std::max(x0, x1)), bottom = std::ceil(std::max(y0, y1));
  cairo_identity_matrix(cr);
  cairo_rectangle(cr, left, top, right - left, bottom - top);
  cairo_clip(cr);
  // The clip stays where it was set in device space, so only the matrix has to be put back.
  cairo_set_matrix(cr, &m);
}

const ButtonMotion* buttonMotionOf(const Box& box, const LiveState* live) {
  if (!live || !box.button || box.id.empty()) return nullptr;
  auto it = live->buttons.find(box.id);
  return it == live->buttons.end() ? nullptr : &it->second;
}

bool fieldFocused(const Box& box, const LiveState* live) {
  if (!live || !box.field()) return false;
  auto it = live->fields.find(box.id);
  return it != live->fields.end() && it->second.focused;
}

// The box's own look: shadows, fill, highlight, border and content.
void paintSelf(host::Canvas& canvas, const Box& box, Rect rect, bool held, const LiveState* live) {
  const TextField* field = box.field();
  const Style& look = field && field->hasFocusedStyle && fieldFocused(box, live) ? field->focusedStyle : box.style;
  // Pressed shadows take the place of the normal ones and also drop the highlight.
  const bool swapShadows = held && box.button && box.button->pressedShadows;
  paintLook(canvas, look, rect, swapShadows ? *box.button->pressedShadows : look.shadows, !swapShadows);
  // The content area comes from the box's own style even when the focused look is drawn, so
  // gaining focus does not shift the text.
  paintContent(canvas, box, contentRect(box, rect), live);
}

}  // namespace

Rect paddingBox(const Box& box) {
  const Edges& b = box.style.border.width;
  return {box.frame.x + b.left, box.frame.y + b.top, std::max(0.0, box.frame.w - b.horizontal()),
          std::max(0.0, box.frame.h - b.vertical())};
}

double maxScrollOf(const Box& box) { return std::max(0.0, box.contentHeight - box.frame.h); }

double scrollOffsetOf(const Box& box, const LiveState* live) {
  if (!box.scrolls || !live) return 0;
  auto it = live->scroll.find(box.id);
  if (it == live->scroll.end()) return 0;
  // Clamped at each reading, because the stored offset may be out of range once the content has
  // become shorter: 500 px of content in a 300 px frame scrolls by 200 at most.
  return std::clamp(it->second, 0.0, maxScrollOf(box));
}

void paintBox(const Box& box, host::Canvas& canvas, const PaintOptions& options) {
  // Skipping a box skips its children too.
  if (options.skip && options.skip->count(&box)) return;
  const LiveState* live = options.live;
  const double now = live ? live->nowMs : 0;
  const Style& s = box.style;

  Rect rect = box.frame;
  if (live && box.widthTransition && !box.id.empty()) {
    // Only the drawn width follows the tween; the children keep the frames they were laid out
    // with.
    if (auto it = live->widths.find(box.id); it != live->widths.end()) rect.w = std::max(0.0, it->second.at(now));
  }

  double opacity = s.opacity;
  double dx = s.translateX, dy = s.translateY, scale = s.scale;
  double rotation = 0;
  double hover = 0;
  bool held = false;
  if (box.button) {
    if (!box.button->enabled) {
      // A disabled button ignores any hover or press still held in the live state.
      opacity *= box.button->disabledOpacity;
    } else if (const ButtonMotion* motion = buttonMotionOf(box, live)) {
      if (box.button->hover) hover = std::clamp(motion->hover.at(now), 0.0, 1.0);
      dy += box.button->pressOffset * std::clamp(motion->press.at(now), 0.0, 1.0);
      held = motion->held;
    }
  }
  if (box.animation && live && !options.animationsAtRest && !box.id.empty()) {
    auto it = live->animationStart.find(animationKey(box.id, box.animation->motion));
    // An animation with no recorded start is drawn at time 0, so the box doesn't flash up in its
    // finished look before it begins to move.
    const MotionFrame frame = motionAt(*box.animation, it == live->animationStart.end() ? 0 : now - it->second);
    opacity *= frame.opacity;
    dx += frame.dx;
    dy += frame.dy;
    scale *= frame.scale;
    rotation = frame.rotation;
  }
  // Besides saving work, this keeps a scale of zero away from cairo, which treats a matrix that
  // can't be inverted as an error.
  if (opacity <= 0.001 || scale <= 0) return;

  host::CanvasSaver saver(canvas);
  canvas.translate(dx, dy);
  if (scale != 1 || rotation != 0) {
    const double cx = rect.x + rect.w / 2, cy = rect.y + rect.h / 2;
    // Moving the centre to the origin and back makes the box turn and grow in place.
    canvas.translate(cx, cy);
    canvas.rotate(rotation);
    canvas.scale(scale, scale);
    canvas.translate(-cx, -cy);
  }
  // Applying opacity to each part separately would let the fill show through the text and border.
  const bool grouped = opacity < 1 || hover > 0;
  cairo_t* cr = canvas.raw();
  if (grouped) {
    // The group's surface is as large as the clip: keep it to what this box can touch, or every
    // translucent button would allocate and blend a surface the size of the whole layer.
    if (scale == 1) {
      const Rect ink = inkBounds(box);
      // The canvas has already been moved by dx and dy, but the ink bounds are in layer
      // coordinates; the margin makes up for the difference in either direction.
      const double margin = 4 + std::abs(dx) + std::abs(dy);
      clipOnWholePixels(cr, Rect{ink.x - margin, ink.y - margin, ink.w + 2 * margin, ink.h + 2 * margin});
    }
    // Must be matched by the pop below, so nothing in between may return early.
    cairo_push_group(cr);
  }

  paintSelf(canvas, box, rect, held, live);
  if (options.children && !box.children.empty()) {
    host::CanvasSaver clipSaver(canvas);
    if (s.clip || box.scrolls) {
      canvas.beginPath();
      // The outline is built from the drawn width, so children are cut off at the moving edge
      // during a width transition.
      addShapePath(canvas, insetShape(outlineOf(s, rect), s.border.width));
      canvas.clip();
      canvas.beginPath();
    }
    // Comes after the clip, so the children move while the clip stays put.
    if (box.scrolls) canvas.translate(0, -scrollOffsetOf(box, live));
    PaintOptions inner = options;
    inner.children = true;
    // Children that cannot touch the clip (rows scrolled out of a sheet, parts outside a repainted
    // area) are left out: cairo would clip them away, but only after building all their paths.
    double x0, y0, x1, y1;
    // The extents are in the current, scrolled coordinates and compare directly with the
    // children's: scrolled by 120, a window from 0 to 300 reads as 120 to 420.
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    for (const Box& child : box.children) {
      if (touches(inkBounds(child), x0, y0, x1, y1)) paintBox(child, canvas, inner);
    }
  }

  if (grouped) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, opacity);
    if (hover > 0) {
      // Adding a tenth of the box onto itself: 10% brighter.
      cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
      cairo_paint_with_alpha(cr, opacity * kHoverBrightening * hover);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
  }
}

void paint(const Box& tree, host::Canvas& canvas) { paintBox(tree, canvas, PaintOptions{}); }

void paint(const Box& tree, host::Canvas& canvas, const LiveState& live) {
  PaintOptions options;
  options.live = &live;
  paintBox(tree, canvas, options);
}

bool isMoving(const Box& box, const LiveState& live) {
  const double now = live.nowMs;
  if (box.animation && !box.id.empty()) {
    auto it = live.animationStart.find(animationKey(box.id, box.animation->motion));
    // A missing start time counts as moving, and so does a repeating animation for as long as the
    // box is there.
    if (it == live.animationStart.end() || motionAt(*box.animation, now - it->second).running) return true;
  }
  if (const ButtonMotion* motion = buttonMotionOf(box, &live)) {
    if (motion->hover.running(now) || motion->press.running(now)) return true;
  }
  if (box.widthTransition && !box.id.empty()) {
    if (auto it = live.widths.find(box.id); it != live.widths.end() && it->second.running(now)) return true;
  }
  for (const Box& child : box.children) {
    if (isMoving(child, live)) return true;
  }
  return false;
}

}  // namespace sproutle::kit
