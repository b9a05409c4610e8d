#pragma once
// The audio graph: a fixed pool of voices summed into the `sfx` and `mus` buses, both into
// `master`. The interface thread adds voices ahead of time through a lock-free queue; the audio
// thread (or a test, rendering offline) pulls samples. Rendering never allocates, locks or waits.
#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

#include "host/audio.h"
#include "sound/noise_bank.h"
#include "sound/spsc_queue.h"
#include "sound/voice.h"
#include "sound/wave_tables.h"

namespace sproutle::sound {

class Mixer final : public host::AudioSource {
 public:
  static constexpr int kMaxVoices = 96;

  // Interface thread, once, when the output's rate is known; until then the mixer renders silence.
  void prepare(int sampleRate);
  int sampleRate() const { return sampleRate_.load(std::memory_order_acquire); }

  // Interface thread. Each answers false when the voice was dropped: the mixer is not prepared,
  // the values make no sound (a frequency, duration or peak that is not positive), or every
  // slot is taken.
  bool addTone(const ToneVoice& tone);
  // White noise fading linearly to silence over `duration`, through the band-pass, at `gain`.
  bool addNoise(double start, double duration, double gain, double centreFrequency,
                const std::function<double()>& random);

  void render(float* out, std::size_t frames, double startSeconds) override;

  // Voices still sounding after the last render.
  int activeVoices() const { return activeVoices_.load(std::memory_order_relaxed); }

 private:
  static constexpr std::size_t kChunk = 256;
  static constexpr std::size_t kQueueCapacity = 1024;

  struct NewVoice {
    bool isNoise = false;
    ToneVoice tone;
    NoiseVoice noise;
    int buffer = -1;
  };

  void takeNewVoices();
  void endVoice(int index);

  std::atomic<int> sampleRate_{0};
  std::unique_ptr<WaveTables> tables_;
  NoiseBank noiseBank_;
  SpscQueue<NewVoice, kQueueCapacity> queue_;

  // Audio thread only.
  std::array<Voice, kMaxVoices> voices_;
  int playing_ = 0;  // voices_[0, playing_) are sounding
  std::array<float, kChunk> sfx_{}, mus_{};
  std::atomic<int> activeVoices_{0};
};

}  // namespace sproutle::sound
