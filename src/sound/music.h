#pragma once
// The background tune: eighth notes at 76 beats per minute over four chords (C major, A minor,
// F major, G major), a bass note on every other step and an arpeggio an octave above the chord.
// Steps are placed a quarter second ahead on the audio clock by a timer every 60 ms.
#include <functional>

#include "sound/wave.h"

namespace sproutle::sound {

inline constexpr double kStepSeconds = 60.0 / 76 / 2;
inline constexpr double kLookAheadSeconds = 0.25;
inline constexpr double kSchedulerIntervalMs = 60;
inline constexpr double kFirstStepDelaySeconds = 0.1;

double midiFrequency(int note);

struct MusicNote {
  double time;  // audio-clock seconds
  double frequency;
  double duration;
  Wave wave;
  double peak;
};

// The bass (on even steps) and the arpeggio note of `step`, starting at `time`.
void notesOfStep(int step, double time, const std::function<void(const MusicNote&)>& place);

class MusicScheduler {
 public:
  // The progression starts again at its first step, `kFirstStepDelaySeconds` after `now`.
  void start(double now);
  // Places every step that starts before now + the look-ahead, in order; a late call therefore
  // places all the steps that came due since the last one, skipping none.
  void tick(double now, const std::function<void(const MusicNote&)>& place);

  int step() const { return step_; }
  double nextNote() const { return nextNote_; }

 private:
  double nextNote_ = 0;
  int step_ = 0;
};

}  // namespace sproutle::sound
