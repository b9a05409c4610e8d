/*
 * Keeps a tree layer as a set of images and composes them onto the frame. An update either draws
 * everything afresh or repaints just the damaged areas, then moves the animated images to the
 * current time; composing reads what that update left behind and changes no state. Boxes are
 * remembered by path and looked up again in the tree at hand, because a rebuilt tree has new
 * addresses. Along the way the changed window areas are gathered, covering both where things were
 * and where they are now.
 */
#include "kit/layer_cache.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "kit/backdrop.h"
#include "kit/damage.h"
#include "kit/paint.h"
#include "kit/paint_box.h"
#include "kit/rect_ops.h"
#include "kit/tree_walk.h"

namespace sproutle::kit {

namespace {

bool drawsItself(const Box& box) {
  const Style& s = box.style;
  return !std::holds_alternative<std::monostate>(s.fill) || s.border.any() || !s.shadows.empty() ||
         !std::holds_alternative<std::monostate>(box.content);
}

// Nothing in the box or under it draws, however it is hovered or pressed (an invisible button over
// the window): it needs no image.
bool drawsNothing(const Box& box) {
  // Highlights and pressed shadows count here although drawsItself ignores them: they may appear
  // later without a new tree, and a box left out of the plan would have no image to show them in.
  if (drawsItself(box) || box.style.highlight.width > 0 || (box.button && box.button->pressedShadows)) return false;
  return std::all_of(box.children.begin(), box.children.end(), [](const Box& child) { return drawsNothing(child); });
}

bool opaque(const Fill& fill) {
  if (const Color* colour = std::get_if<Color>(&fill)) return colour->a >= 1;
  if (const LinearGradient* gradient = std::get_if<LinearGradient>(&fill)) {
    // all_of is true for an empty list, so a gradient without stops has to be ruled out first.
    return !gradient->stops.empty() &&
           std::all_of(gradient->stops.begin(), gradient->stops.end(), [](const ColorStop& stop) { return stop.color.a >= 1; });
  }
  return false;
}

// The whole device pixels a box's image covers with opaque pixels: its opaque fill inside the
// rounding of its corners (anything drawn over an opaque pixel leaves it opaque), or an empty rect.
DeviceRect opaqueInside(const Box& box, double scale) {
  const Style& s = box.style;
  // A field looks otherwise when focused.
  if (!opaque(s.fill) || s.opacity < 1 || s.scale != 1 || s.translateX != 0 || s.translateY != 0 || box.button ||
      box.animation || box.widthTransition || box.field()) {
    return {};
  }
  const Rect& f = box.frame;
  const double radius = s.capsule ? f.h / 2
                                  : std::max({s.radii.topLeft, s.radii.topRight, s.radii.bottomRight, s.radii.bottomLeft});
  // The corners of a square set in this far lie inside the rounded corners.
  const double inset = radius * (1 - 1 / std::sqrt(2.0)) + 1;
  // Rounding inwards leaves out partly covered pixels. A frame at (10, 10) of 100 by 50 with
  // radius 8 at scale 2 has an inset of about 3.34, so x runs from 27 to 213 and y from 27 to 113:
  // a rect of 186 by 86 at (27, 27).
  const double x0 = std::ceil((f.x + inset) * scale), y0 = std::ceil((f.y + inset) * scale);
  const double x1 = std::floor((f.right() - inset) * scale), y1 = std::floor((f.bottom() - inset) * scale);
  if (x1 <= x0 || y1 <= y0) return {};
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

// A root that only arranges its children can be cached child by child.
bool isPlainContainer(const Box& box) {
  const Style& s = box.style;
  // Each property tested here acts on the children as a group. Children painted straight into
  // their own images would lose the root's clip, scroll offset, fading or movement, so such a root
  // has to be one piece.
  return !s.clip && !box.scrolls && s.opacity == 1 && s.scale == 1 && s.translateX == 0 && s.translateY == 0 &&
         !box.button && !box.animation && !box.widthTransition;
}

// A root that only arranges its children and covers the window with one plain colour (a dimming
// backdrop): the colour is laid over the frame when composed, without an image of its own.
std::optional<Color> washOf(const Box& root, Rect window) {
  const Style& s = root.style;
  const Color* colour = std::get_if<Color>(&s.fill);
  // Whatever a flat fill cannot reproduce (rounding, border, shadow, blur, content) sends the root
  // back to being an ordinary piece. The colour itself may be translucent or opaque.
  if (!colour || !isPlainContainer(root) || s.border.any() || !s.shadows.empty() || s.highlight.width > 0 ||
      s.capsule || !(s.radii == Corners{}) || s.backdropBlur > 0 || !std::holds_alternative<std::monostate>(root.content)) {
    return std::nullopt;
  }
  const Rect& f = root.frame;
  if (f.x > window.x || f.y > window.y || f.right() < window.right() || f.bottom() < window.bottom()) return std::nullopt;
  return *colour;
}

// A box of the layer that gets its own image (the layer's own look, or one of its children).
struct PlannedPiece {
  const Box* box = nullptr;
  BoxPath path;
  Rect area;
  bool withChildren = true;
};

// A layer whose root only arranges its children is cached child by child.
std::vector<PlannedPiece> planPieces(const Box& root, Rect window, double scale,
                                     const std::unordered_set<const Box*>& sprites) {
  std::vector<PlannedPiece> plan;
  auto add = [&](const Box& box, BoxPath path, Rect ink, bool withChildren) {
    // A box with a sprite is already in an image of its own; planning it again would show it
    // twice, once still and once moving.
    if (sprites.count(&box)) return;
    const Rect area = intersect(ink, window);
    if (!deviceRectOf(area, scale).empty()) plan.push_back({&box, std::move(path), area, withChildren});
  };
  if (isPlainContainer(root)) {
    // The root's own look comes first, under the children, and its empty path leads back to the
    // root. A wash takes the place of this piece, so the colour is never laid by both.
    if (drawsItself(root) && !washOf(root, window)) add(root, {}, ownInkBounds(root), false);
    for (std::size_t i = 0; i < root.children.size(); ++i) {
      if (drawsNothing(root.children[i])) continue;
      // The index counts skipped children too, because the path must find the same child in the
      // tree later.
      add(root.children[i], {static_cast<std::uint32_t>(i)}, inkBounds(root.children[i]), true);
    }
  } else {
    add(root, {}, inkBounds(root), true);
  }
  return plan;
}

// `painted`: device pixels the drawing to come covers opaquely, which need no clearing first.
Surface surfaceFor(Rect area, double scale, ImagePool& pool, DeviceRect painted = {}) {
  const DeviceRect r = deviceRectOf(area, scale);
  Surface surface;
  surface.x = r.x;
  surface.y = r.y;
  // The painted area arrives in window pixels and is shifted to the image's own origin: an x of 27
  // in a surface placed at 20 becomes 7.
  if (!r.empty()) surface.image = pool.blank(r.w, r.h, DeviceRect{painted.x - r.x, painted.y - r.y, painted.w, painted.h});
  return surface;
}

}  // namespace

void LayerCache::beforeNewTree(std::optional<Box>& current, ImagePool& pool) {
  // Comparing needs images that are up to date and free of sprites and blurs. If a tree is already
  // held, the images still show that one, so a second rebuild before the next update keeps the
  // first tree and lets the one in between go.
  const bool compareWithDrawn = drawn_ || (!dirty_ && current && sprites_.empty() && blurs_.empty());
  if (compareWithDrawn) {
    if (!drawn_) drawn_ = std::move(current);
    return;
  }
  // The areas have to be taken before release empties the lists they are computed from. They wait
  // in released_ until the next update reports them as changed.
  coveredAreas(released_);
  release(pool);
  dirty_ = true;
}

void LayerCache::release(ImagePool& pool) {
  for (Piece& piece : pieces_) pool.keep(std::move(piece.surface.image));
  for (Sprite& sprite : sprites_) pool.keep(std::move(sprite.surface.image));
  pieces_.clear();
  sprites_.clear();
  blurs_.clear();
  drawn_.reset();
}

void LayerCache::update(const Box& tree, LiveState& live, const View& view, ImagePool& pool) {
  changedAreas_.clear();
  changedAreas_.insert(changedAreas_.end(), released_.begin(), released_.end());
  released_.clear();
  // A full redraw wins over pending partial changes, as it covers them and drops any held tree.
  if (dirty_) {
    redraw(tree, live, view, pool);
  } else if (drawn_ || !changedIds_.empty() || !movingIds_.empty()) {
    repaintChanges(tree, live, view, pool);
  }
  // This comes after drawing because a redraw creates sprites with no motion and no shown area
  // yet; moving them fills in both, ready for composing.
  moveSprites(tree, live, view, live.nowMs);
}

void LayerCache::coveredAreas(std::vector<Rect>& areas) const {
  const double scale = view_.scale;
  if (wash_) areas.push_back(view_.window());
  for (const Blur& blur : blurs_) areas.push_back(blur.rect);
  for (const Piece& piece : pieces_) {
    // Surfaces are placed in device pixels while areas are logical, hence the division: 30 pixels
    // at scale 2 become 15.
    const DeviceRect r = piece.surface.placed();
    if (!r.empty()) areas.push_back({r.x / scale, r.y / scale, r.w / scale, r.h / scale});
  }
  for (const Sprite& sprite : sprites_) {
    if (sprite.shown.w > 0 && sprite.shown.h > 0) areas.push_back(sprite.shown);
  }
}

void LayerCache::redraw(const Box& tree, LiveState& live, const View& view, ImagePool& pool) {
  // The old coverage is measured while the old images and the old view still stand. The call at
  // the end adds the new coverage, so places the layer has left are composed again as well.
  coveredAreas(changedAreas_);
  release(pool);
  view_ = view;
  const Rect window = view.window();
  const double scale = view.scale;

  // Drawings that can start their work ahead are told first, before anything is painted.
  walkVisible(tree, window, &live, [scale](const Box& box, double, double, Rect) {
    if (const auto* art = std::get_if<Drawing>(&box.content); art && art->prepare) art->prepare(scale);
    return true;
  });

  // Animated boxes get images of their own, moved and faded when composed; the rest is cached.
  skip_.clear();
  walkVisiblePaths(tree, window, &live, [&](const Box& box, const BoxPath& path, double dx, double dy, Rect clip) {
    if (box.style.backdropBlur > 0) {
      blurs_.push_back({Rect{box.frame.x + dx, box.frame.y + dy, box.frame.w, box.frame.h}, box.style.backdropBlur});
    }
    // The start of an animation is found through the box's id. An animated box without one gets no
    // sprite and is painted into its piece like any other.
    if (box.animation && !box.id.empty()) {
      Sprite sprite;
      sprite.path = path;
      sprite.animationKey = animationKey(box.id, box.animation->motion);
      sprite.dx = dx;
      sprite.dy = dy;
      sprite.clip = clip;
      sprite.restFrame = Rect{box.frame.x + dx, box.frame.y + dy, box.frame.w, box.frame.h};
      Rect ink = inkBounds(box);
      ink.x += dx;
      ink.y += dy;
      // Room for the movement around the area it shows in.
      const double reach = box.animation->distance + 2;
      // The image keeps a margin beyond the clip so that movement does not bring a cut edge into
      // view. With a distance of 10 the reach is 12, so a clip 200 wide gives room for 224.
      const Rect room{clip.x - reach, clip.y - reach, clip.w + 2 * reach, clip.h + 2 * reach};
      sprite.surface = surfaceFor(intersect(ink, room), scale, pool);
      const PaintOptions options{&live, true, nullptr, true};
      paintInto(sprite.surface, scale, [&](host::Canvas& canvas) {
        canvas.translate(dx, dy);
        paintBox(box, canvas, options);
      });
      sprites_.push_back(std::move(sprite));
      // The pieces painted further down pass over this box, which would otherwise leave a still
      // copy beneath the moving one.
      skip_.insert(&box);
      return false;
    }
    return true;
  });

  wash_ = washOf(tree, window);
  for (PlannedPiece& planned : planPieces(tree, window, scale, skip_)) {
    // The opaque part needs no clearing, as the drawing replaces it. A piece holding just the
    // root's look makes no such claim and starts fully cleared.
    const DeviceRect painted = planned.withChildren ? opaqueInside(*planned.box, scale) : DeviceRect{};
    Piece piece{std::move(planned.path), planned.withChildren, surfaceFor(planned.area, scale, pool, painted), {}};
    const PaintOptions options{&live, false, &skip_, planned.withChildren};
    paintInto(piece.surface, scale, [&](host::Canvas& canvas) { paintBox(*planned.box, canvas, options); });
    pieces_.push_back(std::move(piece));
  }
  // Needs both the wash and the finished list of pieces, so it has to follow them.
  findWashHole(tree, view);

  ++paints_;
  dirty_ = false;
  // The marked boxes have just been drawn with the rest. Those still on their way are noted in
  // movingIds_, which makes the next update draw them again.
  changedIds_.clear();
  collectChangingNow(tree, live, movingIds_);
  coveredAreas(changedAreas_);
}

void LayerCache::findWashHole(const Box& tree, const View& view) {
  washHole_ = {};
  const DeviceRect window = deviceRectOf(view.window(), view.scale);
  for (Piece& piece : pieces_) {
    piece.opaque = {};
    const Box* box = piece.withChildren ? boxAt(tree, piece.path) : nullptr;
    if (!box || !piece.surface.image.valid()) continue;
    // Limited to the window and to the pixels the image really has, since the box may reach beyond
    // either. It is set with or without a wash, because composing also uses it to copy instead of
    // blend.
    piece.opaque = within(within(opaqueInside(*box, view.scale), window), piece.surface.placed());
    const DeviceRect& inside = piece.opaque;
    // One hole is kept, the largest by area. The product is taken in 64 bits, as the area of two
    // large int sides could overflow.
    if (wash_ && !inside.empty() &&
        static_cast<long long>(inside.w) * inside.h > static_cast<long long>(washHole_.w) * washHole_.h) {
      washHole_ = inside;
    }
  }
}

bool LayerCache::fitsImages(const Box& tree, const LiveState& live, const View& view) const {
  const Rect window = view.window();
  bool moves = false;
  walkVisible(tree, window, &live, [&](const Box& box, double, double, Rect) {
    // Sprites and blurs are set up by a full redraw alone, so a new tree that contains either
    // cannot go on with the present images.
    if ((box.animation && !box.id.empty()) || box.style.backdropBlur > 0) moves = true;
    return !moves;
  });
  if (moves) return false;
  // No sprites can exist at this point, so the plan is made with an empty set. It has to match the
  // images in number, order, path and placement: a child one device pixel wider already calls for
  // a full redraw.
  const std::vector<PlannedPiece> plan = planPieces(tree, window, view.scale, {});
  if (plan.size() != pieces_.size()) return false;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (plan[i].path != pieces_[i].path || plan[i].withChildren != pieces_[i].withChildren) return false;
    if (!(deviceRectOf(plan[i].area, view.scale) == pieces_[i].surface.placed())) return false;
  }
  return true;
}

void LayerCache::spriteBoxes(const Box& tree, std::unordered_set<const Box*>& boxes) const {
  boxes.clear();
  for (const Sprite& sprite : sprites_) {
    // A path that leads nowhere in this tree is passed over.
    if (const Box* box = boxAt(tree, sprite.path)) boxes.insert(box);
  }
}

void LayerCache::repaintChanges(const Box& tree, LiveState& live, const View& view, ImagePool& pool) {
  const Rect window = view.window();
  damage_.clear();
  if (drawn_) {
    // Must be decided before anything is repainted, because the images are reused in place. The
    // redraw also drops the held tree.
    if (!fitsImages(tree, live, view)) {
      redraw(tree, live, view, pool);
      return;
    }
    collectDifferences(*drawn_, tree, live, damage_);
    drawn_.reset();
    // The new tree may have another root colour or other fills even where the placements are
    // equal, so the wash and the opaque areas are worked out again.
    wash_ = washOf(tree, window);
    findWashHole(tree, view);
  }
  walkVisible(tree, window, &live, [&](const Box& box, double dx, double dy, Rect clip) {
    // A box whose change has just ended is no longer changing now, but its id is still in
    // movingIds_ from the last drawing. That gives it one more repaint, in its final look.
    if (!box.id.empty() && (changedIds_.count(box.id) || movingIds_.count(box.id) || changingNow(box, live))) {
      damage_.push_back(screenInk(box, dx, dy, clip, live));
    }
    return true;
  });
  changedIds_.clear();
  collectChangingNow(tree, live, movingIds_);
  // Boxes clipped away leave empty rects. Dropping them lets the early return below skip the
  // painting, and paints_ then stays as it was.
  std::erase_if(damage_, [](const Rect& r) { return r.w <= 0 || r.h <= 0; });
  if (damage_.empty()) return;

  // The set holds box addresses, which a new tree makes stale, so it is filled again before the
  // pieces are painted with it.
  spriteBoxes(tree, skip_);
  for (Sprite& sprite : sprites_) {
    const Box* box = boxAt(tree, sprite.path);
    if (!box) continue;
    const PaintOptions options{&live, true, nullptr, true};
    // The image is painted as the box looks at rest; the motion is applied when composing, so
    // movement alone needs no repaint.
    repaintInto(sprite.surface, view.scale, damage_, [&](host::Canvas& canvas) {
      canvas.translate(sprite.dx, sprite.dy);
      paintBox(*box, canvas, options);
    });
  }
  for (Piece& piece : pieces_) {
    const Box* box = boxAt(tree, piece.path);
    if (!box) continue;
    const PaintOptions options{&live, false, &skip_, piece.withChildren};
    repaintInto(piece.surface, view.scale, damage_, [&](host::Canvas& canvas) { paintBox(*box, canvas, options); });
  }
  ++paints_;
  for (const Rect& area : damage_) {
    const Rect shown = intersect(area, window);
    if (shown.w > 0 && shown.h > 0) changedAreas_.push_back(shown);
  }
}

// Where the sprite's image lands with `motion`, one device pixel wider for the smoothing of a
// moved, turned or scaled image, and within the area it may show in.
Rect LayerCache::shownArea(const Sprite& sprite, const MotionFrame& motion) const {
  // The same limits as in drawOnto: a sprite that is not drawn must report no area.
  if (!sprite.surface.image.valid() || motion.opacity <= 0.001 || motion.scale <= 0) return {};
  const double scale = view_.scale;
  const DeviceRect placed = sprite.surface.placed();
  const double cx = (sprite.restFrame.x + sprite.restFrame.w / 2) * scale;
  const double cy = (sprite.restFrame.y + sprite.restFrame.h / 2) * scale;
  const double c = std::cos(motion.rotation) * motion.scale, s = std::sin(motion.rotation) * motion.scale;
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const double px : {double(placed.x), double(placed.x + placed.w)}) {
    for (const double py : {double(placed.y), double(placed.y + placed.h)}) {
      // Turns and scales the corner about the centre of the rest frame, then shifts it, matching
      // the transform in drawOnto. At scale 1, an image of 20 by 20 at (10, 10) with its centre at
      // (20, 20), motion scale 1.5 and dx 5 spans x from 10 to 40 and y from 5 to 35.
      const double x = cx + motion.dx * scale + c * (px - cx) - s * (py - cy);
      const double y = cy + motion.dy * scale + s * (px - cx) + c * (py - cy);
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  // The size grows by 2 because the origin moved back by 1. The span from the example above
  // becomes 32 by 32 at (9, 4).
  const Rect device{std::floor(x0) - 1, std::floor(y0) - 1, std::ceil(x1) - std::floor(x0) + 2,
                    std::ceil(y1) - std::floor(y0) + 2};
  return intersect(Rect{device.x / scale, device.y / scale, device.w / scale, device.h / scale}, sprite.clip);
}

void LayerCache::moveSprites(const Box& tree, const LiveState& live, const View&, double nowMs) {
  for (Sprite& sprite : sprites_) {
    const Box* box = boxAt(tree, sprite.path);
    if (!box || !box->animation) continue;
    auto start = live.animationStart.find(sprite.animationKey);
    // Without a recorded start, the motion is taken at time zero.
    const MotionFrame motion =
        motionAt(*box->animation, start == live.animationStart.end() ? 0 : nowMs - start->second);
    // The last two conditions differ for one update when a movement ends: it no longer runs, but
    // its final step still has to be reported. After that a resting sprite adds no areas.
    if (sprite.fresh || motion.running || sprite.moving) {
      const Rect shown = shownArea(sprite, motion);
      // The old place must be composed again to uncover what was behind, the new one to show the
      // sprite.
      if (sprite.shown.w > 0 && sprite.shown.h > 0) changedAreas_.push_back(sprite.shown);
      if (shown.w > 0 && shown.h > 0) changedAreas_.push_back(shown);
      sprite.shown = shown;
    }
    sprite.fresh = false;
    sprite.moving = motion.running;
    sprite.motion = motion;
  }
}

void LayerCache::drawOnto(host::Canvas& frame, const Box& tree, const View& view) const {
  const double scale = view.scale;
  // Blurring reads the frame, so it has to come before this layer's own wash and images are laid
  // on it.
  for (const Blur& blur : blurs_) blurBehind(frame, blur.rect, blur.radius, scale);
  if (wash_) {
    host::CanvasSaver washSaver(frame);
    frame.setFillStyle(host::Paint{*wash_});
    const double w = view.width * scale, h = view.height * scale;
    if (washHole_.empty()) {
      frame.fillRect(0, 0, w, h);
    } else {
      // Around the opaque inside of a piece, in whole pixels: the piece hides what lies under it.
      const DeviceRect& hole = washHole_;
      // The four bands do not overlap, as a translucent colour laid twice would show darker or
      // denser there. With a hole of 186 by 86 at (27, 27) in a frame of 400 by 300, the top is 27
      // high, the bottom 187, the left 27 wide and the right 187.
      frame.fillRect(0, 0, w, hole.y);
      frame.fillRect(0, hole.y + hole.h, w, h - hole.y - hole.h);
      frame.fillRect(0, hole.y, hole.x, hole.h);
      frame.fillRect(hole.x + hole.w, hole.y, w - hole.x - hole.w, hole.h);
    }
  }
  // A frame drawn again in bands: pieces wholly outside the band being drawn are passed over.
  double clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
  cairo_clip_extents(frame.raw(), &clipX0, &clipY0, &clipX1, &clipY1);
  cairo_matrix_t matrix;
  cairo_get_matrix(frame.raw(), &matrix);
  // Cairo gives the clip extents in user coordinates, which can be compared with device placements
  // just when the matrix is the identity. Otherwise nothing is passed over.
  const bool inDevicePixels = matrix.xx == 1 && matrix.yy == 1 && matrix.xy == 0 && matrix.yx == 0 && matrix.x0 == 0 &&
                              matrix.y0 == 0;
  for (const Piece& piece : pieces_) {
    const DeviceRect placed = piece.surface.placed();
    if (inDevicePixels && (placed.x >= clipX1 || placed.y >= clipY1 || placed.x + placed.w <= clipX0 ||
                           placed.y + placed.h <= clipY0)) {
      continue;
    }
    if (piece.opaque.empty()) {
      frame.drawImage(piece.surface.image, piece.surface.x, piece.surface.y);
      continue;
    }
    // Opaque pixels laid over the frame replace it: they are copied, which is far cheaper than
    // blending them, and the rest around them is blended.
    const DeviceRect& o = piece.opaque;
    cairo_t* cr = frame.raw();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // cairo_save does not set the current path aside, so anything left in it would be filled along
    // with the rectangles.
    cairo_new_path(cr);
    cairo_set_source_surface(cr, piece.surface.image.surface(), placed.x, placed.y);
    // The rim around the opaque part, in four rectangles: above, below, left and right. One has no
    // size where the opaque part reaches the image's edge.
    cairo_rectangle(cr, placed.x, placed.y, placed.w, o.y - placed.y);
    cairo_rectangle(cr, placed.x, o.y + o.h, placed.w, placed.y + placed.h - o.y - o.h);
    cairo_rectangle(cr, placed.x, o.y, o.x - placed.x, o.h);
    cairo_rectangle(cr, o.x + o.w, o.y, placed.x + placed.w - o.x - o.w, o.h);
    cairo_fill(cr);
    // The source operator replaces the frame's pixels, alpha included, so it may be used on the
    // opaque part alone; on the rim it would wipe out what shows through. The restore below brings
    // back the operator and source.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, o.x, o.y, o.w, o.h);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  for (const Sprite& sprite : sprites_) {
    const Box* box = boxAt(tree, sprite.path);
    if (!box || !box->animation) continue;
    const MotionFrame& motion = sprite.motion;
    if (!sprite.surface.image.valid()) continue;
    if (motion.opacity <= 0.001 || motion.scale <= 0) continue;
    host::CanvasSaver spriteSaver(frame);
    frame.beginPath();
    // The clip is set before the motion transform, so it stays fixed in the window while the image
    // moves beneath it. The saver undoes both before the next sprite.
    frame.rect(sprite.clip.x * scale, sprite.clip.y * scale, sprite.clip.w * scale, sprite.clip.h * scale);
    frame.clip();
    frame.beginPath();
    const double cx = (sprite.restFrame.x + sprite.restFrame.w / 2) * scale;
    const double cy = (sprite.restFrame.y + sprite.restFrame.h / 2) * scale;
    // The steps apply to the image from the last to the first: its centre goes to the origin, it
    // is scaled and turned there, then carried to its moved place. Another order would swing it
    // around the frame's corner.
    frame.translate(cx + motion.dx * scale, cy + motion.dy * scale);
    frame.rotate(motion.rotation);
    frame.scale(motion.scale, motion.scale);
    frame.translate(-cx, -cy);
    frame.setGlobalAlpha(std::min(1.0, motion.opacity));
    frame.drawImage(sprite.surface.image, sprite.surface.x, sprite.surface.y);
  }
}

bool LayerCache::needsFrame(const Box&, const LiveState&) const {
  // A held tree counts as pending work even if it turns out equal, since the comparison happens in
  // the update.
  if (dirty_ || drawn_ || !changedIds_.empty() || !movingIds_.empty()) return true;
  // A movement that was under way when last composed has moved on since.
  return std::any_of(sprites_.begin(), sprites_.end(), [](const Sprite& sprite) { return sprite.moving; });
}

}  // namespace sproutle::kit
