/*
 * Claims the first buffer that is not busy, fills it, then marks it; release only clears the mark.
 */
#include "sound/noise_bank.h"

namespace sproutle::sound {

void fillFadingNoise(std::span<float> out, const std::function<double()>& random) {
  const double n = static_cast<double>(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double white = random() * 2 - 1;
    out[i] = static_cast<float>(white * (1 - double(i) / n));
  }
}

int NoiseBank::claim(int length, const std::function<double()>& random) {
  if (length <= 0) return -1;
  for (int b = 0; b < kBuffers; ++b) {
    Buffer& buffer = buffers_[b];
    // Pairs with the store in release, so the audio thread's reads are over before the samples are
    // overwritten.
    if (buffer.busy.load(std::memory_order_acquire)) continue;
    // Buffers only grow; a shorter burst uses just the front of a longer one.
    if (buffer.samples.size() < static_cast<std::size_t>(length)) buffer.samples.resize(length);
    fillFadingNoise(std::span<float>(buffer.samples.data(), length), random);
    buffer.busy.store(true, std::memory_order_relaxed);  // published to the audio thread by the voice queue
    return b;
  }
  return -1;
}

void NoiseBank::release(int buffer) { buffers_[buffer].busy.store(false, std::memory_order_release); }

}  // namespace sproutle::sound
