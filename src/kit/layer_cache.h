#pragma once
// The images a tree layer is drawn into, and keeping them up to date: a layer is drawn whole when it
// is new or invalidated, and afterwards only where it changed (a hover, a press, a width on its way,
// typing, or a new build of the tree that differs in a few boxes). Animated boxes get images of their
// own, moved and faded when composed.
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/canvas.h"
#include "kit/box.h"
#include "kit/image_pool.h"
#include "kit/live_state.h"
#include "kit/surface.h"
#include "kit/box_path.h"

namespace sproutle::kit {

// The window in logical pixels, and device pixels per logical pixel.
struct View {
  double width = 0, height = 0, scale = 1;
  Rect window() const { return {0, 0, width, height}; }
};

class LayerCache {
 public:
  // Everything is drawn again at the next update.
  void invalidate() { dirty_ = true; }
  // The box with this id changed its live look (hover, press, cost, focus, typing).
  void markChanged(const std::string& id) { changedIds_.insert(id); }

  // Called just before `current` is replaced by a new build. While the images show a tree without
  // moving parts, that tree is kept and the new one compared with it at the next update, so that
  // only what differs is drawn again (a HUD whose coin count changed); otherwise the images go.
  void beforeNewTree(std::optional<Box>& current, ImagePool& pool);
  // Lets every image go (the layer is hidden or holds no tree any more).
  void release(ImagePool& pool);

  // Brings the images up to date with `tree` as it looks at `live.nowMs`, and notes where the layer
  // changes on screen from the last update: what was drawn again, and where animated parts were and
  // are now.
  void update(const Box& tree, LiveState& live, const View& view, ImagePool& pool);
  // Lays the images over `frame` (device pixels), animated parts as they stood at the last update.
  void drawOnto(host::Canvas& frame, const Box& tree, const View& view) const;
  // Appends the window areas (logical pixels) the images showed in at the last update.
  void coveredAreas(std::vector<Rect>& areas) const;

  // Whether an update or a compose would change what shows.
  bool needsFrame(const Box& tree, const LiveState& live) const;
  // Whether the layer blurs what lies behind part of it (read from the frame when drawn).
  bool blursBehind() const { return !blurs_.empty(); }
  // How many times the images were drawn into.
  int paints() const { return paints_; }
  // The window areas (logical pixels) where this layer's pixels changed in the last update: what its
  // images covered before and cover now after a full redraw, the areas drawn again after a partial
  // one, and where every animated part that moved was and is.
  const std::vector<Rect>& changedAreas() const { return changedAreas_; }

 private:
  struct Piece {
    BoxPath path;  // the box drawn into it
    bool withChildren = true;
    Surface surface;
    DeviceRect opaque;  // device pixels of the surface that are opaque: copied, not blended, when composed
  };
  struct Sprite {
    BoxPath path;
    std::string animationKey;  // where the live state keeps its start
    double dx = 0, dy = 0;     // from its frame to its place on screen at rest
    Surface surface;
    Rect clip;       // window area it may show in
    Rect restFrame;  // its frame on screen at rest
    bool moving = false;  // it was under way at the last update
    MotionFrame motion;   // where it stood at the last update
    Rect shown;           // the window area it covered then (logical pixels; empty when not drawn)
    bool fresh = true;    // not yet moved by an update
  };
  struct Blur {
    Rect rect;
    double radius = 0;
  };

  void redraw(const Box& tree, LiveState& live, const View& view, ImagePool& pool);
  // Only what changed: boxes whose live look changed or is changing, and the differences of a new
  // tree from the one drawn.
  void repaintChanges(const Box& tree, LiveState& live, const View& view, ImagePool& pool);
  // Whether the images can go on showing `tree`, laid out onto the same images as the drawn one.
  bool fitsImages(const Box& tree, const LiveState& live, const View& view) const;
  void spriteBoxes(const Box& tree, std::unordered_set<const Box*>& boxes) const;
  // The whole device pixels each piece covers opaquely, and the largest of them, where the wash is
  // not laid.
  void findWashHole(const Box& tree, const View& view);
  // Moves the animated parts on to `nowMs`, noting where they were and are when they moved.
  void moveSprites(const Box& tree, const LiveState& live, const View& view, double nowMs);
  Rect shownArea(const Sprite& sprite, const MotionFrame& motion) const;

  bool dirty_ = true;
  std::optional<Box> drawn_;                   // the tree the images show, when a new one replaced it
  std::unordered_set<std::string> changedIds_;  // boxes whose live look changed
  std::unordered_set<std::string> movingIds_;   // boxes changing when last drawn: drawn again next time
  int paints_ = 0;
  std::vector<Piece> pieces_;
  std::vector<Sprite> sprites_;
  std::vector<Blur> blurs_;
  View view_;  // the window the images were drawn for
  std::optional<Color> wash_;
  DeviceRect washHole_;  // device pixels a piece covers opaquely: no wash laid there  // the root's plain colour over the whole window, laid on when composed
  std::vector<Rect> damage_;         // kept between updates so that a steady frame allocates nothing
  std::vector<Rect> changedAreas_;
  std::vector<Rect> released_;  // what images let go of since the last update covered
  std::unordered_set<const Box*> skip_;
};

}  // namespace sproutle::kit
