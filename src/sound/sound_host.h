#pragma once
// What the sound engine needs from the host: the audio output, a repeating timer on the interface
// thread, a monotonic clock in ms and uniform random numbers in [0, 1).
#include <functional>

#include "host/audio.h"
#include "host/platform.h"

namespace sproutle::sound {

struct SoundHost {
  host::AudioOutput* output = nullptr;  // none: the engine stays silent
  std::function<host::TimerId(double ms, std::function<void()> fn)> setInterval;
  std::function<void(host::TimerId)> clearTimer;
  std::function<double()> monotonicMs;
  std::function<double()> random;

  static SoundHost of(host::Platform& platform);
};

}  // namespace sproutle::sound
