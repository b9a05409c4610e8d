#pragma once
// The one sound engine of the program: garden effects and the background tune, synthesized on
// the mixer. Silent until the player's first gesture opens the output. Every call belongs to the
// interface thread and returns at once; nothing here waits for the audio thread.
#include <array>
#include <memory>
#include <optional>

#include "host/platform.h"
#include "sound/effects.h"
#include "sound/mixer.h"
#include "sound/music.h"
#include "sound/sound_host.h"
#include "sound/wave.h"

namespace sproutle::sound {

class SoundEngine {
 public:
  explicit SoundEngine(SoundHost host);
  explicit SoundEngine(host::Platform& platform) : SoundEngine(SoundHost::of(platform)) {}
  ~SoundEngine();
  SoundEngine(const SoundEngine&) = delete;
  SoundEngine& operator=(const SoundEngine&) = delete;

  // Called for every gesture: opens the output the first time (a host without one leaves the
  // engine silent for good) and starts the music once.
  void unlock();
  void setSound(bool on);
  void setMusic(bool on);  // off also stops the music
  // Plays one garden effect when effects are on and the output is open; otherwise drops it.
  void play(Sfx sfx);
  // Yes when `ms` have passed since the last yes for `sfx` (or there was none), remembering now.
  bool throttle(Sfx sfx, double ms);

  void tone(double frequency, double duration, Wave wave, double peak,
            std::optional<double> endFrequency = std::nullopt, double delay = 0, Bus destination = Bus::sfx);
  void noise(double duration, double gain, double centreFrequency);

  void startMusic();
  void stopMusic();

  bool isOpen() const { return ctx_ != nullptr; }
  bool soundOn() const { return sound_; }
  bool musicOn() const { return music_; }
  bool musicPlaying() const { return musicTimer_.has_value(); }
  // Voices sounding as of the output's last render.
  int voicesPlaying() const { return mixer_->activeVoices(); }

 private:
  void scheduleMusic();
  void placeTone(double start, double frequency, double duration, Wave wave, double peak,
                 double endFrequency, Bus destination);
  double now() const { return ctx_->currentTime(); }

  SoundHost host_;
  host::AudioOutput* ctx_ = nullptr;  // the output, once open
  bool silentForGood_ = false;
  std::unique_ptr<Mixer> mixer_;
  bool sound_ = true;
  bool music_ = true;
  std::array<std::optional<double>, allSfx.size()> last_;  // by effect: the last yes of throttle
  std::optional<host::TimerId> musicTimer_;
  MusicScheduler scheduler_;
  bool started_ = false;
};

}  // namespace sproutle::sound
