/*
 * Wraps a platform in the callbacks the engine uses; they hold it by reference, so the platform
 * must outlive every copy of the SoundHost.
 */
#include "sound/sound_host.h"

namespace sproutle::sound {

SoundHost SoundHost::of(host::Platform& platform) {
  return SoundHost{
      .output = platform.audio(),
      .setInterval = [&platform](double ms, std::function<void()> fn) { return platform.setInterval(ms, std::move(fn)); },
      .clearTimer = [&platform](host::TimerId id) { platform.clearTimer(id); },
      .monotonicMs = [&platform] { return platform.monotonicMs(); },
      .random = [&platform] { return platform.random(); },
  };
}

}  // namespace sproutle::sound
