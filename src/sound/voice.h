#pragma once
// One sounding voice: an oscillator or a noise buffer with its own gain, rendered sample by sample
// on the audio clock. Everything is computed from the voice's start time, so a block boundary or
// a voice that arrives a little late never shifts its pitch or envelope.
#include <cstddef>
#include <cstdint>

#include "sound/band_pass.h"
#include "sound/wave.h"
#include "sound/wave_tables.h"

namespace sproutle::sound {

// The envelope starts and ends at this gain (an exponential ramp cannot reach zero).
inline constexpr double kEnvelopeFloor = 0.0001;
// A tone rises to its peak in this time.
inline constexpr double kAttackSeconds = 0.01;
// A tone's oscillator keeps running this long after its envelope has fallen.
inline constexpr double kToneTailSeconds = 0.02;
// Noise always goes through a band-pass of this Q.
inline constexpr double kNoiseQ = 0.8;
// The band-pass rings on briefly after the noise buffer ends.
inline constexpr double kNoiseRingSeconds = 0.02;

struct ToneVoice {
  double start = 0;         // audio-clock seconds
  double duration = 0;      // seconds until the envelope is back at the floor
  double frequency = 0;     // Hz at the start
  double endFrequency = 0;  // Hz reached at start + duration by an exponential glide; 0 for none
  double peak = 0;          // gain reached at start + 0.01 s
  Wave wave = Wave::sine;
  Bus bus = Bus::sfx;
};

struct NoiseVoice {
  double start = 0;  // audio-clock seconds
  int length = 0;    // samples in the buffer
  double gain = 0;   // held for the whole voice
  double centreFrequency = 0;
};

class Voice {
 public:
  // The audio-clock sample index of the first sample at or after `seconds`.
  static std::int64_t firstSampleAt(double seconds, int sampleRate);

  void startTone(const ToneVoice& tone, int sampleRate);
  // `samples` stays valid until the voice ends; `buffer` is its number in the noise bank.
  void startNoise(const NoiseVoice& noise, const float* samples, int buffer, int sampleRate);

  Bus bus() const { return bus_; }
  int noiseBuffer() const { return noiseBuffer_; }  // -1 for a tone

  // Adds this voice's share of samples [first, first + count) of the audio clock into `out`.
  // Answers false once the voice has ended.
  bool render(float* out, std::int64_t first, std::size_t count, const WaveTables& tables);

 private:
  void renderTone(float* out, std::int64_t first, std::int64_t end, const WaveTables& tables);
  void renderNoise(float* out, std::int64_t first, std::int64_t end);

  int gainSegment(std::int64_t sample) const;
  double gainAt(int segment, double sinceStart) const;
  double gainRate(int segment) const;  // natural-log change per second
  bool gliding(std::int64_t sample) const;
  double frequencyAt(std::int64_t sample, double sinceStart) const;
  double phaseAt(double sinceStart) const;  // cycles since the start

  Bus bus_ = Bus::sfx;
  int sampleRate_ = 48000;
  double start_ = 0;
  std::int64_t startSample_ = 0, stopSample_ = 0;

  // Tone.
  ToneVoice tone_;
  std::int64_t attackEndSample_ = 0, fallEndSample_ = 0, glideEndSample_ = 0;
  double phase_ = 0;
  bool begun_ = false;

  // Noise.
  const float* noise_ = nullptr;
  int noiseLength_ = 0;
  int noiseBuffer_ = -1;
  double noiseGain_ = 0;
  BandPass filter_;
  std::int64_t filteredUpTo_ = 0;
};

}  // namespace sproutle::sound
