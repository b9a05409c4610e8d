/*
 * Renders a tone or a filtered noise burst by adding samples into a shared bus. The start methods
 * turn times into sample indices once; render clips each request to the voice's end and picks the
 * tone or noise path. The tone path recomputes gain and frequency from the start time and carries
 * only the oscillator's phase along. The noise path depends on filter state, so its samples must
 * be processed in order, each once.
 */
#include "sound/voice.h"

#include <algorithm>
#include <cmath>

namespace sproutle::sound {

std::int64_t Voice::firstSampleAt(double seconds, int sampleRate) {
  // The small allowance keeps 0.1 s at 48 kHz on sample 4800 despite rounding in the product.
  return static_cast<std::int64_t>(std::ceil(seconds * sampleRate - 1e-6));
}

// Resets the whole voice because slots are reused: a leftover noise_ pointer would send the tone
// down the noise path.
void Voice::startTone(const ToneVoice& tone, int sampleRate) {
  *this = Voice{};
  tone_ = tone;
  bus_ = tone.bus;
  sampleRate_ = sampleRate;
  start_ = tone.start;
  startSample_ = firstSampleAt(tone.start, sampleRate);
  attackEndSample_ = firstSampleAt(tone.start + kAttackSeconds, sampleRate);
  fallEndSample_ = firstSampleAt(tone.start + tone.duration, sampleRate);
  // Without a glide this is the start sample, so gliding() is false from the outset.
  glideEndSample_ = tone.endFrequency > 0 ? fallEndSample_ : startSample_;
  stopSample_ = firstSampleAt(tone.start + tone.duration + kToneTailSeconds, sampleRate);
}

void Voice::startNoise(const NoiseVoice& noise, const float* samples, int buffer, int sampleRate) {
  *this = Voice{};
  bus_ = Bus::sfx;
  sampleRate_ = sampleRate;
  start_ = noise.start;
  startSample_ = firstSampleAt(noise.start, sampleRate);
  // The extra samples, 960 at 48 kHz, let the filter ring out on zero input.
  stopSample_ = startSample_ + noise.length + firstSampleAt(kNoiseRingSeconds, sampleRate);
  noiseGain_ = noise.gain;
  noise_ = samples;
  noiseLength_ = noise.length;
  noiseBuffer_ = buffer;
  filter_ = BandPass(noise.centreFrequency, kNoiseQ, sampleRate);
  filteredUpTo_ = startSample_;
}

bool Voice::render(float* out, std::int64_t first, std::size_t count, const WaveTables& tables) {
  const std::int64_t end = first + static_cast<std::int64_t>(count);
  if (noise_) renderNoise(out, first, std::min(end, stopSample_));
  else renderTone(out, first, std::min(end, stopSample_), tables);
  return stopSample_ > end;
}

// Envelope: floor -> peak over the attack, peak -> floor by the end of the duration, both
// exponential, then the floor until the oscillator stops.
int Voice::gainSegment(std::int64_t sample) const {
  if (sample < attackEndSample_) return 0;
  // A duration no longer than the attack skips this segment, which keeps the divisor in gainAt and
  // gainRate above zero.
  if (sample < fallEndSample_) return 1;
  return 2;
}

double Voice::gainAt(int segment, double sinceStart) const {
  switch (segment) {
    case 0: return kEnvelopeFloor * std::pow(tone_.peak / kEnvelopeFloor, sinceStart / kAttackSeconds);
    case 1:
      return tone_.peak * std::pow(kEnvelopeFloor / tone_.peak,
                                   (sinceStart - kAttackSeconds) / (tone_.duration - kAttackSeconds));
    default: return kEnvelopeFloor;
  }
}

double Voice::gainRate(int segment) const {
  switch (segment) {
    case 0: return std::log(tone_.peak / kEnvelopeFloor) / kAttackSeconds;
    case 1: return std::log(kEnvelopeFloor / tone_.peak) / (tone_.duration - kAttackSeconds);
    default: return 0;
  }
}

bool Voice::gliding(std::int64_t sample) const { return sample < glideEndSample_; }

double Voice::frequencyAt(std::int64_t sample, double sinceStart) const {
  if (tone_.endFrequency <= 0) return tone_.frequency;
  if (!gliding(sample)) return tone_.endFrequency;
  return tone_.frequency * std::pow(tone_.endFrequency / tone_.frequency, sinceStart / tone_.duration);
}

double Voice::phaseAt(double sinceStart) const {
  const double f0 = tone_.frequency, f1 = tone_.endFrequency, d = tone_.duration;
  // Equal frequencies also leave here, as their logRatio of 0 would be a divisor below.
  if (f1 <= 0 || f1 == f0) return f0 * sinceStart;
  const double logRatio = std::log(f1 / f0);
  const double glideTime = std::min(sinceStart, d);
  // The integral of the exponential glide: 330 to 220 Hz over 0.12 s makes about 32.6 cycles.
  const double glidePhase = f0 * d / logRatio * (std::exp(logRatio * glideTime / d) - 1);
  return glidePhase + f1 * std::max(0.0, sinceStart - d);
}

void Voice::renderTone(float* out, std::int64_t first, std::int64_t end, const WaveTables& tables) {
  const double secondsPerSample = 1.0 / sampleRate_;
  std::int64_t n = std::max(first, startSample_);
  while (n < end) {
    // Within one piece every curve is a single exponential, stepped by a constant factor.
    std::int64_t pieceEnd = end;
    // Cuts the block where a curve changes. With the attack ending at sample 480, the block [256,
    // 512) becomes [256, 480) and [480, 512).
    for (std::int64_t boundary : {attackEndSample_, fallEndSample_, glideEndSample_})
      if (boundary > n && boundary < pieceEnd) pieceEnd = boundary;

    const double sinceStart = double(n) * secondsPerSample - start_;
    // Computed once, so a late voice enters at the phase it would have reached; afterwards the
    // phase accumulates and the wave has no jumps between pieces.
    if (!begun_) {
      phase_ = phaseAt(sinceStart);
      phase_ -= std::floor(phase_);
      begun_ = true;
    }
    const int segment = gainSegment(n);
    double gain = gainAt(segment, sinceStart);
    const double gainStep = std::exp(gainRate(segment) * secondsPerSample);
    double frequency = frequencyAt(n, sinceStart);
    const double glideRate = gliding(n) && tone_.endFrequency > 0
                                 ? std::log(tone_.endFrequency / tone_.frequency) / tone_.duration
                                 : 0.0;
    const double frequencyStep = std::exp(glideRate * secondsPerSample);
    // One table serves the whole piece, so it is chosen for the highest pitch there: the end of a
    // rising glide, the beginning of a falling one.
    const double highest = std::max(frequency, frequency * std::pow(frequencyStep, double(pieceEnd - n)));
    const WaveTable& table = tables.forFrequency(tone_.wave, highest);

    for (; n < pieceEnd; ++n) {
      out[n - first] += static_cast<float>(table.at(phase_) * gain);
      phase_ += frequency * secondsPerSample;
      // One subtraction is enough while the frequency stays below the sample rate.
      if (phase_ >= 1) phase_ -= 1;
      gain *= gainStep;
      frequency *= frequencyStep;
    }
  }
}

void Voice::renderNoise(float* out, std::int64_t first, std::int64_t end) {
  auto input = [&](std::int64_t sample) {
    const std::int64_t i = sample - startSample_;
    return i < noiseLength_ ? double(noise_[i]) : 0.0;
  };
  // A voice that arrives after its start still runs its filter over the part already due.
  for (; filteredUpTo_ < std::min(first, end); ++filteredUpTo_) filter_.process(input(filteredUpTo_));
  // filteredUpTo_ begins at the start sample, so a voice starting inside the block leaves the
  // samples before it untouched.
  for (std::int64_t n = std::max(first, filteredUpTo_); n < end; ++n) {
    out[n - first] += static_cast<float>(filter_.process(input(n)) * noiseGain_);
    filteredUpTo_ = n + 1;
  }
}

}  // namespace sproutle::sound
