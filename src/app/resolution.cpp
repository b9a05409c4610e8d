/*
 * Picks the drawing scale from the display and a quality step, and lowers that step when measured
 * frames come too slowly.
 */
#include "app/resolution.h"

#include <algorithm>

namespace sproutle::app {

namespace {
constexpr double kRenderFactors[] = {1, 0.75, 0.5};
constexpr double kHighestDisplayScale = 2;
constexpr double kFrameRateFloor = 40;
constexpr double kMeasureWindow = 2;
constexpr double kLongestMeasuredFrame = 0.25;
}  // namespace

double deviceScaleFor(double displayScale, int qualityStep) {
  qualityStep = std::clamp(qualityStep, 0, kLowestQuality);
  const double r = std::min(kHighestDisplayScale, displayScale > 0 ? displayScale : 1);
  // A display scale of 2 gives 2, 1.5 and 1 over the steps.
  double scale = std::max(1.0, r * kRenderFactors[qualityStep]);
  if (qualityStep > 0) scale = std::min(scale, r);
  return scale;
}

bool QualityMeter::measure(double step) {
  // Long frames, such as a pause, are left out of both totals.
  if (step > kLongestMeasuredFrame) return false;
  frames_ += 1;
  seconds_ += step;
  if (seconds_ < kMeasureWindow) return false;
  const double rate = frames_ / seconds_;
  frames_ = 0;
  seconds_ = 0;
  if (rate < kFrameRateFloor && step_ < kLowestQuality) {
    step_ += 1;
    return true;
  }
  return false;
}

}  // namespace sproutle::app
