/*
 * Plays one AudioSource through an SDL device that calls pull on its own thread whenever it needs
 * samples. The count of frames handed over serves as the source's clock and starts from zero at
 * each successful open.
 */
#include "host/sdl_audio.h"

#include <SDL.h>

namespace sproutle::host {

bool SdlAudioOutput::open(AudioSource& source) {
  if (device_ != 0) return true;
  if (!subsystemStarted_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystemStarted_ = true;
  }
  // Source and counter must be set before the device starts, because pull uses both.
  source_ = &source;
  framesHanded_ = 0;
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  wanted.callback = &SdlAudioOutput::pull;
  wanted.userdata = this;
  // No changes allowed: SDL converts to whatever the device plays.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) return false;
  // SDL opens devices paused; this starts the callbacks.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOutput::close() {
  // Closing the device first ends the callbacks before the subsystem goes.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystemStarted_ = false;
}

void SdlAudioOutput::pull(void* self, Uint8* stream, int bytes) {
  auto* output = static_cast<SdlAudioOutput*>(self);
  auto* samples = reinterpret_cast<float*>(stream);
  // With one channel a frame is one float: 4096 bytes are 1024 frames.
  std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(float);
  std::uint64_t start = output->framesHanded_.load();
  // The source gets the block's start time in seconds, counted in frames handed over.
  output->source_->render(samples, frames, static_cast<double>(start) / kSampleRate);
  output->framesHanded_.store(start + frames);
}

}  // namespace sproutle::host
