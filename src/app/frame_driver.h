#pragma once
// The main loop: every frame advances the garden, hands its events to the after-action step,
// draws the scene and the interface layers, and counts toward the autosave. Only what changed is
// drawn again and shown: the frame keeps its pixels from one frame to the next, and a frame in
// which nothing moved draws and shows nothing. It also owns the drawing resolution, which drops a
// step when garden-mode frames run below 40 per second.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/resolution.h"
#include "host/canvas.h"
#include "host/pixel_region.h"
#include "host/platform.h"

namespace sproutle::app {

class GameFlow;

inline constexpr double simulationStepCap = 1;  // seconds of garden time per frame
inline constexpr double sceneStepCap = 0.1;     // seconds of scene time per frame
inline constexpr double autosaveEvery = 5;      // seconds
inline constexpr const char* menuDimming = "rgba(14,19,32,.62)";
// Each rectangle of a frame's damage is drawn again on its own: a few large ones cost less than
// many small ones.
inline constexpr int kMostBands = 32;

class FrameDriver {
 public:
  explicit FrameDriver(GameFlow& flow);
  ~FrameDriver();

  // Sizes the drawing surface from the window, the display scale and the quality step, and lays the
  // scene and the layers out for it.
  void applyResolution();
  // Starts asking for frames (the first frame comes with the next display refresh).
  void startFrames();
  void frame(double timestampMs);

  int quality() const { return meter_.step(); }
  double dpr() const { return deviceScale_; }
  double width() const { return width_; }
  double height() const { return height_; }
  double autosaveClock() const { return autosaveClock_; }
  const host::Image& surface() const { return surface_; }
  // Draws every frame whole, ignoring what changed (for comparing the two).
  void drawWholeFrames(bool whole) { wholeFrames_ = whole; }
  // The device pixels the last frame drew again.
  const host::PixelRegion& damage() const { return damage_; }

 private:
  GameFlow& flow_;
  double lastFrameTime_;
  double autosaveClock_ = 0;
  QualityMeter meter_;
  double width_ = 560, height_ = 900;
  double deviceScale_ = 1;
  host::Image surface_;
  std::unique_ptr<host::Canvas> canvas_;
  double priceOf_ = -1;  // the plot price that priceText_ shows
  std::string priceText_;
  host::TimerId listener_ = 0;
  bool listening_ = false;
  host::PixelRegion damage_;
  std::vector<host::PixelRect> bands_;  // the damage in a few rectangles, drawn one at a time
  bool redrawAll_ = true;  // the frame holds nothing usable (new size, first frame)
  bool wholeFrames_ = false;

  host::PixelRect wholeFrame() const { return {0, 0, surface_.width(), surface_.height()}; }
  void addLayerDamage();
  void drawBand(const host::PixelRect& band);
};

}  // namespace sproutle::app
