#pragma once
// The default audio device through SDL: mono float samples at 48000 Hz, pulled by SDL's audio
// thread. The clock is the number of frames handed to the device, in seconds.
#include <SDL_audio.h>

#include <atomic>
#include <cstdint>

#include "host/audio.h"

namespace sproutle::host {

class SdlAudioOutput : public AudioOutput {
 public:
  static constexpr int kSampleRate = 48000;

  ~SdlAudioOutput() override { close(); }
  bool open(AudioSource& source) override;
  bool isOpen() const override { return device_ != 0; }
  int sampleRate() const override { return kSampleRate; }
  double currentTime() const override { return static_cast<double>(framesHanded_.load()) / kSampleRate; }
  void close() override;

 private:
  static void pull(void* self, Uint8* stream, int bytes);

  AudioSource* source_ = nullptr;
  SDL_AudioDeviceID device_ = 0;
  bool subsystemStarted_ = false;
  std::atomic<std::uint64_t> framesHanded_{0};
};

}  // namespace sproutle::host
