/*
 * Translates effects, single sounds and the tune into timed voices for the mixer. The first unlock
 * opens the output, and until then requests to play are dropped. Effects are placed at the current
 * audio time, while a repeating timer places music notes slightly ahead of it.
 */
#include "sound/sound_engine.h"

#include <utility>

#include "sound/effects.h"

namespace sproutle::sound {

SoundEngine::SoundEngine(SoundHost host) : host_(std::move(host)), mixer_(std::make_unique<Mixer>()) {}

SoundEngine::~SoundEngine() {
  // The timer's callback captures this, so it must be cleared before the engine goes away.
  stopMusic();
  // The device pulls from the mixer until it is closed.
  if (ctx_) ctx_->close();
}

void SoundEngine::unlock() {
  if (silentForGood_) return;
  if (!ctx_) {
    if (!host_.output || !host_.output->open(*mixer_)) {
      // A failed opening is final: later gestures return at once without trying again.
      silentForGood_ = true;
      return;
    }
    ctx_ = host_.output;
    // The rate is read only after a successful open; a pull that comes earlier gets silence from
    // the unprepared mixer.
    mixer_->prepare(ctx_->sampleRate());
  }
  if (!started_) {
    started_ = true;
    startMusic();
  }
}

void SoundEngine::setSound(bool on) { sound_ = on; }

void SoundEngine::setMusic(bool on) {
  // Turning music on only sets the flag; the tune begins with startMusic.
  music_ = on;
  if (!on) stopMusic();
}

void SoundEngine::play(Sfx sfx) {
  if (!sound_ || !ctx_) return;
  // Harvests less than 50 ms apart are merged into one sound. The check follows the one above, so
  // a muted call does not use up the interval.
  if (sfx == Sfx::harvest && !throttle(Sfx::harvest, 50)) return;
  const Effect effect = effectOf(sfx, host_.random);
  // One clock reading serves all voices, keeping their delays aligned.
  const double start = now();
  for (const EffectTone& t : effect.tones)
    placeTone(start + t.delay, t.frequency, t.duration, t.wave, t.peak, t.endFrequency, Bus::sfx);
  if (effect.noise) mixer_->addNoise(start, effect.noise->duration, effect.noise->gain,
                                     effect.noise->centreFrequency, host_.random);
}

bool SoundEngine::throttle(Sfx sfx, double ms) {
  const double t = host_.monotonicMs();
  std::optional<double>& last = last_.at(static_cast<std::size_t>(sfx));
  // A refusal leaves the remembered time alone: with 50 ms, calls at 0, 30 and 60 answer yes, no,
  // yes.
  if (last && t - *last < ms) return false;
  last = t;
  return true;
}

void SoundEngine::tone(double frequency, double duration, Wave wave, double peak,
                       std::optional<double> endFrequency, double delay, Bus destination) {
  if (!ctx_) return;
  placeTone(now() + delay, frequency, duration, wave, peak, endFrequency.value_or(0), destination);
}

void SoundEngine::noise(double duration, double gain, double centreFrequency) {
  if (!ctx_) return;
  mixer_->addNoise(now(), duration, gain, centreFrequency, host_.random);
}

void SoundEngine::placeTone(double start, double frequency, double duration, Wave wave, double peak,
                            double endFrequency, Bus destination) {
  // A note that a late timer placed after it had already finished would only take a voice slot
  // from the notes still to come.
  if (start + duration + kToneTailSeconds <= now()) return;
  mixer_->addTone({.start = start, .duration = duration, .frequency = frequency, .endFrequency = endFrequency,
                   .peak = peak, .wave = wave, .bus = destination});
}

void SoundEngine::startMusic() {
  if (!ctx_ || !music_ || musicTimer_) return;
  scheduler_.start(now());
  musicTimer_ = host_.setInterval(kSchedulerIntervalMs, [this] { scheduleMusic(); });
}

// Ends only the timer. Notes already handed to the mixer, up to the look-ahead away, still sound.
void SoundEngine::stopMusic() {
  if (!musicTimer_) return;
  host_.clearTimer(*musicTimer_);
  musicTimer_.reset();
}

void SoundEngine::scheduleMusic() {
  scheduler_.tick(now(), [this](const MusicNote& note) {
    placeTone(note.time, note.frequency, note.duration, note.wave, note.peak, 0, Bus::mus);
  });
}

}  // namespace sproutle::sound
