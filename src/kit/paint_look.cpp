/*
 * Paints the look of one box from its outline: shadows first, then the fill, the highlight and the
 * border on top. Each step tries a cheaper route where one applies, such as whole-pixel
 * rectangles, gradient images, rectangle shadows or kept ring drawings, and falls back to tracing
 * the outline when that route declines. The helpers begin a new path when they finish, so no
 * outline leaks into the next fill or clip.
 */
#include "kit/paint_look.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "kit/blur.h"
#include "kit/gradient_fill.h"
#include "kit/kept_drawing.h"

namespace sproutle::kit {

// Turns a fill into a paint whose gradient spans r; an empty result means there is nothing to
// fill.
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
    // The radius is a share of the width alone, so 0.5 on a box 200 wide reaches 100 px whatever
    // the height. The lower limit keeps it above zero.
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
  // Without a colour or any stops the answer is fully transparent.
  return Color{0, 0, 0, 0};
}

namespace {

Rect grownRect(Rect r, double by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

void fillShape(host::Canvas& canvas, const Shape& shape, const host::Paint& paint) {
  canvas.setFillStyle(paint);
  canvas.beginPath();
  addShapePath(canvas, shape);
  canvas.fill();
  canvas.beginPath();
}

// A plain colour over an outline on an upright canvas: the pixels it covers wholly are filled as
// one rectangle (cheap, and the same pixels), and only the rest goes through the outline.
bool fillColourInParts(host::Canvas& canvas, const Shape& shape, Color colour) {
  const std::optional<ShapePixels> pixels = shapePixels(canvas.getTransform(), shape);
  // Small shapes gain nothing.
  if (!pixels || static_cast<double>(pixels->whole.w) * pixels->whole.h < 4096) return false;
  // Raw cairo calls bypass the canvas's global alpha, so it is multiplied in here.
  const double alpha = colour.a * canvas.globalAlpha();
  // True means the fill is dealt with, and here there is nothing to see; false would send the
  // caller to the outline route.
  if (alpha <= 0) return true;

  cairo_t* cr = canvas.raw();
  cairo_matrix_t user;
  cairo_get_matrix(cr, &user);
  cairo_save(cr);
  // The rectangle of whole pixels is in device units; the saved user matrix is passed along for
  // the outline.
  cairo_identity_matrix(cr);
  cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  fillShapeInParts(canvas, user, shape, *pixels, cairo_get_operator(cr));
  cairo_restore(cr);
  // cairo_restore leaves the current path alone, so it has to be cleared separately.
  canvas.beginPath();
  return true;
}

double largestCorner(const Corners& c) { return std::max({c.topLeft, c.topRight, c.bottomRight, c.bottomLeft}); }

// Shadows lie only outside the box that casts them, so a see-through body shows what is behind it
// and never its own shadow.
void clipOutside(host::Canvas& canvas, const Shape& shape, const std::vector<Shadow>& shadows) {
  double reach = 1;
  for (const Shadow& s : shadows) {
    // Generous enough for every shadow to fit: dy 4 with blur 20 and no spread reaches 4 + 40 + 1
    // = 45 px beyond the box.
    reach = std::max(reach, std::abs(s.dx) + std::abs(s.dy) + std::abs(s.spread) + 2 * s.blur + 1);
  }
  const Rect around = grownRect(shape.rect, reach);
  canvas.beginPath();
  canvas.rect(around.x, around.y, around.w, around.h);
  addShapePath(canvas, shape);
  // Inside the shape a point lies within both outlines, which even-odd counts as outside, so only
  // the surrounding frame can be painted.
  canvas.clip(host::FillRule::EvenOdd);
  canvas.beginPath();
}

void paintShadows(host::Canvas& canvas, const Shape& shape, const std::vector<Shadow>& shadows) {
  if (shadows.empty()) return;
  host::CanvasSaver saver(canvas);
  clipOutside(canvas, shape, shadows);
  for (const Shadow& shadow : shadows) {
    // Spread changes the size first, then the offset moves it. A negative spread can shrink the
    // shape to nothing, which the next line skips.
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
    // A blur of 24 gives a sigma of 12, so corners up to 24 px take the cheaper route.
    if (corner <= 2 * sigma) {
      const double inset = largestCorner(shape.corners);
      // The middle of the casting box, kept clear of its rounded corners. The clip hides this part
      // anyway.
      const Rect hole{shape.rect.x + inset, shape.rect.y + inset, shape.rect.w - 2 * inset, shape.rect.h - 2 * inset};
      // If the rectangle shadow can't be painted, the general blur below takes over.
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
  // Even-odd also fills the strip where the moved copy hangs out below the shape; the clip removes
  // it.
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
    // Sides without width don't show, so their colours don't matter.
    if (width <= 0) continue;
    if (first && !(*first == *color)) return false;
    first = color;
  }
  return true;
}

void traceRing(host::Canvas& canvas, const Shape& outer, const Shape& inner, Color color) {
  canvas.beginPath();
  addShapePath(canvas, outer);
  // When the borders meet in the middle there is no hole, and the whole outline is filled.
  if (inner.rect.w > 0 && inner.rect.h > 0) addShapePath(canvas, inner);
  canvas.setFillStyle(color);
  canvas.fill(host::FillRule::EvenOdd);
  canvas.beginPath();
}

// Everything about a ring but where it is.
std::string ringKey(const Shape& outer, const Shape& inner, Color color) {
  const Corners& a = outer.corners;
  const Corners& b = inner.corners;
  // The inner outline is taken relative to the outer one, so equal rings at different places share
  // a key.
  const double values[] = {outer.rect.w, outer.rect.h, a.topLeft, a.topRight, a.bottomRight, a.bottomLeft,
                           inner.rect.x - outer.rect.x, inner.rect.y - outer.rect.y, inner.rect.w, inner.rect.h,
                           b.topLeft, b.topRight, b.bottomRight, b.bottomLeft, color.r, color.g, color.b, color.a};
  std::string key = "ring";
  // Raw bytes keep the full precision, so rings differing by a fraction of a pixel don't get mixed
  // up.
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
    // A dashed border takes its width and colour from the top side for the whole outline.
    const double w = border.width.top;
    host::CanvasSaver saver(canvas);
    canvas.setLineDash(border.dash);
    canvas.setLineWidth(w);
    canvas.setStrokeStyle(border.top);
    canvas.beginPath();
    // A stroke is centred on its path: at width 4 the path runs 2 px inside the edge, and the line
    // stays within the box.
    addShapePath(canvas, insetShape(outer, Edges::all(w / 2)));
    canvas.stroke();
    canvas.beginPath();
    return;
  }
  const Shape inner = insetShape(outer, border.width);
  if (sameSideColors(border)) {
    // Takes the first side that has a width, as a side of width 0 may carry another colour.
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
    // A clip can only be narrowed, so each side needs its own saved state.
    host::CanvasSaver saver(canvas);
    canvas.beginPath();
    // The wedge reaches past the corner to twice its distance from the centre, leaving room around
    // the outer edge. With the centre at (50, 20), the corner (0, 0) becomes (-50, -20), still on
    // the same dividing line.
    canvas.moveTo(side.ax + (side.ax - cx), side.ay + (side.ay - cy));
    canvas.lineTo(side.bx + (side.bx - cx), side.by + (side.by - cy));
    canvas.lineTo(cx, cy);
    canvas.closePath();
    canvas.clip();
    // The whole ring is drawn for each side, and the wedge lets only that side's part through.
    paintRing(canvas, outer, inner, side.color);
  }
}

}  // namespace

void paintLook(host::Canvas& canvas, const Look& look, Rect rect, const std::vector<Shadow>& shadows,
               bool withHighlight) {
  const Shape shape = outlineOf(look, rect);
  paintShadows(canvas, shape, shadows);
  if (const Color* colour = std::get_if<Color>(&look.fill)) {
    // The quick route answers false for small shapes and where it finds no whole pixels to work
    // with, and then the outline is filled normally.
    if (!fillColourInParts(canvas, shape, *colour)) fillShape(canvas, shape, host::Paint{*colour});
  } else if (auto paint = paintOf(look.fill, rect)) {
    if (!fillWithGradientImage(canvas, shape, look.fill, rect, *paint)) fillShape(canvas, shape, *paint);
  }
  if (withHighlight) paintHighlight(canvas, shape, look.highlight);
  // Drawn last, so the border covers the edges of the fill and highlight.
  paintBorder(canvas, shape, look.border);
}

}  // namespace sproutle::kit
