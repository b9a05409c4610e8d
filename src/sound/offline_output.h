#pragma once
// An audio output without a device, for tests, tools and benchmarks. Its clock moves only when
// `pull` asks the source for samples, block by block, exactly as a device callback would.
#include <cstddef>
#include <vector>

#include "host/audio.h"

namespace sproutle::sound {

class OfflineOutput final : public host::AudioOutput {
 public:
  explicit OfflineOutput(int sampleRate = 48000, bool available = true)
      : sampleRate_(sampleRate), available_(available) {}

  bool open(host::AudioSource& source) override;
  bool isOpen() const override { return source_ != nullptr; }
  int sampleRate() const override { return sampleRate_; }
  double currentTime() const override { return double(framesPulled_) / sampleRate_; }
  void close() override { source_ = nullptr; }

  // Renders `frames` samples in blocks of `block`, keeps them and advances the clock.
  void pull(std::size_t frames, std::size_t block = 512);

  // Every sample pulled since the output opened: sample i sounds at i / sampleRate().
  const std::vector<float>& recorded() const { return recorded_; }
  // Forgets the kept samples (the clock keeps its place); recorded() then starts at the clock.
  void forgetRecording() { recorded_.clear(); }
  int openCalls() const { return openCalls_; }

 private:
  int sampleRate_;
  bool available_;
  host::AudioSource* source_ = nullptr;
  std::size_t framesPulled_ = 0;
  std::vector<float> recorded_;
  int openCalls_ = 0;
};

}  // namespace sproutle::sound
