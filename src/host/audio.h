#pragma once
// Audio output with its own clock. The platform calls the source on its audio thread; the clock is
// the number of frames handed to the device so far, in seconds, readable from any thread.
#include <cstddef>

namespace sproutle::host {

class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // Fills `frames` mono samples in [-1, 1] that start at audio time `startSeconds`.
  // Runs on the audio thread: must not allocate or block.
  virtual void render(float* out, std::size_t frames, double startSeconds) = 0;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Opens the default device and starts pulling from `source`; false when there is no output.
  virtual bool open(AudioSource& source) = 0;
  virtual bool isOpen() const = 0;
  virtual int sampleRate() const = 0;
  // Seconds of audio handed to the device since it opened (0 before).
  virtual double currentTime() const = 0;
  virtual void close() = 0;
};

}  // namespace sproutle::host
