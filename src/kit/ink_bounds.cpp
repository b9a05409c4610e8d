/*
 * Computes the rectangle a box's drawing can reach, in its parent's coordinates. It starts from
 * the frame, takes in shadows, overhanging text and, if asked, children, then widens for press,
 * animation, translation and scale. Children recurse through inkBounds, so their own allowances
 * are already included.
 */
#include "kit/paint.h"

#include <algorithm>

#include "kit/text_measure.h"

namespace sproutle::kit {

namespace {

Rect grownRect(Rect r, double by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

Rect inkOf(const Box& box, bool withChildren) {
  const Style& s = box.style;
  Rect ink = box.frame;
  for (const Shadow& shadow : s.shadows) {
    // A spread of 2 and a blur of 10 grow the frame by 17 on each side.
    Rect cast = grownRect(box.frame, shadow.spread + 1.5 * shadow.blur);
    cast.x += shadow.dx;
    cast.y += shadow.dy;
    ink = unite(ink, cast);
  }
  if (const Text* text = box.text()) {
    if (const host::TextLayout* layout = shownLayout(box)) {
      const host::TextSize size = layout->size();
      // The excess is added on both sides, covering overhang either way: text 130 wide in a frame
      // of 100 gives 160.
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
  // Clipped or scrolled children cannot show outside the box, so they add nothing.
  if (withChildren && !s.clip && !box.scrolls) {
    for (const Box& child : box.children) ink = unite(ink, inkBounds(child));
  }
  if (box.button) ink.h += box.button->pressOffset;
  if (box.animation) {
    const double reach = box.animation->distance;
    ink = grownRect(ink, reach);
    // Ink of 200 by 50 gains another 20 on each side.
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
