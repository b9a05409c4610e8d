#pragma once
// The season effects overlay: motif particles drifting over the whole window, on a layer of their
// own above the game's layers and below the services panels. Presses pass through it. It runs its
// own frame callback, apart from the game's frame driver, on the menu and in the garden alike.
#include <string>
#include <vector>

#include "host/canvas.h"
#include "host/platform.h"
#include "kit/layers.h"
#include "scene/looks.h"

namespace sproutle::services {

inline constexpr int kEffectsLayer = 12;

class EffectsOverlay {
 public:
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

 private:
  struct Particle;
  struct Impl;
  std::string kind_ = "none";
  bool gold_ = false;
  Impl* impl_ = nullptr;
};

}  // namespace sproutle::services
