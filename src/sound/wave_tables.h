#pragma once
// Band-limited oscillator shapes. Each shape is kept as a set of single-cycle tables, one per
// harmonic limit; a voice reads the richest table whose harmonics all stay below Nyquist, so the
// square and triangle never alias however high they glide.
#include <array>
#include <cstddef>
#include <vector>

#include "sound/wave.h"

namespace sproutle::sound {

class WaveTable {
 public:
  static constexpr std::size_t kSize = 2048;
  WaveTable() = default;
  // Stores one cycle of kSize points, scaled so that its peak is 1.
  explicit WaveTable(const std::vector<double>& cycle);

  // One cycle at `phase` in [0, 1), linearly interpolated.
  float at(double phase) const {
    const double position = phase * kSize;
    const auto index = static_cast<std::size_t>(position);
    const float fraction = static_cast<float>(position - static_cast<double>(index));
    return samples_[index] + (samples_[index + 1] - samples_[index]) * fraction;
  }

 private:
  std::array<float, kSize + 1> samples_{};  // the extra sample repeats the first, for interpolation
};

class WaveTables {
 public:
  explicit WaveTables(int sampleRate);
  // The table to play `wave` with, when its fundamental goes no higher than `highestFrequency`.
  const WaveTable& forFrequency(Wave wave, double highestFrequency) const;

 private:
  static constexpr int kMostHarmonics = static_cast<int>(WaveTable::kSize / 2 - 1);
  double nyquist_;
  WaveTable sine_;
  std::vector<WaveTable> triangles_, squares_;  // one per entry of the harmonic limits
  std::array<unsigned char, kMostHarmonics + 1> tableForHarmonics_{};
};

}  // namespace sproutle::sound
