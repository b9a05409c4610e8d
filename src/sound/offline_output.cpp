/*
 * Drives a source by hand, appending each rendered block to the recording.
 */
#include "sound/offline_output.h"

#include <algorithm>

namespace sproutle::sound {

bool OfflineOutput::open(host::AudioSource& source) {
  ++openCalls_;
  if (!available_) return false;
  source_ = &source;
  return true;
}

void OfflineOutput::pull(std::size_t frames, std::size_t block) {
  if (!source_ || block == 0) return;
  while (frames > 0) {
    const std::size_t count = std::min(block, frames);
    const std::size_t at = recorded_.size();
    recorded_.resize(at + count);
    // The clock is read before it advances: at 48 kHz the second block of 512 starts at 512 /
    // 48000 s.
    source_->render(recorded_.data() + at, count, currentTime());
    framesPulled_ += count;
    frames -= count;
  }
}

}  // namespace sproutle::sound
