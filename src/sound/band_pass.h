#pragma once
// The standard biquad band-pass with constant 0 dB peak gain: a sine at the centre frequency
// passes unchanged, and the response falls away on both sides, more steeply for a higher Q.

namespace sproutle::sound {

class BandPass {
 public:
  BandPass() = default;
  BandPass(double centreFrequency, double q, int sampleRate);

  double process(double input) {
    const double output = b0_ * input + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;  // b1 is zero
    x2_ = x1_;
    x1_ = input;
    y2_ = y1_;
    y1_ = output;
    return output;
  }

 private:
  double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;  // normalised by a0
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace sproutle::sound
