// The music scheduler on its own: which notes it places, when, and how it recovers from late ticks.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "sound/music.h"

namespace sproutle::sound {
namespace {

// Feeds a MusicScheduler made-up clock times and checks the notes it hands to the callback.
// tickEvery60ms plays the part of a regular timer and collects the notes; arpeggio and bass then
// split them by wave. The expected times come from kStep, half a beat at 76 beats a minute or
// about 0.395 s, counted from 0.1 s after start. The scheduler keeps its place between ticks, so
// the tests pass times in rising order.
constexpr double kStep = 60.0 / 76 / 2;

std::vector<MusicNote> tickEvery60ms(MusicScheduler& scheduler, double from, double until) {
  std::vector<MusicNote> placed;
  for (double now = from; now <= until; now += 0.06)
    scheduler.tick(now, [&](const MusicNote& note) { placed.push_back(note); });
  return placed;
}

std::vector<MusicNote> arpeggio(const std::vector<MusicNote>& notes) {
  std::vector<MusicNote> out;
  for (const MusicNote& n : notes) if (n.wave == Wave::sine) out.push_back(n);
  return out;
}

std::vector<MusicNote> bass(const std::vector<MusicNote>& notes) {
  std::vector<MusicNote> out;
  for (const MusicNote& n : notes) if (n.wave == Wave::triangle) out.push_back(n);
  return out;
}

TEST(Music, MidiNotesMapToEqualTemperament) {
  EXPECT_DOUBLE_EQ(midiFrequency(69), 440);
  EXPECT_NEAR(midiFrequency(60), 261.63, 0.01);
  EXPECT_NEAR(midiFrequency(36), 65.41, 0.01);
  EXPECT_NEAR(midiFrequency(29), 43.65, 0.01);
}

TEST(Music, FourChordsOfEighthsWithBassOnEvenStepsAndTheArpeggioPattern) {
  MusicScheduler scheduler;
  scheduler.start(0);
  // 40 steps cover the 32-step round of four chords and the first chord again, which shows the
  // wrap.
  const auto placed = tickEvery60ms(scheduler, 0.06, 0.1 + 40 * kStep);
  const auto arp = arpeggio(placed), low = bass(placed);
  ASSERT_GE(arp.size(), 40u);

  const std::array<std::array<int, 3>, 4> chords{{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
  const std::array<double, 4> bassHz{65.41, 55.0, 43.65, 49.0};
  const std::array<int, 8> pattern{0, 1, 2, 1, 2, 1, 0, 2};
  for (int step = 0; step < 40; ++step) {
    const int chord = (step / 8) % 4;
    const double time = 0.1 + step * kStep;
    EXPECT_NEAR(arp[step].time, time, 1e-9) << step;
    // Chord notes sound an octave up, hence the 12. Step 9 is chord 1, pattern entry 1: 60 + 12 =
    // 72, or 523.25 Hz.
    EXPECT_NEAR(arp[step].frequency, midiFrequency(chords[chord][pattern[step % 8]] + 12), 1e-9) << step;
    EXPECT_NEAR(arp[step].duration, 1.6 * kStep, 1e-12);
    EXPECT_EQ(arp[step].peak, 0.16);
    if (step % 2 == 0) {
      // Bass notes come on even steps only, so step 6 has the fourth bass note, low[3].
      const MusicNote& b = low[step / 2];
      EXPECT_NEAR(b.time, time, 1e-9) << step;
      EXPECT_NEAR(b.frequency, bassHz[chord], 0.01) << step;
      EXPECT_NEAR(b.duration, 1.8 * kStep, 1e-12);
      EXPECT_EQ(b.peak, 0.5);
    }
  }
  EXPECT_EQ(low.size(), (arp.size() + 1) / 2);
  // The first chord's arpeggio: C5 E5 G5 E5 G5 E5 C5 G5.
  const double first[] = {523.25, 659.26, 783.99, 659.26, 783.99, 659.26, 523.25, 783.99};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(arp[i].frequency, first[i], 0.01) << i;
}

TEST(Music, PlacesOnlyStepsThatStartWithinTheQuarterSecondLookAhead) {
  MusicScheduler scheduler;
  scheduler.start(1.0);  // first step at 1.1
  struct Tick {
    double now;
    int stepsPlacedSoFar;
  };
  // A tick at 0.84 sees up to 1.09, short of the step at 1.1; one at 0.86 sees 1.11 and places it.
  // The last two ticks straddle the same limit for the second step.
  const Tick ticks[] = {{0.84, 0}, {0.86, 1}, {1.2, 1}, {1.1 + kStep - 0.2501, 1}, {1.1 + kStep - 0.249, 2}};
  for (const Tick& t : ticks) {
    scheduler.tick(t.now, [](const MusicNote&) {});
    EXPECT_EQ(scheduler.step(), t.stepsPlacedSoFar) << t.now;
  }
}

TEST(Music, LateTickPlacesEveryStepThatCameDueWithoutSkipping) {
  MusicScheduler scheduler;
  scheduler.start(0);
  std::vector<MusicNote> placed = tickEvery60ms(scheduler, 0.06, 0.5);
  const std::size_t before = arpeggio(placed).size();
  scheduler.tick(5.0, [&](const MusicNote& note) { placed.push_back(note); });  // 4.5 s late
  const auto arp = arpeggio(placed);
  // 5.15 / kStep is about 13.05, so steps 0 to 13 are due, 14 in all.
  const int due = static_cast<int>((5.25 - 0.1) / kStep) + 1;  // steps starting before 5.25
  ASSERT_EQ(static_cast<int>(arp.size()), due);
  EXPECT_GT(arp.size(), before + 10);
  // Steps placed late keep their original times, even those already in the past.
  for (int step = 0; step < due; ++step) EXPECT_NEAR(arp[step].time, 0.1 + step * kStep, 1e-9) << step;
  EXPECT_EQ(bass(placed).size(), arp.size() / 2 + arp.size() % 2);
  // Back on time, the next tick carries on from where the late one stopped.
  std::vector<MusicNote> next = tickEvery60ms(scheduler, 5.06, 5.5);
  ASSERT_FALSE(arpeggio(next).empty());
  EXPECT_NEAR(arpeggio(next).front().time, 0.1 + due * kStep, 1e-9);
}

TEST(Music, EachStartBeginsAgainAtTheFirstStepOfCMajor) {
  MusicScheduler scheduler;
  scheduler.start(0);
  tickEvery60ms(scheduler, 0.06, 9.0);  // well into F major
  ASSERT_GT(scheduler.step(), 16);
  // Restarting in mid-song must reset both the step and the time of the next note, 0.1 s after the
  // new start.
  scheduler.start(20.0);
  EXPECT_EQ(scheduler.step(), 0);
  EXPECT_DOUBLE_EQ(scheduler.nextNote(), 20.1);
  // Only one tick fits, at 20.06. It sees up to 20.31, so it places just the first step: one bass
  // and one arpeggio note.
  const auto placed = tickEvery60ms(scheduler, 20.06, 20.1);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_NEAR(bass(placed).front().frequency, 65.41, 0.01);
  EXPECT_NEAR(arpeggio(placed).front().frequency, 523.25, 0.01);
}

}  // namespace
}  // namespace sproutle::sound
