#pragma once
// The season effects overlay: motif particles drifting over the whole window, on a layer of their
// own above the game's layers and below the services panels. Presses pass through it. It runs its
// own frame callback, apart from the game's frame driver, on the menu and in the garden alike.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/canvas.h"
#include "host/platform.h"
#include "kit/layers.h"
#include "scene/cosmetics.h"

namespace sproutle::services {

inline constexpr int kEffectsLayer = 12;

class EffectsOverlay {
 public:
  // One drifting picture. Positions in logical px, speeds in px per second, y downwards.
  struct Particle {
    double x = 0, y = 0;
    double vx = 0, vy = 0;
    double r = 0;    // half the drawn size
    double rot = 0;  // radians
    double vr = 0;   // radians per second
    int k = 0;       // which sprite
    double ph = 0;   // phase, seconds
  };

  // Reads the reduced-motion preference once; with it the layer stays hidden for good.
  EffectsOverlay(host::Platform& platform, kit::Layers& layers, int z = kEffectsLayer);
  ~EffectsOverlay();
  EffectsOverlay(const EffectsOverlay&) = delete;
  EffectsOverlay& operator=(const EffectsOverlay&) = delete;

  // Replaces the running effect: "snow", "petals", "leaves", "bats", "lanterns", "stars",
  // "confetti", "sunbeams", or "none". Every call starts afresh (new sprites and particles).
  void set(const std::string& kind, const scene::Palette& palette, const std::string& motif, bool gold = false);
  // The window's new logical size; particles keep their places and number.
  void size(double width, double height);
  void onHidden();
  void onVisible();  // the first frame after a pause moves nothing by the time spent hidden

  const std::string& kind() const { return kind_; }
  int count() const;  // particles running
  bool gold() const { return gold_; }

  // One step of the overlay's own frame callback at monotonic time `t` (ms): moves every particle,
  // recycles those that left the window and draws the rest.
  void frame(double t);
  bool running() const { return listener_.has_value(); }  // the frame callback is registered
  const std::vector<Particle>& particles() const { return ps_; }
  const std::vector<host::Image>& sprites() const { return sprites_; }
  const host::Image& surface() const { return surface_; }  // W x H pixels: logical resolution
  // Wipes the whole surface and draws every particle again in each frame, ignoring what stayed in
  // place (for comparing the two).
  void drawWhole(bool whole) { whole_ = whole; }

 private:
  // Places a new particle: anywhere on the first placement, else just outside its entry edge.
  Particle spawn(bool first);
  void makeSprites(const scene::Palette& palette);
  const host::Image& pictureFor(int k, double size) const;
  // Places particle i turned by `angle` at `opacity`, turning its picture again if it must, and
  // notes the surface pixels it left and covers when it shows otherwise than in the last frame.
  void placeParticle(std::size_t i, double angle, double opacity);
  // Particle i shows no more (it left the window): where it was is drawn again.
  void unplaceParticle(std::size_t i);
  // Wipes the boxes that changed this frame and draws every particle again within them.
  void repaintChanged();
  struct Box;
  // The part of a side x side picture at (left, top) that lies on the surface (empty when none).
  Box onSurface(int left, int top, int side) const;
  void stop();
  // Makes the surface transparent within the boxes, row by row.
  void wipe(const std::vector<Box>& boxes);
  void clearSurface();
  void compose(host::Canvas& canvas);
  // Brings the copy at device resolution up to date with the surface, and gives it (the surface
  // itself at scale 1).
  const host::Image& scaleUp(double scale);
  // The surface changed in `boxes`: the copy at device resolution is out of date there.
  void noteForDevice(const std::vector<Box>& boxes);
  // Appends where the surface changed since the last report (logical pixels).
  void reportChanges(std::vector<kit::Rect>& areas);

  host::Platform& platform_;
  kit::Layers& layers_;
  int z_;
  bool reduce_;
  bool hidden_ = false;
  bool whole_ = false;
  std::string kind_ = "none";
  bool gold_ = false;
  std::vector<Particle> ps_;
  std::vector<host::Image> sprites_;
  // Each sprite again at smaller sizes, each at least 3/4 of the one before, so that any particle
  // is drawn from a picture at most a third larger than itself (a plain bilinear scaling).
  std::vector<std::vector<host::Image>> shrunk_;
  // Each particle's picture, already scaled, turned and faded to the kind's opacity; turned again
  // only when its angle has moved on by a degree or two, because turning a picture costs several
  // times more than placing it.
  struct Turned {
    host::Image image;
    int k = -1;
    double size = 0, angle = 0, opacity = 0;
    bool fresh = false;  // drawn anew since the particle was last placed
    // Where it was last placed on the surface: a particle that shows the same picture on the same
    // pixels as in the frame before is neither wiped nor drawn again.
    bool shown = false;
    int left = 0, top = 0, side = 0;
  };
  std::vector<Turned> turned_;
  double last_ = 0;
  double W_, H_;
  host::Image surface_;
  std::unique_ptr<host::Canvas> canvas_;  // draws into surface_
  // Surface pixels drawn by the last frame: clearing and composing touch only these.
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
  };
  std::vector<Box> drawn_;
  std::vector<Box> changed_;  // drawn or wiped since the last report
  std::vector<Box> dirty_;    // where this frame's particles left or arrived
  host::Image device_;        // the surface scaled up to device pixels, within deviceDrawn_
  std::unique_ptr<host::Canvas> deviceCanvas_;
  double deviceScale_ = 0;
  std::vector<Box> deviceDrawn_;
  bool deviceFresh_ = false;  // device_ shows what the surface holds
  // Surface boxes that changed since device_ was last brought up to date, or all of it.
  std::vector<Box> deviceDirty_;
  bool deviceWhole_ = true;
  std::optional<host::TimerId> listener_;
};

}  // namespace sproutle::services
