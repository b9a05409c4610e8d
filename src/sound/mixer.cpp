/*
 * Carries voices from the interface thread to the audio thread and sums them into the output.
 * addTone and addNoise check their values and push onto the queue; render drains the queue first
 * and then mixes in chunks. A nonzero sample rate is the sign, on both threads, that the wave
 * tables exist.
 */
#include "sound/mixer.h"

#include <algorithm>
#include <cmath>

namespace sproutle::sound {
namespace {

bool positive(double value) { return std::isfinite(value) && value > 0; }

}  // namespace

void Mixer::prepare(int sampleRate) {
  if (this->sampleRate() != 0 || sampleRate <= 0) return;
  // The tables must be built before the rate is stored: render takes a nonzero rate as leave to
  // dereference tables_.
  tables_ = std::make_unique<WaveTables>(sampleRate);
  sampleRate_.store(sampleRate, std::memory_order_release);
}

bool Mixer::addTone(const ToneVoice& tone) {
  if (sampleRate() == 0 || !std::isfinite(tone.start)) return false;
  if (!positive(tone.frequency) || !positive(tone.duration) || !positive(tone.peak)) return false;
  if (tone.endFrequency != 0 && !positive(tone.endFrequency)) return false;
  return queue_.push(NewVoice{.isNoise = false, .tone = tone, .noise = {}, .buffer = -1});
}

bool Mixer::addNoise(double start, double duration, double gain, double centreFrequency,
                     const std::function<double()>& random) {
  const int rate = sampleRate();
  if (rate == 0 || !std::isfinite(start) || !positive(duration) || !positive(gain) || !positive(centreFrequency))
    return false;
  const int length = static_cast<int>(std::floor(rate * duration));
  // A duration shorter than one sample gives length 0, which claim refuses.
  const int buffer = noiseBank_.claim(length, random);
  if (buffer < 0) return false;
  const NoiseVoice noise{.start = start, .length = length, .gain = gain, .centreFrequency = centreFrequency};
  if (queue_.push(NewVoice{.isNoise = true, .tone = {}, .noise = noise, .buffer = buffer})) return true;
  // The audio thread never saw this buffer, so it has to be handed back here or it would stay
  // busy.
  noiseBank_.release(buffer);
  return false;
}

void Mixer::takeNewVoices() {
  const int rate = sampleRate();
  NewVoice added;
  while (queue_.pop(added)) {
    if (playing_ == kMaxVoices) {  // a full pool drops the newcomer
      if (added.isNoise) noiseBank_.release(added.buffer);
      continue;
    }
    Voice& voice = voices_[playing_++];
    if (added.isNoise) voice.startNoise(added.noise, noiseBank_.samples(added.buffer), added.buffer, rate);
    else voice.startTone(added.tone, rate);
  }
}

void Mixer::endVoice(int index) {
  if (voices_[index].noiseBuffer() >= 0) noiseBank_.release(voices_[index].noiseBuffer());
  // The last voice fills the gap, keeping voices_[0, playing_) dense. The noise buffer is released
  // first because this overwrites its number.
  voices_[index] = voices_[--playing_];
}

void Mixer::render(float* out, std::size_t frames, double startSeconds) {
  const int rate = sampleRate();
  if (rate == 0) {
    std::fill(out, out + frames, 0.0f);
    return;
  }
  takeNewVoices();
  // Rounds to the nearest sample, since a product such as 511.9999 would be cut to 511 and shift
  // the block.
  const auto firstSample = static_cast<std::int64_t>(std::llround(startSeconds * rate));
  for (std::size_t done = 0; done < frames; done += kChunk) {
    const std::size_t count = std::min(kChunk, frames - done);
    std::fill_n(sfx_.begin(), count, 0.0f);
    std::fill_n(mus_.begin(), count, 0.0f);
    const std::int64_t chunkStart = firstSample + static_cast<std::int64_t>(done);
    for (int v = 0; v < playing_;) {
      float* bus = voices_[v].bus() == Bus::sfx ? sfx_.data() : mus_.data();
      // v stays put after endVoice, because another voice may have moved into that slot. The
      // ending voice has already added its last samples.
      if (voices_[v].render(bus, chunkStart, count, *tables_)) ++v;
      else endVoice(v);
    }
    for (std::size_t i = 0; i < count; ++i) {
      const double mixed = BusGains::master * (BusGains::sfx * sfx_[i] + BusGains::mus * mus_[i]);
      out[done + i] = static_cast<float>(std::clamp(mixed, -1.0, 1.0));
    }
  }
  activeVoices_.store(playing_, std::memory_order_relaxed);
}

}  // namespace sproutle::sound
