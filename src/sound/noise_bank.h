#pragma once
// Sample buffers for noise voices. The interface thread claims a free buffer and fills it; the
// audio thread plays it and hands it back when the voice ends. Claiming and returning are single
// atomic flags, so neither thread waits and the audio thread never allocates or frees.
#include <array>
#include <atomic>
#include <functional>
#include <span>
#include <vector>

namespace sproutle::sound {

// White noise fading linearly to silence: sample i = (uniform in [-1, 1)) * (1 - i / n).
// `random` answers uniform numbers in [0, 1).
void fillFadingNoise(std::span<float> out, const std::function<double()>& random);

class NoiseBank {
 public:
  static constexpr int kBuffers = 16;

  // Interface thread: claims a free buffer and fills it with `length` samples of fading noise.
  // Answers the buffer's number, or -1 when every buffer is still playing.
  int claim(int length, const std::function<double()>& random);
  // Either thread, once per claim: the buffer may be filled again.
  void release(int buffer);
  // Audio thread, between a claim and its release.
  const float* samples(int buffer) const { return buffers_[buffer].samples.data(); }

 private:
  struct Buffer {
    std::vector<float> samples;  // resized only by the interface thread, only while not busy
    std::atomic<bool> busy{false};
  };
  std::array<Buffer, kBuffers> buffers_;
};

}  // namespace sproutle::sound
