// The sound engine on an offline output whose clock moves with the test's timers.
#include <gtest/gtest.h>
#include "test_paths.h"

#include <deque>
#include <random>

#include "sound/effects.h"
#include "sound/fake_timers.h"
#include "sound/offline_output.h"
#include "sound/signal.h"
#include "sound/sound_engine.h"
#include "sound/wav_file.h"

namespace sproutle::sound {
namespace {

using testing::Samples;
constexpr int kRate = 48000;
// Seconds from one music step to the next, about 0.395. Step n sounds at 0.1 + n × kStep after the
// music starts, and the timing checks below rest on that sum.
constexpr double kStep = 60.0 / 76 / 2;

// Ties a sound engine to timers, an audio clock and random numbers that the test controls. The
// engine is declared last, so the members its callbacks use exist before it and are destroyed
// after it.
class EngineTest : public ::testing::Test {
 protected:
  // The callbacks capture the fixture, so extra engines made in a test share its timers and random
  // numbers and must not outlive it.
  SoundHost hostWith(host::AudioOutput* out) {
    return SoundHost{
        .output = out,
        .setInterval = [this](double ms, std::function<void()> fn) { return timers.setInterval(ms, std::move(fn)); },
        .clearTimer = [this](host::TimerId id) { timers.clear(id); },
        .monotonicMs = [this] { return timers.nowMs; },
        .random = [this] { return nextRandom(); },
    };
  }
  // Scripted values are used up first, in order. After that a generator with a fixed seed takes
  // over, so unscripted runs repeat exactly.
  double nextRandom() {
    if (scripted.empty()) return std::uniform_real_distribution<double>(0, 1)(generator);
    const double value = scripted.front();
    scripted.pop_front();
    return value;
  }
  // Audio and timers move together, 10 ms at a time, as on the real host.
  const Samples& run(double seconds) {
    // Rounding matters because dividing by 0.01 can land just below a whole number, and a plain
    // cast would then lose a 10 ms pass.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.01)); ++i) {
      // The audio is pulled before the timers fire, so a timer callback finds the audio clock
      // already 10 ms further on. The recording covers everything since the start, which is why
      // tests measure at absolute times.
      output.pull(kRate / 100, kRate / 100);
      timers.advanceTo(timers.nowMs + 10);
    }
    return output.recorded();
  }
  double now() const { return output.currentTime(); }
  // Exact zero is asked for: even a faint tail counts as sound.
  bool silent(double from, double to) const { return testing::peakAbs(output.recorded(), from, to) == 0.0; }

  testing::FakeTimers timers;
  OfflineOutput output{kRate};
  std::deque<double> scripted;
  std::mt19937 generator{11};
  SoundEngine engine{hostWith(&output)};
};

TEST_F(EngineTest, EffectsBeforeTheFirstGestureOrWithSoundOffAreDroppedNotQueued) {
  // With music off, whatever is heard can only be an effect.
  engine.setMusic(false);
  engine.play(Sfx::coin);
  engine.tone(440, 0.2, Wave::sine, 0.1);
  engine.noise(0.2, 0.1, 600);
  engine.unlock();
  run(0.5);
  EXPECT_TRUE(silent(0, 0.5));

  engine.setSound(false);
  engine.play(Sfx::coin);
  run(0.3);
  engine.setSound(true);
  run(0.3);
  // Covers the whole recording, so a sound held back and released by the first gesture, or by
  // switching sound on again, would be caught.
  EXPECT_TRUE(silent(0, now()));

  const double played = now();
  engine.play(Sfx::coin);
  run(0.3);
  // Shows that the silence above came from dropping and not from an output that cannot sound at
  // all.
  EXPECT_GT(testing::peakAbs(output.recorded(), played, now()), 0.01);
}

TEST_F(EngineTest, AHostWithoutOutputLeavesTheEngineSilentForGood) {
  OfflineOutput missing{kRate, /*available=*/false};
  SoundEngine quiet{hostWith(&missing)};
  quiet.unlock();
  quiet.unlock();
  quiet.play(Sfx::harvest);
  quiet.startMusic();
  // Two gestures, an effect and a music start led to one attempt: a failed opening is not tried
  // again, and no scheduler timer is left running.
  EXPECT_EQ(missing.openCalls(), 1);
  EXPECT_FALSE(quiet.isOpen());
  EXPECT_FALSE(quiet.musicPlaying());
  EXPECT_EQ(timers.running(), 0);

  // A host with no output at all has to behave the same way, without a null pointer being
  // followed.
  SoundEngine none{hostWith(nullptr)};
  none.unlock();
  none.play(Sfx::coin);
  none.startMusic();
  EXPECT_FALSE(none.isOpen());
}

TEST_F(EngineTest, FirstGestureOpensOnceAndStartsTheMusicOnce) {
  engine.unlock();
  engine.unlock();
  EXPECT_EQ(output.openCalls(), 1);
  EXPECT_TRUE(engine.musicPlaying());
  // One running timer means one scheduler; a second would place each note twice.
  EXPECT_EQ(timers.running(), 1);
  engine.stopMusic();
  // Music that was stopped stays stopped: a gesture starts it when it opens the output, not on
  // later calls.
  engine.unlock();
  EXPECT_FALSE(engine.musicPlaying());
  EXPECT_EQ(timers.running(), 0);
}

TEST_F(EngineTest, MusicOffAtStartUpOpensTheOutputWithoutMusic) {
  engine.setMusic(false);
  engine.unlock();
  EXPECT_TRUE(engine.isOpen());
  EXPECT_FALSE(engine.musicPlaying());
  run(1.0);
  EXPECT_TRUE(silent(0, 1.0));
  // Switching music on waits for the garden to start it.
  engine.setMusic(true);
  EXPECT_FALSE(engine.musicPlaying());
  engine.startMusic();
  EXPECT_TRUE(engine.musicPlaying());
  run(1.0);
  EXPECT_GT(testing::peakAbs(output.recorded(), 1.0, 2.0), 0.01);
  // Switching it off stops it.
  engine.setMusic(false);
  EXPECT_FALSE(engine.musicPlaying());
  EXPECT_EQ(timers.running(), 0);
}

TEST_F(EngineTest, EachEffectsVoicesStartOnTimeAtTheirPitches) {
  struct Voice {
    // An end frequency of 0 marks a steady tone; any other value is the pitch a glide reaches at
    // the end of the duration.
    double delay, frequency, endFrequency, duration;
  };
  struct Case {
    Sfx sfx;
    std::vector<Voice> voices;
  };
  const Case cases[] = {
      {Sfx::plant, {{0, 330, 220, 0.12}}},
      {Sfx::water, {{0, 990, 1320, 0.12}}},
      {Sfx::harvest, {{0, 770, 1155, 0.12}, {0.04, 1540, 0, 0.08}}},  // random 0.5: f = 770
      {Sfx::coin, {{0, 1047, 0, 0.12}, {0.06, 1319, 0, 0.12}, {0.12, 1568, 0, 0.12}}},
      {Sfx::level, {{0, 659, 0, 0.15}, {0.07, 784, 0, 0.15}, {0.14, 988, 0, 0.15}}},
      {Sfx::levelup, {{0, 523, 0, 0.22}, {0.09, 659, 0, 0.22}, {0.18, 784, 0, 0.22}, {0.27, 1047, 0, 0.22}, {0.36, 1319, 0, 0.22}}},
      {Sfx::buy, {{0, 988, 0, 0.08}, {0.07, 1319, 0, 0.14}}},
      {Sfx::ui, {{0, 740, 0, 0.05}}},
  };
  engine.setMusic(false);
  engine.unlock();
  // Leaves some recording before the first effect, since the check for early sound looks at the 20
  // ms before each onset.
  run(0.1);
  for (const Case& c : cases) {
    // Set afresh for each effect, so a value that one effect leaves unused cannot pile up for the
    // next.
    scripted = {0.5};
    const double played = now();
    engine.play(c.sfx);
    const Samples& s = run(0.7);
    for (const Voice& v : c.voices) {
      // The window runs from 11 to 31 ms after the onset, so its middle, at 21 ms, is where the
      // glide is evaluated.
      const double onset = played + v.delay, from = onset + 0.011, to = onset + 0.031;
      const double end = v.endFrequency > 0 ? v.endFrequency : v.frequency;
      // The glide is exponential. For plant, 330 × (220 / 330)^(0.021 / 0.12) is about 307 Hz,
      // with 2 % allowed either way. For a steady tone the ratio is 1 and the expected pitch is
      // the starting one.
      const double expected = v.frequency * std::pow(end / v.frequency, (0.021) / v.duration);
      EXPECT_NEAR(testing::strongestFrequency(s, from, to, 150, 3000), expected, 0.02 * expected)
          << sfxName(c.sfx) << " voice at +" << v.delay;
      // The 20 ms before the onset may hold at most a tenth of the voice's level. That catches a
      // voice started too soon even while earlier voices of the same effect are still sounding.
      EXPECT_LT(testing::amplitudeAt(s, onset - 0.02, onset, v.frequency),
                0.1 * testing::amplitudeAt(s, from, to, expected))
          << sfxName(c.sfx) << " voice at +" << v.delay << " sounds early";
    }
    // The longest effect, levelup, starts its last voice at 0.36 s and holds it for 0.22 s, so it
    // ends at 0.58 s. The silence also keeps one effect out of the next one's measurements.
    EXPECT_TRUE(silent(played + 0.6, played + 0.7)) << sfxName(c.sfx);
  }
  testing::writeWav(sproutle::test_paths::outDir() + "/sound-effects.wav", output.recorded());
}

TEST(Effects, OnlyPlantAndWaterCarryNoiseBursts) {
  const std::function<double()> random = [] { return 0.5; };
  const Effect plant = effectOf(Sfx::plant, random), water = effectOf(Sfx::water, random);
  // An assertion that ends the test, because the lines below dereference both bursts.
  ASSERT_TRUE(plant.noise && water.noise);
  EXPECT_EQ(plant.noise->duration, 0.08);
  EXPECT_EQ(plant.noise->gain, 0.12);
  EXPECT_EQ(plant.noise->centreFrequency, 600);
  EXPECT_EQ(water.noise->duration, 0.35);
  EXPECT_EQ(water.noise->gain, 0.12);
  EXPECT_EQ(water.noise->centreFrequency, 2400);
  for (Sfx sfx : {Sfx::harvest, Sfx::coin, Sfx::level, Sfx::levelup, Sfx::buy, Sfx::ui}) {
    const Effect effect = effectOf(sfx, random);
    EXPECT_FALSE(effect.tones.empty()) << sfxName(sfx);
    EXPECT_FALSE(effect.noise) << sfxName(sfx);
  }
}

TEST_F(EngineTest, WaterNoiseOutlastsItsToneUntilThreeHundredFiftyMilliseconds) {
  engine.setMusic(false);
  engine.unlock();
  run(0.1);
  const double played = now();
  engine.play(Sfx::water);
  const Samples& s = run(0.6);
  // The tone is gone after 0.14 s; the fading noise carries on to 0.35 s.
  EXPECT_GT(testing::rms(s, played + 0.30, played + 0.34), 0.05 * testing::rms(s, played + 0.15, played + 0.20));
  // Starts just after 0.37 s, which leaves the noise 20 ms beyond its 0.35 s to end completely.
  EXPECT_TRUE(silent(played + 0.3701, played + 0.6));
}

TEST_F(EngineTest, HarvestThrottleMakesOneSoundOfABurstAndTwoOfSpacedHarvests) {
  engine.setMusic(false);
  engine.unlock();
  // All twenty calls fall on the same instant. Two voices afterwards are the two tones of a single
  // harvest.
  for (int i = 0; i < 20; ++i) engine.play(Sfx::harvest);
  run(0.01);
  EXPECT_EQ(engine.voicesPlaying(), 2);
  run(0.5);

  // One value is drawn for each harvest that sounds, so the pitches tell which call made which
  // sound.
  scripted = {0.1, 0.9};  // f = 682 Hz, then 858 Hz
  const double first = now();
  engine.play(Sfx::harvest);
  run(0.05);
  const double second = now();
  engine.play(Sfx::harvest);
  run(0.01);
  // At 60 ms the first harvest's tones, which both end 120 ms after its start, are still sounding
  // beside the second's two.
  EXPECT_EQ(engine.voicesPlaying(), 4);
  const Samples& s = run(0.3);
  // 1.5^0.175 is about 1.073, so the strongest pitches are expected near 732 Hz and 921 Hz.
  const double rise = std::pow(1.5, 0.021 / 0.12);  // the glide 21 ms in
  EXPECT_NEAR(testing::strongestFrequency(s, first + 0.011, first + 0.031, 150, 3000), 682 * rise, 0.02 * 682);
  EXPECT_NEAR(testing::strongestFrequency(s, second + 0.011, second + 0.031, 150, 3000), 858 * rise, 0.02 * 858);
}

// The interval runs from the last call that was allowed: 49 ms is refused, exactly 50 ms passes,
// and 99 is refused because it is 49 ms after the yes at 50. A refusal does not restart the wait,
// and coin at 49 passes because each effect has its own time.
TEST_F(EngineTest, ThrottleSaysYesOncePerIntervalForEachEffect) {
  struct Case {
    double atMs;
    Sfx sfx;
    bool expected;
  };
  const Case cases[] = {{0, Sfx::harvest, true}, {0, Sfx::harvest, false}, {49, Sfx::harvest, false},
                        {49, Sfx::coin, true},   {50, Sfx::harvest, true}, {99, Sfx::harvest, false},
                        {100, Sfx::harvest, true}};
  for (const Case& c : cases) {
    // Sets the clock directly, without firing timers; the throttle needs only the time.
    timers.nowMs = 1000 + c.atMs;
    EXPECT_EQ(engine.throttle(c.sfx, 50), c.expected) << sfxName(c.sfx) << " at " << c.atMs;
  }
}

// The bass falls on even steps and the arpeggio on every step, so they are measured in separate
// ranges, 30 to 150 Hz and 300 to 1000 Hz. The expected peak near the end is 0.8 × 0.22 × 0.66,
// about 0.116.
TEST_F(EngineTest, MusicPlaysTheBassAndArpeggioOnTheAudioClock) {
  engine.unlock();  // music on: starts with the first gesture
  const Samples& s = run(3.5);
  const double arpeggio[] = {523.25, 659.26, 783.99, 659.26, 783.99, 659.26, 523.25, 783.99};
  for (int step = 0; step < 8; ++step) {
    const double t = 0.1 + step * kStep;
    EXPECT_NEAR(testing::strongestFrequency(s, t + 0.012, t + 0.045, 300, 1000), arpeggio[step], 3) << step;
    // The 30 ms before a step must be almost free of its pitch, which shows that the note starts
    // on the beat and not just that it sounds at some point.
    EXPECT_LT(testing::amplitudeAt(s, t - 0.03, t, arpeggio[step]),
              0.1 * testing::amplitudeAt(s, t + 0.012, t + 0.045, arpeggio[step]))
        << step;
    if (step % 2 == 0) {
      EXPECT_NEAR(testing::strongestFrequency(s, t + 0.02, t + 0.3, 30, 150), 65.41, 1) << step;
    }
  }
  // Both voices go through the music bus: 0.22 of their peaks, then the master's 0.8.
  EXPECT_NEAR(testing::peakAbs(s, 0.1, 0.1 + kStep), 0.8 * 0.22 * (0.5 + 0.16), 0.02);
  run(10.0);  // the whole 12.6 s loop, for a person to listen to
  testing::writeWav(sproutle::test_paths::outDir() + "/sound-music.wav", output.recorded());
}

TEST_F(EngineTest, LateSchedulerTimerStillPlacesEveryDueStep) {
  engine.unlock();
  run(0.5);  // steps 0 and 1 placed
  // The interface thread stalls for a second while the device keeps pulling audio: steps 2 and 3
  // come due meanwhile, and the late tick places them at once, at their own times.
  output.pull(static_cast<std::size_t>(1.0 * kRate), 480);
  // The timers catch up in one leap after the audio, so the late tick finds the audio clock
  // already at 1.5 s, past steps 2 and 3 at 0.89 s and 1.28 s.
  timers.advanceTo(timers.nowMs + 1000);
  const Samples& s = run(2.0);
  // Step 3 (E5, from 1.285 s) was placed late, so only its tail sounds.
  EXPECT_GT(testing::amplitudeAt(s, 1.5, 1.53, 659.26), 0.0005);
  // Later steps keep the rhythm of the audio clock: G5 E5 C5 G5 at 0.1 + step * e.
  const double arpeggio[] = {783.99, 659.26, 523.25, 783.99};
  // Step 4 is due at about 1.68 s, after the stall, so from here on the notes must be on time
  // again and not shifted by the delay.
  for (int step = 4; step < 8; ++step) {
    const double t = 0.1 + step * kStep;
    EXPECT_NEAR(testing::strongestFrequency(s, t + 0.012, t + 0.045, 300, 1000), arpeggio[step - 4], 3) << step;
    EXPECT_LT(testing::amplitudeAt(s, t - 0.03, t, arpeggio[step - 4]),
              0.1 * testing::amplitudeAt(s, t + 0.012, t + 0.045, arpeggio[step - 4]))
        << step;
  }
}

TEST_F(EngineTest, MusicCarriesOnAfterAStallOfAMinute) {
  engine.unlock();
  run(0.5);
  output.pull(static_cast<std::size_t>(59.9 * kRate), 4800);  // some 150 steps come due meanwhile
  // The audio clock now stands at 60.4 s. Rounding 60.3 / kStep up gives step 153, due at about
  // 60.49 s, the first beat still to come.
  timers.advanceTo(timers.nowMs + 59900);
  const Samples& s = run(1.0);
  // The late tick also places the next step, still ahead of the clock: it sounds on the beat.
  const double t = 0.1 + std::ceil((60.4 - 0.1) / kStep) * kStep;
  // Guards the arithmetic above: the beat has to lie within a quarter of a second after the stall.
  ASSERT_LT(t, 60.4 + 0.25);
  EXPECT_GT(testing::peakAbs(s, t + 0.012, t + 0.045), 0.01);
  // Earlier notes may still be ringing, so the moment before the beat need only be less than half
  // as loud, not silent.
  EXPECT_LT(testing::peakAbs(s, t - 0.005, t), 0.5 * testing::peakAbs(s, t + 0.012, t + 0.045));
}

TEST_F(EngineTest, StoppingAndStartingRestartsAtCMajor) {
  engine.unlock();
  run(7.0);  // into the F major chord
  engine.stopMusic();
  // Stopping ends the placing of new notes, but those already placed play to their end, so the
  // test waits before it expects silence.
  run(1.5);
  EXPECT_TRUE(silent(now() - 0.3, now()));  // placed notes have rung out
  const double restart = now();
  engine.startMusic();
  const Samples& s = run(1.0);
  // The beat is counted from the restart, not from the old rhythm. Bass and arpeggio are both
  // expected at their step 0 pitches, so the place reached in the chords was not kept.
  const double t = restart + 0.1;
  EXPECT_NEAR(testing::strongestFrequency(s, t + 0.02, t + 0.3, 30, 150), 65.41, 1);
  EXPECT_NEAR(testing::strongestFrequency(s, t + 0.012, t + 0.045, 300, 1000), 523.25, 3);
}

TEST_F(EngineTest, DestroyingTheEngineClosesTheOutputItOpened) {
  {
    // Uses the fixture's output, which the fixture's own engine never opens in this test, so both
    // the opening and the closing belong to the local engine.
    SoundEngine local{hostWith(&output)};
    local.unlock();
    EXPECT_TRUE(output.isOpen());
  }
  EXPECT_FALSE(output.isOpen());
  // The scheduler's timer has to go with the engine, since its callback would otherwise reach into
  // a destroyed object.
  EXPECT_EQ(timers.running(), 0);
}

}  // namespace
}  // namespace sproutle::sound
