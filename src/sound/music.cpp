/*
 * Turns a running step count into notes. start sets the time of the first step, and each tick
 * places the steps that fall within the look-ahead.
 */
#include "sound/music.h"

#include <array>
#include <cmath>

namespace sproutle::sound {
namespace {

constexpr int kStepsPerChord = 8;
constexpr std::array<std::array<int, 3>, 4> kChords{{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
constexpr std::array<int, kStepsPerChord> kArpeggio{0, 1, 2, 1, 2, 1, 0, 2};

}  // namespace

double midiFrequency(int note) { return 440 * std::pow(2.0, (note - 69) / 12.0); }

void notesOfStep(int step, double time, const std::function<void(const MusicNote&)>& place) {
  // Step 13 takes chord 1 and position 5: kArpeggio[5] = 1 picks note 60, raised to 72, with no
  // bass on an odd step.
  const auto& chord = kChords[(step / kStepsPerChord) % kChords.size()];
  const int i = step % kStepsPerChord;
  if (i % 2 == 0) place({time, midiFrequency(chord[0] - 24), 1.8 * kStepSeconds, Wave::triangle, 0.5});
  place({time, midiFrequency(chord[kArpeggio[i]] + 12), 1.6 * kStepSeconds, Wave::sine, 0.16});
}

void MusicScheduler::start(double now) {
  nextNote_ = now + kFirstStepDelaySeconds;
  step_ = 0;
}

void MusicScheduler::tick(double now, const std::function<void(const MusicNote&)>& place) {
  while (nextNote_ < now + kLookAheadSeconds) {
    notesOfStep(step_, nextNote_, place);
    // Counts from the previous step, not from now, so a late timer does not disturb the beat.
    nextNote_ += kStepSeconds;
    ++step_;
  }
}

}  // namespace sproutle::sound
