#include "sound/wave_tables.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sproutle::sound {
namespace {

// Harmonic limits of the stored tables, about four per octave; the top one fills the table.
std::vector<int> harmonicLimits(int most) {
  std::vector<int> limits;
  for (double h = 1; h < most; h *= 1.19) {
    const int limit = static_cast<int>(h);
    if (limits.empty() || limits.back() != limit) limits.push_back(limit);
  }
  limits.push_back(most);
  return limits;
}

// Odd-harmonic series shared by the square (1/n) and the triangle (alternating 1/n^2).
double squareAmplitude(int n) { return 1.0 / n; }
double triangleAmplitude(int n) { return ((n / 2) % 2 == 0 ? 1.0 : -1.0) / (double(n) * n); }

// A series of odd harmonics is symmetric about a quarter cycle and antisymmetric about a half
// cycle, so the first quarter of a cycle (points 0 to size / 4) determines the whole of it.
std::vector<double> cycleFromQuarter(const std::vector<double>& quarter) {
  const std::size_t size = WaveTable::kSize, half = size / 2;
  std::vector<double> cycle(size);
  for (std::size_t i = 0; i <= size / 4; ++i) cycle[i] = cycle[half - i] = quarter[i];
  for (std::size_t i = half; i < size; ++i) cycle[i] = -cycle[i - half];
  return cycle;
}

// Builds one table per limit by adding harmonics in order; each table is scaled to a peak of 1.
std::vector<WaveTable> buildSeries(const std::vector<int>& limits, double (*amplitude)(int),
                                   const std::vector<double>& sineCycle) {
  const std::size_t size = WaveTable::kSize;
  std::vector<double> quarter(size / 4 + 1, 0.0);
  std::vector<WaveTable> tables;
  int harmonic = 1;
  for (int limit : limits) {
    for (; harmonic <= limit; ++harmonic) {
      if (harmonic % 2 == 0) continue;
      const double a = amplitude(harmonic);
      // Harmonic n at point i is the base sine at point n * i, wrapped to the cycle.
      std::size_t point = 0;
      for (std::size_t i = 0; i < quarter.size(); ++i, point = (point + harmonic) & (size - 1))
        quarter[i] += a * sineCycle[point];
    }
    tables.emplace_back(cycleFromQuarter(quarter));
  }
  return tables;
}

}  // namespace

WaveTable::WaveTable(const std::vector<double>& cycle) {
  double peak = 0;
  for (double v : cycle) peak = std::max(peak, std::abs(v));
  const double scale = peak > 0 ? 1 / peak : 0;
  for (std::size_t i = 0; i < kSize; ++i) samples_[i] = static_cast<float>(cycle[i] * scale);
  samples_[kSize] = samples_[0];
}

WaveTables::WaveTables(int sampleRate) : nyquist_(sampleRate / 2.0) {
  const std::size_t size = WaveTable::kSize;
  std::vector<double> sineCycle(size);
  for (std::size_t i = 0; i < size; ++i) sineCycle[i] = std::sin(2 * std::numbers::pi * double(i) / double(size));
  sine_ = WaveTable(sineCycle);

  const std::vector<int> limits = harmonicLimits(kMostHarmonics);
  squares_ = buildSeries(limits, squareAmplitude, sineCycle);
  triangles_ = buildSeries(limits, triangleAmplitude, sineCycle);

  std::size_t table = 0;
  for (int harmonics = 0; harmonics <= kMostHarmonics; ++harmonics) {
    while (table + 1 < limits.size() && limits[table + 1] <= harmonics) ++table;
    tableForHarmonics_[harmonics] = static_cast<unsigned char>(table);
  }
}

const WaveTable& WaveTables::forFrequency(Wave wave, double highestFrequency) const {
  if (wave == Wave::sine) return sine_;
  // Harmonic n is kept only while n * f stays strictly below Nyquist.
  const double room = highestFrequency > 0 ? std::ceil(nyquist_ / highestFrequency) - 1 : kMostHarmonics;
  const int harmonics = static_cast<int>(std::clamp(room, 0.0, double(kMostHarmonics)));
  const auto& series = wave == Wave::square ? squares_ : triangles_;
  return series[tableForHarmonics_[harmonics]];
}

}  // namespace sproutle::sound
