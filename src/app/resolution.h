#pragma once
// The drawing resolution: device pixels per logical pixel from the display's scale and the quality
// step, and the frame-rate measurement that lowers the quality when the game runs slowly.

namespace sproutle::app {

constexpr double kHudBand = 118;   // logical pixels above the garden
constexpr double kToolBand = 92;   // logical pixels below it
constexpr int kLowestQuality = 2;  // index into the render factors 1, 0.75, 0.5

// The device scale for a display scale (0 or less when the display gives none) and a quality step.
double deviceScaleFor(double displayScale, int qualityStep);

// Counts garden-mode frames over 2 s windows; below 40 frames per second the quality drops a step,
// at most twice, never back.
class QualityMeter {
 public:
  // Measures one frame of `step` seconds; true when the quality step has just dropped.
  bool measure(double step);
  int step() const { return step_; }

 private:
  int step_ = 0;
  int frames_ = 0;
  double seconds_ = 0;
};

}  // namespace sproutle::app
