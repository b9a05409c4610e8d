/*
 * Derives the biquad coefficients that process() applies to every sample, dividing by a0 once here
 * so the per-sample path needs no division.
 */
#include "sound/band_pass.h"

#include <cmath>
#include <numbers>

namespace sproutle::sound {

BandPass::BandPass(double centreFrequency, double q, int sampleRate) {
  const double w0 = 2 * std::numbers::pi * centreFrequency / sampleRate;
  const double alpha = std::sin(w0) / (2 * q);
  const double a0 = 1 + alpha;
  b0_ = alpha / a0;
  b2_ = -alpha / a0;
  a1_ = -2 * std::cos(w0) / a0;
  a2_ = (1 - alpha) / a0;
}

}  // namespace sproutle::sound
