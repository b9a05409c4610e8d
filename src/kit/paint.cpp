#include "kit/paint.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/blur.h"
#include "kit/gradient_fill.h"
#include "kit/kept_drawing.h"
#include "kit/paint_box.h"
#include "kit/scaled_image.h"
#include "kit/shape.h"
#include "kit/text_measure.h"

namespace sproutle::kit {

namespace {

constexpr double kHoverBrightening = 0.10;

Rect grownRect(Rect r, double by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

bool touches(Rect r, double x0, double y0, double x1, double y1) {
  return r.x < x1 && r.right() > x0 && r.y < y1 && r.bottom() > y0;
}

Rect contentRect(const Box& box, Rect rect) {
  const Style& s = box.style;
  return {rect.x + s.border.width.left + s.padding.left, rect.y + s.border.width.top + s.padding.top,
          std::max(0.0, rect.w - s.border.width.left - s.border.width.right - s.padding.horizontal()),
          std::max(0.0, rect.h - s.border.width.top - s.border.width.bottom - s.padding.vertical())};
}

std::optional<host::Paint> paintOf(const Fill& fill, Rect r) {
  if (const auto* color = std::get_if<Color>(&fill)) return host::Paint{*color};
  if (const auto* linear = std::get_if<LinearGradient>(&fill)) {
    host::Gradient g = linear->horizontal ? host::Gradient::linear(r.x, r.y, r.right(), r.y)
                                          : host::Gradient::linear(r.x, r.y, r.x, r.bottom());
    for (const ColorStop& stop : linear->stops) g.addStop(stop.offset, stop.color);
    return host::Paint{g};
  }
  if (const auto* radial = std::get_if<RadialGradient>(&fill)) {
    const double cx = r.x + radial->centerX * r.w, cy = r.y + radial->centerY * r.h;
    host::Gradient g = host::Gradient::radial(cx, cy, 0, cx, cy, std::max(1e-6, radial->radius * r.w));
    for (const ColorStop& stop : radial->stops) g.addStop(stop.offset, stop.color);
    return host::Paint{g};
  }
  return std::nullopt;
}

Color firstColorOf(const Fill& fill) {
  if (const auto* color = std::get_if<Color>(&fill)) return *color;
  if (const auto* linear = std::get_if<LinearGradient>(&fill); linear && !linear->stops.empty()) {
    return linear->stops.front().color;
  }
  if (const auto* radial = std::get_if<RadialGradient>(&fill); radial && !radial->stops.empty()) {
    return radial->stops.front().color;
  }
  return Color{0, 0, 0, 0};
}

void fillShape(host::Canvas& canvas, const Shape& shape, const host::Paint& paint) {
  canvas.setFillStyle(paint);
  canvas.beginPath();
  addShapePath(canvas, shape);
  canvas.fill();
  canvas.beginPath();
}

double largestCorner(const Corners& c) { return std::max({c.topLeft, c.topRight, c.bottomRight, c.bottomLeft}); }

// Shadows lie only outside the box that casts them, so a see-through body shows what is behind it
// and never its own shadow.
void clipOutside(host::Canvas& canvas, const Shape& shape, const std::vector<Shadow>& shadows) {
  double reach = 1;
  for (const Shadow& s : shadows) {
    reach = std::max(reach, std::abs(s.dx) + std::abs(s.dy) + std::abs(s.spread) + 2 * s.blur + 1);
  }
  const Rect around = grownRect(shape.rect, reach);
  canvas.beginPath();
  canvas.rect(around.x, around.y, around.w, around.h);
  addShapePath(canvas, shape);
  canvas.clip(host::FillRule::EvenOdd);
  canvas.beginPath();
}

void paintShadows(host::Canvas& canvas, const Shape& shape, const std::vector<Shadow>& shadows) {
  if (shadows.empty()) return;
  host::CanvasSaver saver(canvas);
  clipOutside(canvas, shape, shadows);
  for (const Shadow& shadow : shadows) {
    const Shape cast = movedShape(grownShape(shape, shadow.spread), shadow.dx, shadow.dy);
    if (cast.rect.w <= 0 || cast.rect.h <= 0 || shadow.color.a <= 0) continue;
    if (shadow.blur <= 0) {
      fillShape(canvas, cast, host::Paint{shadow.color});
      continue;
    }
    // Where the blur outweighs the corners, the shadow of the square box is as good and far cheaper
    // than blurring a drawn one.
    const double sigma = shadow.blur / 2;
    const double corner = largestCorner(cast.corners);
    if (corner <= 2 * sigma) {
      const double inset = largestCorner(shape.corners);
      const Rect hole{shape.rect.x + inset, shape.rect.y + inset, shape.rect.w - 2 * inset, shape.rect.h - 2 * inset};
      if (paintRectShadow(canvas, cast.rect, sigma, shadow.color, hole)) continue;
    }
    paintBlurred(canvas, cast.rect, shadow.blur / 2, shadow.color, [&](host::Canvas& mask) {
      mask.beginPath();
      addShapePath(mask, cast);
      mask.fill();
    });
  }
}

void paintHighlight(host::Canvas& canvas, const Shape& shape, const Highlight& highlight) {
  if (highlight.width <= 0 || highlight.color.a <= 0) return;
  host::CanvasSaver saver(canvas);
  canvas.beginPath();
  addShapePath(canvas, shape);
  canvas.clip();
  canvas.beginPath();
  // What the outline covers and its copy moved down does not: a band along the top edge.
  addShapePath(canvas, shape);
  addShapePath(canvas, movedShape(shape, 0, highlight.width));
  canvas.setFillStyle(highlight.color);
  canvas.fill(host::FillRule::EvenOdd);
  canvas.beginPath();
}

bool sameSideColors(const Border& b) {
  const Color* first = nullptr;
  const std::pair<double, const Color*> sides[] = {
      {b.width.top, &b.top}, {b.width.right, &b.right}, {b.width.bottom, &b.bottom}, {b.width.left, &b.left}};
  for (const auto& [width, color] : sides) {
    if (width <= 0) continue;
    if (first && !(*first == *color)) return false;
    first = color;
  }
  return true;
}

void traceRing(host::Canvas& canvas, const Shape& outer, const Shape& inner, Color color) {
  canvas.beginPath();
  addShapePath(canvas, outer);
  if (inner.rect.w > 0 && inner.rect.h > 0) addShapePath(canvas, inner);
  canvas.setFillStyle(color);
  canvas.fill(host::FillRule::EvenOdd);
  canvas.beginPath();
}

// Everything about a ring but where it is.
std::string ringKey(const Shape& outer, const Shape& inner, Color color) {
  const Corners& a = outer.corners;
  const Corners& b = inner.corners;
  const double values[] = {outer.rect.w, outer.rect.h, a.topLeft, a.topRight, a.bottomRight, a.bottomLeft,
                           inner.rect.x - outer.rect.x, inner.rect.y - outer.rect.y, inner.rect.w, inner.rect.h,
                           b.topLeft, b.topRight, b.bottomRight, b.bottomLeft, color.r, color.g, color.b, color.a};
  std::string key = "ring";
  key.append(reinterpret_cast<const char*>(values), sizeof values);
  return key;
}

void paintRing(host::Canvas& canvas, const Shape& outer, const Shape& inner, Color color) {
  const bool kept = drawKept(canvas, outer.rect, ringKey(outer, inner, color), [&](host::Canvas& drawing) {
    traceRing(drawing, outer, inner, color);
  });
  if (!kept) traceRing(canvas, outer, inner, color);
}

void paintBorder(host::Canvas& canvas, const Shape& outer, const Border& border) {
  if (!border.any()) return;
  if (!border.dash.empty()) {
    const double w = border.width.top;
    host::CanvasSaver saver(canvas);
    canvas.setLineDash(border.dash);
    canvas.setLineWidth(w);
    canvas.setStrokeStyle(border.top);
    canvas.beginPath();
    addShapePath(canvas, insetShape(outer, Edges::all(w / 2)));
    canvas.stroke();
    canvas.beginPath();
    return;
  }
  const Shape inner = insetShape(outer, border.width);
  if (sameSideColors(border)) {
    const Color color = border.width.top > 0 ? border.top
                        : border.width.right > 0 ? border.right
                        : border.width.bottom > 0 ? border.bottom
                                                  : border.left;
    paintRing(canvas, outer, inner, color);
    return;
  }
  // Sides of different colours meet on the lines from the corners to the centre.
  const Rect r = outer.rect;
  const double cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  struct Side {
    double width;
    Color color;
    double ax, ay, bx, by;
  };
  const Side sides[] = {{border.width.top, border.top, r.x, r.y, r.right(), r.y},
                        {border.width.right, border.right, r.right(), r.y, r.right(), r.bottom()},
                        {border.width.bottom, border.bottom, r.right(), r.bottom(), r.x, r.bottom()},
                        {border.width.left, border.left, r.x, r.bottom(), r.x, r.y}};
  for (const Side& side : sides) {
    if (side.width <= 0) continue;
    host::CanvasSaver saver(canvas);
    canvas.beginPath();
    canvas.moveTo(side.ax + (side.ax - cx), side.ay + (side.ay - cy));
    canvas.lineTo(side.bx + (side.bx - cx), side.by + (side.by - cy));
    canvas.lineTo(cx, cy);
    canvas.closePath();
    canvas.clip();
    paintRing(canvas, outer, inner, side.color);
  }
}

void paintText(host::Canvas& canvas, const Box& box, const Text& text, Rect content) {
  const host::TextLayout* layout = shownLayout(box);
  if (!layout) return;
  const host::TextSize size = layout->size();
  double x = content.x;
  if (!box.wrappedText) {
    const double spare = content.w - size.width;
    if (text.style.align == host::TextAlign::Center) x += spare / 2;
    else if (text.style.align == host::TextAlign::Right) x += spare;
  }
  const double y = content.y + (content.h - size.height) / 2;
  const double textWidth = box.wrappedText ? content.w : size.width;
  const Rect area{x, y, textWidth, size.height};

  for (const Shadow& shadow : text.style.shadows) {
    if (shadow.blur <= 0) {
      layout->fill(canvas, x + shadow.dx, y + shadow.dy, host::Paint{shadow.color});
      continue;
    }
    const Rect cast{area.x + shadow.dx, area.y + shadow.dy, area.w, area.h};
    paintBlurred(canvas, cast, shadow.blur / 2, shadow.color, [&](host::Canvas& mask) {
      layout->fill(mask, cast.x, cast.y, host::Paint{Color{1, 1, 1, 1}});
    });
  }
  if (auto paint = paintOf(text.style.color, area)) layout->fill(canvas, x, y, *paint);
  if (text.style.underline) {
    const double thickness = std::max(1.0, text.style.size / 16);
    canvas.setFillStyle(firstColorOf(text.style.color));
    canvas.fillRect(area.x, y + size.baseline + text.style.size * 0.08, size.width, thickness);
  }
}

void paintField(host::Canvas& canvas, const Box& box, const TextField& field, Rect content, const LiveState* live) {
  const FieldLook* look = nullptr;
  if (live) {
    if (auto it = live->fields.find(box.id); it != live->fields.end()) look = &it->second;
  }
  const std::string typed = look ? look->text : field.initial;
  const bool focused = look && look->focused;
  const bool placeholder = typed.empty();
  const std::string shown = placeholder ? field.placeholder : field.capitals ? capitalsOf(typed) : typed;

  host::TextLayout line(std::vector<host::TextRun>{{shown, false}}, hostTextStyle(field.style, -1));
  const host::TextSize size = line.size();
  const double caretWidth = 2;
  const double textWidth = placeholder ? 0 : size.width;
  const double shift = std::max(0.0, textWidth + caretWidth + 1 - content.w);
  const double y = content.y + (content.h - size.height) / 2;

  host::CanvasSaver saver(canvas);
  canvas.beginPath();
  canvas.rect(content.x, content.y - 2, content.w, content.h + 4);
  canvas.clip();
  canvas.beginPath();
  if (!shown.empty()) {
    const host::Paint paint = placeholder ? host::Paint{field.placeholderColor}
                                          : paintOf(field.style.color, content).value_or(host::Paint{Color{}});
    line.fill(canvas, content.x - shift, y, paint);
  }
  if (focused) {
    canvas.setFillStyle(field.caretColor);
    canvas.fillRect(content.x - shift + textWidth + 1, y, caretWidth, size.height);
  }
}

void paintContent(host::Canvas& canvas, const Box& box, Rect content, const LiveState* live) {
  if (const Text* text = std::get_if<Text>(&box.content)) {
    paintText(canvas, box, *text, content);
  } else if (const auto* img = std::get_if<ImageContent>(&box.content)) {
    drawImageScaled(canvas, img->image, content.x + (content.w - img->width) / 2,
                    content.y + (content.h - img->height) / 2, img->width, img->height);
  } else if (const auto* art = std::get_if<Drawing>(&box.content)) {
    if (!art->draw) return;
    host::CanvasSaver saver(canvas);
    canvas.translate(content.x, content.y);
    canvas.beginPath();
    art->draw(canvas, content.w, content.h);
    canvas.beginPath();
  } else if (const auto* field = std::get_if<TextField>(&box.content)) {
    paintField(canvas, box, *field, content, live);
  }
}

// Clips to `area` widened to whole device pixels: a clip with soft edges would make cairo mask every
// drawing inside it.
void clipOnWholePixels(cairo_t* cr, Rect area) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_new_path(cr);
  if (m.xy != 0 || m.yx != 0) {
    cairo_rectangle(cr, area.x, area.y, area.w, area.h);
    cairo_clip(cr);
    return;
  }
  double x0 = area.x, y0 = area.y, x1 = area.right(), y1 = area.bottom();
  cairo_user_to_device(cr, &x0, &y0);
  cairo_user_to_device(cr, &x1, &y1);
  const double left = std::floor(std::min(x0, x1)), top = std::floor(std::min(y0, y1));
  const double right = std::ceil(std::max(x0, x1)), bottom = std::ceil(std::max(y0, y1));
  cairo_identity_matrix(cr);
  cairo_rectangle(cr, left, top, right - left, bottom - top);
  cairo_clip(cr);
  cairo_set_matrix(cr, &m);
}

const ButtonLook* buttonLookOf(const Box& box, const LiveState* live) {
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
  const Shape shape = outlineOf(look, rect);
  const bool swapShadows = held && box.button && box.button->pressedShadows;
  paintShadows(canvas, shape, swapShadows ? *box.button->pressedShadows : look.shadows);
  if (auto paint = paintOf(look.fill, rect)) {
    if (!fillWithGradientImage(canvas, shape, look.fill, rect, *paint)) fillShape(canvas, shape, *paint);
  }
  if (!swapShadows) paintHighlight(canvas, shape, look.highlight);
  paintBorder(canvas, shape, look.border);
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
  return std::clamp(it->second, 0.0, maxScrollOf(box));
}

void paintBox(const Box& box, host::Canvas& canvas, const PaintOptions& options) {
  if (options.skip && options.skip->count(&box)) return;
  const LiveState* live = options.live;
  const double now = live ? live->nowMs : 0;
  const Style& s = box.style;

  Rect rect = box.frame;
  if (live && box.widthTransition && !box.id.empty()) {
    if (auto it = live->widths.find(box.id); it != live->widths.end()) rect.w = std::max(0.0, it->second.at(now));
  }

  double opacity = s.opacity;
  double dx = s.translateX, dy = s.translateY, scale = s.scale;
  double rotation = 0;
  double hover = 0;
  bool held = false;
  if (box.button) {
    if (!box.button->enabled) {
      opacity *= box.button->disabledOpacity;
    } else if (const ButtonLook* look = buttonLookOf(box, live)) {
      if (box.button->hover) hover = std::clamp(look->hover.at(now), 0.0, 1.0);
      dy += box.button->pressOffset * std::clamp(look->press.at(now), 0.0, 1.0);
      held = look->held;
    }
  }
  if (box.animation && live && !options.animationsAtRest && !box.id.empty()) {
    auto it = live->animationStart.find(animationKey(box.id, box.animation->motion));
    const MotionFrame frame = motionAt(*box.animation, it == live->animationStart.end() ? 0 : now - it->second);
    opacity *= frame.opacity;
    dx += frame.dx;
    dy += frame.dy;
    scale *= frame.scale;
    rotation = frame.rotation;
  }
  if (opacity <= 0.001 || scale <= 0) return;

  host::CanvasSaver saver(canvas);
  canvas.translate(dx, dy);
  if (scale != 1 || rotation != 0) {
    const double cx = rect.x + rect.w / 2, cy = rect.y + rect.h / 2;
    canvas.translate(cx, cy);
    canvas.rotate(rotation);
    canvas.scale(scale, scale);
    canvas.translate(-cx, -cy);
  }
  const bool grouped = opacity < 1 || hover > 0;
  cairo_t* cr = canvas.raw();
  if (grouped) {
    // The group's surface is as large as the clip: keep it to what this box can touch, or every
    // translucent button would allocate and blend a surface the size of the whole layer.
    if (scale == 1) {
      const Rect ink = inkBounds(box);
      const double margin = 4 + std::abs(dx) + std::abs(dy);
      clipOnWholePixels(cr, Rect{ink.x - margin, ink.y - margin, ink.w + 2 * margin, ink.h + 2 * margin});
    }
    cairo_push_group(cr);
  }

  paintSelf(canvas, box, rect, held, live);
  if (options.children && !box.children.empty()) {
    host::CanvasSaver clipSaver(canvas);
    if (s.clip || box.scrolls) {
      canvas.beginPath();
      addShapePath(canvas, insetShape(outlineOf(s, rect), s.border.width));
      canvas.clip();
      canvas.beginPath();
    }
    if (box.scrolls) canvas.translate(0, -scrollOffsetOf(box, live));
    PaintOptions inner = options;
    inner.children = true;
    // Children that cannot touch the clip (rows scrolled out of a sheet, parts outside a repainted
    // area) are left out: cairo would clip them away, but only after building all their paths.
    double x0, y0, x1, y1;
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
    if (it == live.animationStart.end() || motionAt(*box.animation, now - it->second).running) return true;
  }
  if (const ButtonLook* look = buttonLookOf(box, &live)) {
    if (look->hover.running(now) || look->press.running(now)) return true;
  }
  if (box.widthTransition && !box.id.empty()) {
    if (auto it = live.widths.find(box.id); it != live.widths.end() && it->second.running(now)) return true;
  }
  for (const Box& child : box.children) {
    if (isMoving(child, live)) return true;
  }
  return false;
}

namespace {

Rect inkOf(const Box& box, bool withChildren) {
  const Style& s = box.style;
  Rect ink = box.frame;
  for (const Shadow& shadow : s.shadows) {
    Rect cast = grownRect(box.frame, shadow.spread + 1.5 * shadow.blur);
    cast.x += shadow.dx;
    cast.y += shadow.dy;
    ink = unite(ink, cast);
  }
  if (const Text* text = box.text()) {
    if (const host::TextLayout* layout = shownLayout(box)) {
      const host::TextSize size = layout->size();
      const double spare = std::max(0.0, size.width - box.frame.w);
      Rect glyphs{box.frame.x - spare, box.frame.y, box.frame.w + 2 * spare,
                  std::max(box.frame.h, size.height)};
      ink = unite(ink, glyphs);
      for (const Shadow& shadow : text->style.shadows) {
        Rect cast = grownRect(glyphs, 1.5 * shadow.blur);
        cast.x += shadow.dx;
        cast.y += shadow.dy;
        ink = unite(ink, cast);
      }
    }
  }
  if (withChildren && !s.clip && !box.scrolls) {
    for (const Box& child : box.children) ink = unite(ink, inkBounds(child));
  }
  if (box.button) ink.h += box.button->pressOffset;
  if (box.animation) {
    const double reach = box.animation->distance;
    ink = grownRect(ink, reach);
    if (box.animation->motion == Motion::Pop) ink = grownRect(ink, 0.1 * std::max(ink.w, ink.h));
  }
  ink.x += s.translateX;
  ink.y += s.translateY;
  if (s.scale > 1) {
    const double cx = box.frame.x + box.frame.w / 2, cy = box.frame.y + box.frame.h / 2;
    ink = {cx + (ink.x - cx) * s.scale, cy + (ink.y - cy) * s.scale, ink.w * s.scale, ink.h * s.scale};
  }
  return grownRect(ink, 2);
}

}  // namespace

Rect inkBounds(const Box& box) { return inkOf(box, true); }
Rect ownInkBounds(const Box& box) { return inkOf(box, false); }

}  // namespace sproutle::kit
