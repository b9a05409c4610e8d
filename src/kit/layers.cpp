#include "kit/layers.h"

#include <cairo.h>
#include <glib.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_set>

#include "kit/backdrop.h"
#include "kit/hit_path.h"
#include "kit/hit_test.h"
#include "kit/layout.h"
#include "kit/look_compare.h"
#include "kit/paint.h"
#include "kit/paint_box.h"
#include "kit/text_measure.h"
#include "kit/tree_walk.h"

namespace sproutle::kit {

namespace {

constexpr double kHoverMs = 150;

// A part of a layer drawn once into its own image, in device pixels at (x, y).
struct Surface {
  int x = 0, y = 0;
  host::Image image;
};

Rect intersect(Rect a, Rect b) {
  const double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const double x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

constexpr std::size_t kSpareImages = 8;
constexpr std::size_t kSpareBytes = 24u << 20;

struct DeviceRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const DeviceRect&) const = default;
};

// Device pixels that cover `area` (logical) at `scale`.
DeviceRect deviceRectOf(Rect area, double scale) {
  DeviceRect r;
  r.x = static_cast<int>(std::floor(area.x * scale));
  r.y = static_cast<int>(std::floor(area.y * scale));
  r.w = static_cast<int>(std::ceil(area.right() * scale)) - r.x;
  r.h = static_cast<int>(std::ceil(area.bottom() * scale)) - r.y;
  return r;
}

// An image covering `area`, from `blank`.
template <typename BlankImage>
Surface surfaceFor(Rect area, double scale, BlankImage&& blank) {
  const DeviceRect r = deviceRectOf(area, scale);
  Surface surface;
  surface.x = r.x;
  surface.y = r.y;
  if (!r.empty()) surface.image = blank(r.w, r.h);
  return surface;
}

// Draws again the parts of `surface` under `damage` (logical rectangles), on whole device pixels, so
// that they come out exactly as a drawing of the whole would.
void repaintInto(Surface& surface, double scale, const std::vector<Rect>& damage,
                 const std::function<void(host::Canvas&)>& draw) {
  if (!surface.image.valid()) return;
  host::Canvas canvas(surface.image);
  cairo_t* cr = canvas.raw();
  cairo_new_path(cr);
  bool any = false;
  for (const Rect& area : damage) {
    const DeviceRect r = deviceRectOf(area, scale);
    const int x0 = std::max(r.x - surface.x, 0), y0 = std::max(r.y - surface.y, 0);
    const int x1 = std::min(r.x + r.w - surface.x, surface.image.width());
    const int y1 = std::min(r.y + r.h - surface.y, surface.image.height());
    if (x1 <= x0 || y1 <= y0) continue;
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    any = true;
  }
  if (!any) {
    cairo_new_path(cr);
    return;
  }
  cairo_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  canvas.translate(-surface.x, -surface.y);
  canvas.scale(scale, scale);
  draw(canvas);
}

void paintInto(Surface& surface, double scale, const std::function<void(host::Canvas&)>& draw) {
  if (!surface.image.valid()) return;
  host::Canvas canvas(surface.image);
  canvas.translate(-surface.x, -surface.y);
  canvas.scale(scale, scale);
  draw(canvas);
}

bool drawsItself(const Box& box) {
  const Style& s = box.style;
  return !std::holds_alternative<std::monostate>(s.fill) || s.border.any() || !s.shadows.empty() ||
         !std::holds_alternative<std::monostate>(box.content);
}

// A root that only arranges its children can be cached child by child.
bool isPlainContainer(const Box& box) {
  const Style& s = box.style;
  return !s.clip && !box.scrolls && s.opacity == 1 && s.scale == 1 && s.translateX == 0 && s.translateY == 0 &&
         !box.button && !box.animation && !box.widthTransition;
}

// Whether a hover, a press or a width change of this box is under way (animated boxes are composed,
// not redrawn).
bool changingNow(const Box& box, const LiveState& live) {
  const double now = live.nowMs;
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

std::unordered_set<std::string> idsChangingNow(const Box& root, const LiveState& live) {
  std::unordered_set<std::string> ids;
  walkTree(root, [&](const Box& box) {
    if (changingNow(box, live)) ids.insert(box.id);
    return true;
  });
  return ids;
}

Rect shifted(Rect r, double dx, double dy) { return {r.x + dx, r.y + dy, r.w, r.h}; }

// Where drawing the box can touch on screen, given the offset walkVisible answers for it (its own
// translation included) and the area it shows in. A fill changing width reaches as far as the wider
// of the widths it moves between.
Rect screenInk(const Box& box, double dx, double dy, Rect clip, const LiveState& live) {
  Rect ink = shifted(inkBounds(box), dx - box.style.translateX, dy - box.style.translateY);
  if (box.widthTransition) {
    if (auto it = live.widths.find(box.id); it != live.widths.end()) {
      const double widest = std::max({box.frame.w, it->second.from, it->second.to});
      ink.w += std::max(0.0, widest - box.frame.w);
    }
  }
  return intersect(ink, clip);
}

// The screen areas where two builds of a tree draw differently. `a*` and `b*` are the offsets of the
// two boxes' parents on screen.
void collectDifferences(const Box& a, const Box& b, double ax, double ay, double bx, double by, const LiveState& live,
                        std::vector<Rect>& damage) {
  if (!drawsAlike(a, b)) {
    damage.push_back(unite(shifted(inkBounds(a), ax, ay), shifted(inkBounds(b), bx, by)));
    return;
  }
  const double aScroll = scrollOffsetOf(a, &live), bScroll = scrollOffsetOf(b, &live);
  for (std::size_t i = 0; i < a.children.size(); ++i) {
    collectDifferences(a.children[i], b.children[i], ax + a.style.translateX, ay + a.style.translateY - aScroll,
                       bx + b.style.translateX, by + b.style.translateY - bScroll, live, damage);
  }
}

// A box of the layer that gets its own image (the layer's own look, or one of its children).
struct PlannedPiece {
  const Box* box = nullptr;
  Rect area;
  bool withChildren = true;
};

// A root that only arranges its children and covers the window with one plain colour (a dimming
// backdrop): the colour is laid over the frame when composed, without an image of its own.
std::optional<Color> washOf(const Box& root, Rect window) {
  const Style& s = root.style;
  const Color* colour = std::get_if<Color>(&s.fill);
  if (!colour || !isPlainContainer(root) || s.border.any() || !s.shadows.empty() || s.highlight.width > 0 ||
      s.capsule || !(s.radii == Corners{}) || s.backdropBlur > 0 || !std::holds_alternative<std::monostate>(root.content)) {
    return std::nullopt;
  }
  const Rect& f = root.frame;
  if (f.x > window.x || f.y > window.y || f.right() < window.right() || f.bottom() < window.bottom()) return std::nullopt;
  return *colour;
}

// A layer whose root only arranges its children is cached child by child.
std::vector<PlannedPiece> planPieces(const Box& root, Rect window, double scale,
                                     const std::unordered_set<const Box*>& sprites) {
  std::vector<PlannedPiece> plan;
  auto add = [&](const Box& box, Rect ink, bool withChildren) {
    if (sprites.count(&box)) return;
    const Rect area = intersect(ink, window);
    if (!deviceRectOf(area, scale).empty()) plan.push_back({&box, area, withChildren});
  };
  if (isPlainContainer(root)) {
    if (drawsItself(root) && !washOf(root, window)) add(root, ownInkBounds(root), false);
    for (const Box& child : root.children) add(child, inkBounds(child), true);
  } else {
    add(root, inkBounds(root), true);
  }
  return plan;
}

std::size_t bytesOf(const host::Image& image) {
  return static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()) * 4;
}

std::string labelOf(const Box& box) {
  std::vector<std::string> lines;
  walkTree(box, [&](const Box& b) {
    if (const Text* text = b.text()) lines.push_back(text->displayed());
    return true;
  });
  std::string label;
  for (std::size_t i = 0; i < lines.size(); ++i) label += (i ? "\n" : "") + lines[i];
  return label;
}

}  // namespace

struct Layers::Layer {
  int z = 0;
  InputRule rule = InputRule::None;
  std::optional<Box> tree;
  Painter painter;
  LiveState live;
  bool dirty = true;                           // everything is drawn again at the next frame
  std::optional<Box> previous;                 // the tree the images show, when a new one replaced it
  std::unordered_set<std::string> changedIds;  // boxes whose hover, press, cost or typing changed
  std::unordered_set<std::string> movingIds;   // boxes changing when last drawn: drawn again next frame
  double composedMs = 0;                       // when it was last composed
  int paints = 0;
  struct Piece {
    const Box* box = nullptr;
    bool withChildren = true;
    Surface surface;
  };
  std::vector<Piece> pieces;
  struct Sprite {
    const Box* box = nullptr;
    double dx = 0, dy = 0;  // from its frame to its place on screen at rest
    Surface surface;
    Rect clip;        // window area it may show in
    Rect restFrame;   // its frame on screen at rest
  };
  std::vector<Sprite> sprites;
  struct Blur {
    Rect rect;
    double radius = 0;
  };
  std::vector<Blur> blurs;
  std::optional<Color> wash;  // the root's plain colour over the whole window, laid on when composed
};

Layers::Layers(std::function<double()> clock) : clock_(std::move(clock)) {}

host::Image Layers::blankImage(int width, int height) {
  for (auto it = spareImages_.rbegin(); it != spareImages_.rend(); ++it) {
    if (it->width() == width && it->height() == height) {
      host::Image image = std::move(*it);
      spareImages_.erase(std::next(it).base());
      image.clear();
      return image;
    }
  }
  return host::Image(width, height);
}

void Layers::recycle(Layer& layer) {
  auto keep = [&](host::Image& image) {
    if (image.valid()) spareImages_.push_back(std::move(image));
  };
  for (Layer::Piece& piece : layer.pieces) keep(piece.surface.image);
  for (Layer::Sprite& sprite : layer.sprites) keep(sprite.surface.image);
  layer.pieces.clear();
  layer.sprites.clear();
  std::size_t bytes = 0;
  for (const host::Image& image : spareImages_) bytes += bytesOf(image);
  while (!spareImages_.empty() && (spareImages_.size() > kSpareImages || bytes > kSpareBytes)) {
    bytes -= bytesOf(spareImages_.front());
    spareImages_.erase(spareImages_.begin());
  }
}

Layers::~Layers() = default;

Layers::Layer* Layers::find(int z) {
  auto it = layers_.find(z);
  return it == layers_.end() ? nullptr : it->second.get();
}

const Layers::Layer* Layers::find(int z) const {
  auto it = layers_.find(z);
  return it == layers_.end() ? nullptr : it->second.get();
}

Layers::Layer& Layers::ensure(int z) {
  std::unique_ptr<Layer>& slot = layers_[z];
  if (!slot) {
    slot = std::make_unique<Layer>();
    slot->z = z;
  }
  return *slot;
}

void Layers::resize(double width, double height, double scale) {
  width_ = width;
  height_ = height;
  scale_ = scale > 0 ? scale : 1;
  for (auto& [z, layer] : layers_) {
    if (!layer->tree) {
      layer->dirty = true;
      continue;
    }
    relayout(*layer);
    // A new window size is no change to animate: widths jump to their new value.
    walkTree(*layer->tree, [&](const Box& box) {
      if (box.widthTransition && !box.id.empty()) layer->live.widths[box.id] = Tween{box.frame.w, box.frame.w};
      return true;
    });
  }
}

void Layers::relayout(Layer& layer) {
  layout(*layer.tree, width_, height_);
  for (auto& [id, offset] : layer.live.scroll) {
    if (const Box* box = findBox(*layer.tree, id)) offset = std::clamp(offset, 0.0, maxScrollOf(*box));
  }
  layer.dirty = true;
}

void Layers::show(int z, Box tree, InputRule rule) {
  Layer& layer = ensure(z);
  const double t = now();
  // While the images show a tree without moving parts, the new tree is compared with it when next
  // composed, and only what differs is drawn again (a HUD whose coin count changed).
  const bool compareWithDrawn = layer.previous || (!layer.dirty && layer.tree && !layer.painter &&
                                                   layer.sprites.empty() && layer.blurs.empty());
  layer.painter = nullptr;
  layer.rule = rule;
  assignAutoIds(tree, "~" + std::to_string(z));
  if (compareWithDrawn) {
    if (!layer.previous) layer.previous = std::move(layer.tree);
  } else {
    // The cached parts point into the old tree: they go with it.
    recycle(layer);
    layer.blurs.clear();
  }
  layer.tree = std::move(tree);
  layout(*layer.tree, width_, height_);

  LiveState& live = layer.live;
  std::unordered_set<std::string> ids;
  std::unordered_set<std::string> animationKeys;
  walkTree(*layer.tree, [&](const Box& box) {
    if (box.id.empty()) return true;
    ids.insert(box.id);
    if (box.animation) {
      const std::string key = animationKey(box.id, box.animation->motion);
      animationKeys.insert(key);
      live.animationStart.try_emplace(key, t);
    }
    if (box.widthTransition) {
      auto [it, fresh] = live.widths.try_emplace(box.id, Tween{box.frame.w, box.frame.w});
      if (!fresh) it->second.retarget(box.frame.w, t, box.widthTransition->durationMs), it->second.curve = box.widthTransition->curve;
    }
    if (box.scrolls) {
      if (auto it = live.scroll.find(box.id); it != live.scroll.end()) {
        it->second = std::clamp(it->second, 0.0, maxScrollOf(box));
      }
    }
    return true;
  });
  std::erase_if(live.animationStart, [&](const auto& entry) { return !animationKeys.count(entry.first); });
  std::erase_if(live.widths, [&](const auto& entry) { return !ids.count(entry.first); });
  std::erase_if(live.scroll, [&](const auto& entry) { return !ids.count(entry.first); });
  std::erase_if(live.buttons, [&](const auto& entry) { return !ids.count(entry.first); });
  // What was typed belongs to the tree it was typed into.
  live.fields.clear();
  if (focusLayer_ == z) {
    focusLayer_ = -1;
    focusId_.clear();
  }
  if (heldLayer_ == z && !ids.count(heldId_)) heldId_.clear(), heldLayer_ = -1;
  if (hoverLayer_ == z && !ids.count(hoverId_)) hoverId_.clear(), hoverLayer_ = -1;
  if (dragLayer_ == z && !ids.count(dragScrollId_)) dragScrollId_.clear(), dragLayer_ = -1;
  if (!compareWithDrawn) layer.dirty = true;
}

void Layers::showPainter(int z, Painter painter, InputRule rule) {
  hide(z);
  Layer& layer = ensure(z);
  layer.painter = std::move(painter);
  layer.rule = rule;
}

void Layers::hide(int z) {
  if (Layer* layer = find(z)) recycle(*layer);
  layers_.erase(z);
  if (focusLayer_ == z) focusLayer_ = -1, focusId_.clear();
  if (heldLayer_ == z) heldLayer_ = -1, heldId_.clear();
  if (hoverLayer_ == z) hoverLayer_ = -1, hoverId_.clear();
  if (dragLayer_ == z) dragLayer_ = -1, dragScrollId_.clear();
}

bool Layers::visible(int z) const {
  const Layer* layer = find(z);
  return layer && (layer->tree || layer->painter);
}

void Layers::setInputRule(int z, InputRule rule) {
  if (Layer* layer = find(z)) layer->rule = rule;
}

const Box* Layers::tree(int z) const {
  const Layer* layer = find(z);
  return layer && layer->tree ? &*layer->tree : nullptr;
}

void Layers::invalidate(int z) {
  if (Layer* layer = find(z)) layer->dirty = true;
}

bool Layers::updateCosts(int z, double money) {
  Layer* layer = find(z);
  if (!layer || !layer->tree) return false;
  bool changed = false;
  walkTreeMutable(*layer->tree, [&](Box& box) {
    if (box.button && box.button->cost) {
      const bool affordable = money >= *box.button->cost;
      if (box.button->enabled != affordable) {
        box.button->enabled = affordable;
        layer->changedIds.insert(box.id);
        changed = true;
      }
    }
    return true;
  });
  return changed;
}

// ---- Drawing ----

void Layers::redraw(Layer& layer) {
  layer.live.nowMs = now();
  recycle(layer);
  layer.blurs.clear();
  layer.previous.reset();
  const auto blank = [this](int w, int h) { return blankImage(w, h); };
  const Box& root = *layer.tree;
  const Rect window{0, 0, width_, height_};

  // Animated boxes get images of their own, moved and faded when composed; the rest is cached.
  std::unordered_set<const Box*> spriteBoxes;
  walkVisible(root, window, &layer.live, [&](const Box& box, double dx, double dy, Rect clip) {
    if (box.style.backdropBlur > 0) {
      layer.blurs.push_back({Rect{box.frame.x + dx, box.frame.y + dy, box.frame.w, box.frame.h}, box.style.backdropBlur});
    }
    if (box.animation && !box.id.empty()) {
      Layer::Sprite sprite;
      sprite.box = &box;
      sprite.dx = dx;
      sprite.dy = dy;
      sprite.clip = clip;
      sprite.restFrame = Rect{box.frame.x + dx, box.frame.y + dy, box.frame.w, box.frame.h};
      Rect ink = inkBounds(box);
      ink.x += dx;
      ink.y += dy;
      // Room for the movement around the area it shows in.
      const double reach = box.animation->distance + 2;
      const Rect room{clip.x - reach, clip.y - reach, clip.w + 2 * reach, clip.h + 2 * reach};
      sprite.surface = surfaceFor(intersect(ink, room), scale_, blank);
      PaintOptions options{&layer.live, true, nullptr, true};
      paintInto(sprite.surface, scale_, [&](host::Canvas& canvas) {
        canvas.translate(dx, dy);
        paintBox(box, canvas, options);
      });
      layer.sprites.push_back(std::move(sprite));
      spriteBoxes.insert(&box);
      return false;
    }
    return true;
  });

  layer.wash = washOf(root, window);
  for (const PlannedPiece& planned : planPieces(root, window, scale_, spriteBoxes)) {
    Layer::Piece piece{planned.box, planned.withChildren, surfaceFor(planned.area, scale_, blank)};
    const PaintOptions options{&layer.live, false, &spriteBoxes, planned.withChildren};
    paintInto(piece.surface, scale_, [&](host::Canvas& canvas) { paintBox(*planned.box, canvas, options); });
    layer.pieces.push_back(std::move(piece));
  }

  ++layer.paints;
  layer.dirty = false;
  layer.changedIds.clear();
  layer.movingIds = idsChangingNow(root, layer.live);
}

bool Layers::adoptNewTree(Layer& layer) {
  const Box& root = *layer.tree;
  const Rect window{0, 0, width_, height_};
  bool moves = false;
  walkVisible(root, window, &layer.live, [&](const Box& box, double, double, Rect) {
    if ((box.animation && !box.id.empty()) || box.style.backdropBlur > 0) moves = true;
    return !moves;
  });
  if (moves) return false;
  const std::vector<PlannedPiece> plan = planPieces(root, window, scale_, {});
  if (plan.size() != layer.pieces.size()) return false;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const Surface& surface = layer.pieces[i].surface;
    const DeviceRect drawn{surface.x, surface.y, surface.image.width(), surface.image.height()};
    if (!(deviceRectOf(plan[i].area, scale_) == drawn)) return false;
  }
  for (std::size_t i = 0; i < plan.size(); ++i) {
    layer.pieces[i].box = plan[i].box;
    layer.pieces[i].withChildren = plan[i].withChildren;
  }
  layer.wash = washOf(root, window);
  return true;
}

void Layers::repaintChanges(Layer& layer) {
  layer.live.nowMs = now();
  const Box& root = *layer.tree;
  const Rect window{0, 0, width_, height_};
  std::vector<Rect> damage;
  if (layer.previous) {
    if (!adoptNewTree(layer)) {
      redraw(layer);
      return;
    }
    collectDifferences(*layer.previous, root, 0, 0, 0, 0, layer.live, damage);
    layer.previous.reset();
  }
  walkVisible(root, window, &layer.live, [&](const Box& box, double dx, double dy, Rect clip) {
    if (!box.id.empty() &&
        (layer.changedIds.count(box.id) || layer.movingIds.count(box.id) || changingNow(box, layer.live))) {
      damage.push_back(screenInk(box, dx, dy, clip, layer.live));
    }
    return true;
  });
  layer.changedIds.clear();
  layer.movingIds = idsChangingNow(root, layer.live);
  std::erase_if(damage, [](const Rect& r) { return r.w <= 0 || r.h <= 0; });
  if (damage.empty()) return;

  std::unordered_set<const Box*> spriteBoxes;
  for (const Layer::Sprite& sprite : layer.sprites) spriteBoxes.insert(sprite.box);
  for (Layer::Sprite& sprite : layer.sprites) {
    const PaintOptions options{&layer.live, true, nullptr, true};
    repaintInto(sprite.surface, scale_, damage, [&](host::Canvas& canvas) {
      canvas.translate(sprite.dx, sprite.dy);
      paintBox(*sprite.box, canvas, options);
    });
  }
  for (Layer::Piece& piece : layer.pieces) {
    const PaintOptions options{&layer.live, false, &spriteBoxes, piece.withChildren};
    repaintInto(piece.surface, scale_, damage, [&](host::Canvas& canvas) { paintBox(*piece.box, canvas, options); });
  }
  ++layer.paints;
}

void Layers::compose(host::Canvas& frame) {
  const double t = now();
  host::CanvasSaver saver(frame);
  frame.resetTransform();
  frame.setGlobalAlpha(1);
  for (auto& [z, layerPtr] : layers_) {
    Layer& layer = *layerPtr;
    if (layer.painter) {
      host::CanvasSaver painterSaver(frame);
      frame.scale(scale_, scale_);
      layer.painter(frame, t);
      continue;
    }
    if (!layer.tree) continue;
    layer.live.nowMs = t;
    layer.composedMs = t;
    if (layer.dirty) {
      redraw(layer);
    } else if (layer.previous || !layer.changedIds.empty() || !layer.movingIds.empty()) {
      repaintChanges(layer);
    }

    for (const Layer::Blur& blur : layer.blurs) blurBehind(frame, blur.rect, blur.radius, scale_);
    if (layer.wash) {
      host::CanvasSaver washSaver(frame);
      frame.setFillStyle(host::Paint{*layer.wash});
      frame.fillRect(0, 0, width_ * scale_, height_ * scale_);
    }
    for (const Layer::Piece& piece : layer.pieces) frame.drawImage(piece.surface.image, piece.surface.x, piece.surface.y);
    for (const Layer::Sprite& sprite : layer.sprites) {
      if (!sprite.surface.image.valid()) continue;
      const Animation& animation = *sprite.box->animation;
      auto start = layer.live.animationStart.find(animationKey(sprite.box->id, animation.motion));
      const MotionFrame motion = motionAt(animation, start == layer.live.animationStart.end() ? 0 : t - start->second);
      if (motion.opacity <= 0.001 || motion.scale <= 0) continue;
      host::CanvasSaver spriteSaver(frame);
      frame.beginPath();
      frame.rect(sprite.clip.x * scale_, sprite.clip.y * scale_, sprite.clip.w * scale_, sprite.clip.h * scale_);
      frame.clip();
      frame.beginPath();
      const double cx = (sprite.restFrame.x + sprite.restFrame.w / 2) * scale_;
      const double cy = (sprite.restFrame.y + sprite.restFrame.h / 2) * scale_;
      frame.translate(cx + motion.dx * scale_, cy + motion.dy * scale_);
      frame.rotate(motion.rotation);
      frame.scale(motion.scale, motion.scale);
      frame.translate(-cx, -cy);
      frame.setGlobalAlpha(std::min(1.0, motion.opacity));
      frame.drawImage(sprite.surface.image, sprite.surface.x, sprite.surface.y);
    }
  }
}

bool Layers::needsFrame() const {
  for (const auto& [z, layer] : layers_) {
    if (layer->painter) return true;
    if (!layer->tree) continue;
    if (layer->dirty || layer->previous || !layer->changedIds.empty() || !layer->movingIds.empty()) return true;
    // A movement that was under way when last composed has moved on since.
    for (const Layer::Sprite& sprite : layer->sprites) {
      auto start = layer->live.animationStart.find(animationKey(sprite.box->id, sprite.box->animation->motion));
      const double elapsed = start == layer->live.animationStart.end() ? 0 : layer->composedMs - start->second;
      if (motionAt(*sprite.box->animation, elapsed).running) return true;
    }
  }
  return false;
}

int Layers::paintCount(int z) const {
  const Layer* layer = find(z);
  return layer ? layer->paints : 0;
}

// ---- Input ----

Layers::Layer* Layers::topmostTaking(double x, double y) {
  for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
    Layer& layer = *it->second;
    if (layer.rule == InputRule::None) continue;
    if (layer.painter) {
      if (layer.rule == InputRule::Window) return &layer;
      continue;
    }
    if (!layer.tree) continue;
    switch (layer.rule) {
      case InputRule::Window: return &layer;
      case InputRule::Content:
        if (onContent(*layer.tree, x, y, &layer.live)) return &layer;
        break;
      case InputRule::Buttons:
        for (const PathStep& step : pathAt(*layer.tree, x, y, &layer.live)) {
          if (step.box->button) return &layer;
        }
        break;
      case InputRule::None: break;
    }
  }
  return nullptr;
}

void Layers::focusField(Layer* layer, const std::string& id) {
  if (focusLayer_ >= 0 && (!layer || focusLayer_ != layer->z || focusId_ != id)) {
    if (Layer* old = find(focusLayer_)) {
      old->live.fields[focusId_].focused = false;
      old->dirty = true;
    }
  }
  focusLayer_ = layer ? layer->z : -1;
  focusId_ = layer ? id : std::string();
  if (!layer) return;
  auto [it, fresh] = layer->live.fields.try_emplace(id);
  if (fresh) {
    if (const Box* box = findBox(*layer->tree, id); box && box->field()) it->second.text = box->field()->initial;
  }
  it->second.focused = true;
  layer->dirty = true;
}

PointerResult Layers::pointerDown(double x, double y) {
  pointerDown_ = true;
  PointerResult result;
  Layer* layer = topmostTaking(x, y);
  if (!layer) {
    focusField(nullptr, {});
    return result;
  }
  result.taken = true;
  result.layer = layer->z;
  if (!layer->tree) return result;
  const double t = now();
  layer->live.nowMs = t;

  const std::vector<PathStep> path = pathAt(*layer->tree, x, y, &layer->live);
  std::string fieldId;
  for (const PathStep& step : path) {
    if (step.box->field()) fieldId = step.box->id;
    if (step.box->scrolls) {
      dragScrollId_ = step.box->id;
      dragLayer_ = layer->z;
      dragLastY_ = y;
    }
  }
  focusField(fieldId.empty() ? nullptr : layer, fieldId);

  const std::optional<ButtonHit> hit = hitTest(*layer->tree, x, y, &layer->live);
  if (!hit) return result;
  const Box* box = findBox(*layer->tree, hit->id);
  ButtonLook& look = layer->live.buttons[hit->id];
  look.held = true;
  look.press.curve = CubicBezier::ease();
  look.press.retarget(1, t, box ? box->button->pressMs : 0);
  heldId_ = hit->id;
  heldLayer_ = layer->z;
  layer->changedIds.insert(hit->id);

  Click click{layer->z, hit->action, hit->arg};
  if (box && !box->button->argFromField.empty()) click.arg = fieldText(box->button->argFromField);
  result.click = std::move(click);
  return result;
}

void Layers::pointerMove(double x, double y) {
  const double t = now();
  if (pointerDown_ && !dragScrollId_.empty()) {
    scrollTo(dragScrollId_, scrollPosition(dragScrollId_) - (y - dragLastY_));
    dragLastY_ = y;
  }
  std::string hovered;
  Layer* layer = topmostTaking(x, y);
  if (layer && layer->tree) {
    if (auto hit = hitTest(*layer->tree, x, y, &layer->live)) {
      const Box* box = findBox(*layer->tree, hit->id);
      if (box && box->button->hover) hovered = hit->id;
    }
  }
  const int hoveredLayer = hovered.empty() ? -1 : layer->z;
  if (hovered == hoverId_ && hoveredLayer == hoverLayer_) return;
  if (Layer* old = find(hoverLayer_); old && !hoverId_.empty()) {
    old->live.buttons[hoverId_].hover.retarget(0, t, kHoverMs);
    old->changedIds.insert(hoverId_);
  }
  hoverId_ = hovered;
  hoverLayer_ = hoveredLayer;
  if (!hovered.empty()) {
    layer->live.buttons[hovered].hover.retarget(1, t, kHoverMs);
    layer->changedIds.insert(hovered);
  }
}

bool Layers::enabledButtonAt(double x, double y) {
  Layer* layer = topmostTaking(x, y);
  return layer && layer->tree && hitTest(*layer->tree, x, y, &layer->live).has_value();
}

void Layers::pointerUp(double, double) {
  pointerDown_ = false;
  dragScrollId_.clear();
  dragLayer_ = -1;
  if (Layer* layer = find(heldLayer_); layer && !heldId_.empty()) {
    ButtonLook& look = layer->live.buttons[heldId_];
    look.held = false;
    const Box* box = layer->tree ? findBox(*layer->tree, heldId_) : nullptr;
    look.press.retarget(0, now(), box && box->button ? box->button->pressMs : 0);
    layer->changedIds.insert(heldId_);
  }
  heldId_.clear();
  heldLayer_ = -1;
}

bool Layers::wheel(double x, double y, double deltaY) {
  Layer* layer = topmostTaking(x, y);
  if (!layer || !layer->tree) return false;
  const std::vector<PathStep> path = pathAt(*layer->tree, x, y, &layer->live);
  for (auto step = path.rbegin(); step != path.rend(); ++step) {
    if (!step->box->scrolls) continue;
    const double before = scrollPosition(step->box->id);
    scrollTo(step->box->id, before + deltaY);
    return true;
  }
  return false;
}

KeyResult Layers::keyDown(const std::string& key) {
  KeyResult result;
  Layer* layer = find(focusLayer_);
  if (!layer || !layer->tree || focusId_.empty()) return result;
  const Box* box = findBox(*layer->tree, focusId_);
  if (!box || !box->field()) return result;
  FieldLook& look = layer->live.fields[focusId_];
  if (key == "Backspace") {
    look.text = withoutLastCodePoint(look.text);
    layer->changedIds.insert(focusId_);
    result.consumed = true;
  } else if (key == "Enter") {
    result.consumed = true;
    if (!box->field()->submitAction.empty()) result.click = Click{layer->z, box->field()->submitAction, look.text};
  } else if (key == "Escape") {
    focusField(nullptr, {});
    result.consumed = true;
  }
  return result;
}

bool Layers::textInput(const std::string& utf8) {
  Layer* layer = find(focusLayer_);
  if (!layer || !layer->tree || focusId_.empty()) return false;
  const Box* box = findBox(*layer->tree, focusId_);
  if (!box || !box->field()) return false;
  FieldLook& look = layer->live.fields[focusId_];
  const std::size_t limit = box->field()->maxLength;
  bool changed = false;
  // One code point at a time, so the limit cuts between characters; control characters never enter.
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    const std::string point = utf8.substr(i, length);
    i += length;
    const bool broken = !g_utf8_validate(point.data(), static_cast<gssize>(point.size()), nullptr);
    if (lead < 0x20 || lead == 0x7F || broken) continue;
    if (codePoints(look.text) >= limit) break;
    look.text += point;
    changed = true;
  }
  if (changed) layer->changedIds.insert(focusId_);
  return true;
}

bool Layers::wantsTextInput() const { return focusLayer_ >= 0 && !focusId_.empty(); }

std::string Layers::fieldText(const std::string& id) const {
  for (const auto& [z, layer] : layers_) {
    if (auto it = layer->live.fields.find(id); it != layer->live.fields.end()) return it->second.text;
    if (layer->tree) {
      if (const Box* box = findBox(*layer->tree, id); box && box->field()) return box->field()->initial;
    }
  }
  return {};
}

void Layers::scrollTo(const std::string& id, double y) {
  for (auto& [z, layer] : layers_) {
    if (!layer->tree) continue;
    if (const Box* box = findBox(*layer->tree, id); box && box->scrolls) {
      const double clamped = std::clamp(y, 0.0, maxScrollOf(*box));
      double& offset = layer->live.scroll[id];
      if (offset != clamped) layer->dirty = true;
      offset = clamped;
      return;
    }
  }
}

double Layers::scrollPosition(const std::string& id) const {
  for (const auto& [z, layer] : layers_) {
    if (!layer->tree) continue;
    if (const Box* box = findBox(*layer->tree, id); box && box->scrolls) return scrollOffsetOf(*box, &layer->live);
  }
  return 0;
}

// ---- Listing ----

std::vector<ButtonInfo> Layers::buttons() const {
  std::vector<ButtonInfo> list;
  const Rect window{0, 0, width_, height_};
  for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
    const Layer& layer = *it->second;
    if (!layer.tree) continue;
    walkVisible(*layer.tree, window, &layer.live, [&](const Box& box, double dx, double dy, Rect) {
      if (box.button && !box.button->action.empty()) {
        list.push_back({layer.z, box.button->action, box.button->arg, labelOf(box), box.button->enabled,
                        box.frame.x + dx, box.frame.y + dy, box.frame.w, box.frame.h});
      }
      return true;
    });
  }
  return list;
}

std::vector<TextInfo> Layers::texts() const {
  std::vector<TextInfo> list;
  const Rect window{0, 0, width_, height_};
  for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
    const Layer& layer = *it->second;
    if (!layer.tree) continue;
    walkVisible(*layer.tree, window, &layer.live, [&](const Box& box, double dx, double dy, Rect) {
      if (const Text* text = box.text()) {
        list.push_back({layer.z, text->displayed(), box.frame.x + dx, box.frame.y + dy, box.frame.w, box.frame.h});
      }
      return true;
    });
  }
  return list;
}

}  // namespace sproutle::kit
