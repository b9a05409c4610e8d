#pragma once
// Measurements on rendered mono audio: zero crossings, single-frequency amplitudes and the
// strongest frequency of a stretch, RMS. Positions are sample indices.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <vector>

namespace sproutle::sound::testing {

using Samples = std::vector<float>;

inline std::size_t sampleAt(double seconds, int rate = 48000) {
  return static_cast<std::size_t>(std::llround(seconds * rate));
}

// Positions (fractional, by linear interpolation) where the signal rises through zero.
inline std::vector<double> upwardCrossings(const Samples& s, std::size_t from, std::size_t to) {
  std::vector<double> crossings;
  for (std::size_t i = std::max<std::size_t>(from, 1); i < std::min(to, s.size()); ++i)
    if (s[i - 1] < 0 && s[i] >= 0) crossings.push_back(double(i - 1) + s[i - 1] / (s[i - 1] - s[i]));
  return crossings;
}

// Average frequency between the first and the last upward crossing of the stretch.
inline double frequencyByCrossings(const Samples& s, double fromSeconds, double toSeconds, int rate = 48000) {
  const auto c = upwardCrossings(s, sampleAt(fromSeconds, rate), sampleAt(toSeconds, rate));
  if (c.size() < 2) return 0;
  return double(c.size() - 1) / (c.back() - c.front()) * rate;
}

// Amplitude of the component at `frequency` in the stretch, through a Hann window
// (a steady sine of amplitude a measures about a).
inline double amplitudeAt(const Samples& s, double fromSeconds, double toSeconds, double frequency,
                          int rate = 48000) {
  const std::size_t from = sampleAt(fromSeconds, rate), to = std::min(sampleAt(toSeconds, rate), s.size());
  if (to <= from + 1) return 0;
  std::complex<double> sum = 0;
  double weights = 0;
  const double n = double(to - from - 1);
  for (std::size_t i = from; i < to; ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i - from) / n);
    sum += w * double(s[i]) * std::polar(1.0, -2 * std::numbers::pi * frequency * double(i) / rate);
    weights += w;
  }
  return 2 * std::abs(sum) / weights;
}

// The frequency between `lowHz` and `highHz` with the largest amplitude in the stretch.
inline double strongestFrequency(const Samples& s, double fromSeconds, double toSeconds, double lowHz,
                                 double highHz, int rate = 48000) {
  double best = lowHz, bestAmplitude = -1;
  for (double step : {4.0, 0.25}) {
    const double lo = bestAmplitude < 0 ? lowHz : best - 8, hi = bestAmplitude < 0 ? highHz : best + 8;
    for (double f = lo; f <= hi; f += step) {
      const double a = amplitudeAt(s, fromSeconds, toSeconds, f, rate);
      if (a > bestAmplitude) bestAmplitude = a, best = f;
    }
  }
  return best;
}

inline double rms(const Samples& s, double fromSeconds, double toSeconds, int rate = 48000) {
  const std::size_t from = sampleAt(fromSeconds, rate), to = std::min(sampleAt(toSeconds, rate), s.size());
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

inline double peakAbs(const Samples& s, double fromSeconds, double toSeconds, int rate = 48000) {
  const std::size_t from = sampleAt(fromSeconds, rate), to = std::min(sampleAt(toSeconds, rate), s.size());
  double peak = 0;
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, double(std::abs(s[i])));
  return peak;
}

// Magnitude spectrum (Hann window) of `size` samples from `from`; size is a power of two.
// Bin k is at k * rate / size Hz.
inline std::vector<double> spectrum(const Samples& s, std::size_t from, std::size_t size) {
  std::vector<std::complex<double>> a(size);
  for (std::size_t i = 0; i < size; ++i)
    a[i] = s[from + i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(size)));
  for (std::size_t i = 1, j = 0; i < size; ++i) {
    std::size_t bit = size >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= size; len <<= 1) {
    const auto w = std::polar(1.0, -2 * std::numbers::pi / double(len));
    for (std::size_t i = 0; i < size; i += len) {
      std::complex<double> wn = 1;
      for (std::size_t k = 0; k < len / 2; ++k, wn *= w) {
        const auto u = a[i + k], v = a[i + k + len / 2] * wn;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
  std::vector<double> magnitude(size / 2);
  for (std::size_t k = 0; k < size / 2; ++k) magnitude[k] = std::abs(a[k]);
  return magnitude;
}

}  // namespace sproutle::sound::testing
