// The audio graph rendered offline: voices, envelopes, glides, noise, band-pass, buses, pool.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

#include "sound/band_pass.h"
#include "sound/mixer.h"
#include "sound/noise_bank.h"
#include "sound/offline_output.h"
#include "sound/spsc_queue.h"
#include "sound/wave_tables.h"
#include "sound/signal.h"

namespace sproutle::sound {
namespace {

using testing::Samples;
// Plays tones and noise through a Mixer with no sound device and measures the samples that come
// out. GraphTest opens an OfflineOutput on its mixer; a test adds voices at absolute start times,
// renderUntil pulls audio up to a given second, and the helpers in signal.h measure the whole
// recording. Rendering only moves forward, so a voice is added before its start time has been
// rendered. The remaining tests drive the wave tables, band-pass filter, noise fill, bare mixer
// and queue directly.
constexpr int kRate = 48000;

class GraphTest : public ::testing::Test {
 protected:
  GraphTest() {
    output.open(mixer);
    mixer.prepare(kRate);
  }
  // Pulls just the samples still lacking before `seconds`, in blocks of `block`. The difference is
  // unsigned, so `seconds` must not lie before what is already recorded. The result starts at time
  // zero, whichever call rendered it.
  const Samples& renderUntil(double seconds, std::size_t block = 441) {
    output.pull(testing::sampleAt(seconds) - output.recorded().size(), block);
    return output.recorded();
  }
  // An endFrequency of 0 means no glide: the tone stays at `frequency`.
  bool tone(double start, double duration, double frequency, double endFrequency, Wave wave, double peak,
            Bus bus = Bus::sfx) {
    return mixer.addTone({.start = start, .duration = duration, .frequency = frequency,
                          .endFrequency = endFrequency, .peak = peak, .wave = wave, .bus = bus});
  }
  // Declared before output, so it is destroyed after the output that was opened on it.
  Mixer mixer;
  OfflineOutput output{kRate};
  // The fixed seed gives each test the same noise on every run.
  std::mt19937 generator{7};
  std::function<double()> random = [this] { return std::uniform_real_distribution<double>(0, 1)(generator); };
};

TEST_F(GraphTest, ToneBeginsExactlyAtItsStartTimeWhateverTheBlockSize) {
  // At 48 samples a millisecond these starts fall at samples 4800, 9600.37 and 14400.5: on a
  // sample, between two, and halfway.
  for (double start : {0.1, 0.2 + 0.37 / kRate, 0.3 + 0.5 / kRate}) {
    ASSERT_TRUE(tone(start, 0.05, 1000, 0, Wave::sine, 0.1));
  }
  const Samples& s = renderUntil(0.4, 441);
  for (double start : {0.1, 0.2 + 0.37 / kRate, 0.3 + 0.5 / kRate}) {
    const auto from = static_cast<std::size_t>(std::floor(start * kRate));
    // The end of the range is exclusive, so this checks the 20 ms up to, but not including, sample
    // `from`.
    EXPECT_EQ(testing::peakAbs(s, start - 0.02, double(from) / kRate), 0.0) << start;
    // A sine that starts at its start time rises through zero again at start + k / f.
    const auto crossings = testing::upwardCrossings(s, from, from + 48 * 10);
    ASSERT_GE(crossings.size(), 8u) << start;
    for (std::size_t k = 1; k <= 8; ++k)
      EXPECT_NEAR(crossings[k - 1], (start + k / 1000.0) * kRate, 0.02) << start << " crossing " << k;
  }
}

TEST_F(GraphTest, FrequencyGlidesExponentiallyAndEndsAtTheEndFrequency) {
  struct Case {
    Wave wave;
    double from, to, duration;
  };
  // Two rising glides, one falling, and a square whose end frequency of 0 holds it at 988 Hz.
  const Case cases[] = {{Wave::sine, 990, 1320, 0.12},
                        {Wave::triangle, 330, 220, 0.12},
                        {Wave::sine, 660, 990, 0.12},
                        {Wave::square, 988, 0, 0.3}};
  double start = 0.05;
  for (const Case& c : cases) {
    ASSERT_TRUE(tone(start, c.duration, c.from, c.to, c.wave, 0.1));
    const Samples& s = renderUntil(start + c.duration + 0.05);
    const double end = c.to > 0 ? c.to : c.from;
    // Halfway, an exponential glide is at the geometric mean of its ends (a linear one would not be).
    const double middle = start + c.duration / 2;
    // For 330 to 220 Hz the expected value is about 269.4 Hz; a linear glide would give 275,
    // outside the 2.2 Hz tolerance.
    EXPECT_NEAR(testing::frequencyByCrossings(s, middle - 0.008, middle + 0.008), std::sqrt(c.from * end),
                0.01 * end);
    // Over the 20 ms the oscillator runs on after its envelope, it holds the end frequency.
    EXPECT_NEAR(testing::frequencyByCrossings(s, start + c.duration + 0.0005, start + c.duration + 0.0195), end,
                0.004 * end);
    // Rendering stopped 50 ms after this tone's envelope, so the next start is still 50 ms ahead
    // of the recording and clear of the 20 ms tail.
    start += c.duration + 0.1;
  }
}

TEST_F(GraphTest, EnvelopePeaksTenMillisecondsInAndFallsExponentiallyToNearSilence) {
  const double start = 0.05, duration = 0.2, peak = 0.1;
  ASSERT_TRUE(tone(start, duration, 1000, 0, Wave::sine, peak));
  const Samples& s = renderUntil(0.4);
  // Loudest cycle: the one around start + 0.01 s, at the peak times the master gain.
  double loudest = 0, loudestAt = 0;
  // Each 1 ms window holds one full cycle of the 1000 Hz tone, so its peak follows the envelope
  // and not the phase of the sine.
  for (double t = start; t < start + duration; t += 0.001) {
    const double a = testing::peakAbs(s, t, t + 0.001);
    if (a > loudest) loudest = a, loudestAt = t + 0.0005;
  }
  // The peak lies on the border of two windows, whose middles are 0.5 ms either side; the
  // tolerance accepts both.
  EXPECT_NEAR(loudestAt, start + 0.01, 0.0011);
  EXPECT_NEAR(loudest, 0.8 * peak, 0.01 * 0.8 * peak);
  // Halfway down, an exponential fall is at the geometric mean of the peak and 0.0001.
  const double halfway = start + 0.01 + (duration - 0.01) / 2;
  // With a peak of 0.1 the geometric mean is about 0.00316, or 0.00253 after the master gain of
  // 0.8.
  EXPECT_NEAR(testing::peakAbs(s, halfway - 0.0005, halfway + 0.0005), 0.8 * std::sqrt(peak * 0.0001),
              0.1 * 0.8 * std::sqrt(peak * 0.0001));
  EXPECT_LE(testing::peakAbs(s, start + duration - 0.0005, start + duration + 0.019), 0.8 * 0.0001 * 1.05);
  // Past the 20 ms tail the voice must be gone, not just quiet, hence the exact zero and the empty
  // pool.
  EXPECT_EQ(testing::peakAbs(s, start + duration + 0.0201, 0.4), 0.0);
  EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST_F(GraphTest, MusicBusIsQuieterThanEffectsBusAndMasterScalesBoth) {
  // At 1025 Hz a crest of the sine falls exactly on the envelope's peak.
  ASSERT_TRUE(tone(0.05, 0.2, 1025, 0, Wave::sine, 0.5, Bus::sfx));
  ASSERT_TRUE(tone(0.35, 0.2, 1025, 0, Wave::sine, 0.5, Bus::mus));
  const Samples& s = renderUntil(0.6);
  // The effects tone and its tail end at 0.27 s and the music tone starts at 0.35 s, so neither
  // window hears the other.
  const double effects = testing::peakAbs(s, 0.05, 0.3), music = testing::peakAbs(s, 0.35, 0.6);
  EXPECT_NEAR(effects, 0.8 * 1.0 * 0.5, 0.001);
  // Both tones pass the same master gain, which cancels in the ratio and leaves the music bus gain
  // alone.
  EXPECT_NEAR(music / effects, 0.22, 0.001);
}

TEST_F(GraphTest, SquareAt1319HzHasNoAliasesBetweenItsHarmonics) {
  ASSERT_TRUE(tone(0.0, 1.0, 1319, 0, Wave::square, 0.5));
  const Samples& s = renderUntil(0.5);
  const std::size_t size = 8192;
  // spectrum does not check its range: 8192 samples from 0.2 s end near 0.37 s, inside the 0.5 s
  // rendered.
  const auto magnitude = testing::spectrum(s, testing::sampleAt(0.2), size);
  const double binHz = double(kRate) / size;
  double fundamental = 0, worstAlias = 0;
  for (std::size_t k = 1; k < magnitude.size(); ++k) {
    const double f = k * binHz;
    const double harmonic = std::round(f / 1319);
    if (std::abs(f - 1319) < 30) fundamental = std::max(fundamental, magnitude[k]);
    // Bins are about 5.9 Hz wide, so 60 Hz leaves some ten bins for the window's spread around
    // each multiple. A folded 19th harmonic (25061 Hz) would land at 22939 Hz, over 500 Hz from
    // the nearest multiple, and be caught.
    if (std::abs(f - harmonic * 1319) > 60) worstAlias = std::max(worstAlias, magnitude[k]);
  }
  // Folded harmonics of a naive square would sit about 30 dB under the fundamental.
  EXPECT_LT(20 * std::log10(worstAlias / fundamental), -70);
}

TEST(WaveTables, LowNotesGetTheFullTriangleAndSquareShapes) {
  const WaveTables tables(kRate);
  // At 100 Hz, 240 harmonics fit below half the sample rate, enough to come close to the ideal
  // shapes.
  const WaveTable& triangle = tables.forFrequency(Wave::triangle, 100);
  const WaveTable& square = tables.forFrequency(Wave::square, 100);
  const WaveTable& sine = tables.forFrequency(Wave::sine, 100);
  for (double p = 0; p < 1; p += 1.0 / 512) {
    // The triangle starts at zero and rises, like the sine: 1 at a quarter, 0 at a half, -1 at
    // three quarters.
    const double idealTriangle = p < 0.25 ? 4 * p : p < 0.75 ? 2 - 4 * p : 4 * p - 4;
    EXPECT_NEAR(triangle.at(p), idealTriangle, 0.01) << p;
    EXPECT_NEAR(sine.at(p), std::sin(2 * std::numbers::pi * p), 1e-5) << p;
    // Folds both half cycles onto one, so the stretches near each jump, where a band-limited
    // square is still rising or falling, are skipped alike.
    const double half = std::fmod(p, 0.5);
    if (half > 0.05 && half < 0.45) {
      EXPECT_GT(std::abs(square.at(p)), 0.8) << p;  // the plateau under the normalised overshoot
      EXPECT_EQ(square.at(p) > 0, p < 0.5) << p;
    }
  }
  // A sum of sines passes through zero in the middle of each jump.
  EXPECT_NEAR(square.at(0), 0, 1e-6);
  EXPECT_NEAR(square.at(0.5), 0, 1e-6);
}

TEST(BandPass, PassesItsCentreAndAttenuatesAnOctaveAway) {
  struct Case {
    double frequency;  // as a multiple of the centre
    // The same formula gives about 0.16 three octaves away, 1 / sqrt(1 + 0.64 * 7.875^2), hence
    // the limit of 0.2.
    double low, high;  // expected gain
  };
  // Q 0.8: an octave either side keeps 1 / sqrt(1 + 0.64 * 1.5^2) ~ 0.64 of the amplitude.
  const Case cases[] = {{1, 0.99, 1.01}, {2, 0.58, 0.68}, {0.5, 0.58, 0.68}, {8, 0, 0.2}, {0.125, 0, 0.2}};
  for (double centre : {600.0, 2400.0}) {
    for (const Case& c : cases) {
      // A new filter for each case, so no ringing from the last frequency leaks into this one.
      BandPass filter(centre, 0.8, kRate);
      const double f = centre * c.frequency;
      double inPower = 0, outPower = 0;
      for (int i = 0; i < kRate / 2; ++i) {
        const double x = std::sin(2 * std::numbers::pi * f * i / kRate);
        const double y = filter.process(x);
        // The first quarter second lets the filter settle; the ratio of the powers after it gives
        // the amplitude gain.
        if (i >= kRate / 4) inPower += x * x, outPower += y * y;  // steady state only
      }
      const double gain = std::sqrt(outPower / inPower);
      EXPECT_GE(gain, c.low) << centre << " Hz band at " << f << " Hz";
      EXPECT_LE(gain, c.high) << centre << " Hz band at " << f << " Hz";
    }
  }
}

TEST(FadingNoise, IsUniformWhiteNoiseScaledByALinearFade) {
  const double draws[] = {0.0, 0.25, 0.5, 0.999, 0.75};
  int next = 0;
  std::vector<float> buffer(5);
  fillFadingNoise(buffer, [&] { return draws[next++]; });
  // A draw d becomes 2d - 1, times 1 - i / 5 for sample i. The last one is 0.75, so 0.5 * 0.2 =
  // 0.1. Draws are used in order, one per sample.
  const double expected[] = {-1.0, -0.5 * 0.8, 0.0, 0.998 * 0.4, 0.5 * 0.2};
  for (std::size_t i = 0; i < buffer.size(); ++i) EXPECT_NEAR(buffer[i], expected[i], 1e-6) << i;
}

TEST_F(GraphTest, NoiseFadesLinearlyToSilenceOverItsDuration) {
  const double start = 0.05, duration = 0.35;
  ASSERT_TRUE(mixer.addNoise(start, duration, 0.12, 2400, random));
  const Samples& s = renderUntil(0.6);
  // The RMS of 35 ms stretches falls on a straight line that reaches zero at the end.
  std::vector<double> times, levels;
  for (double t = start; t + 0.035 <= start + duration; t += 0.035)
    times.push_back(t + 0.0175 - start), levels.push_back(testing::rms(s, t, t + 0.035));
  // A least-squares line through the levels: means first, then the sums for the slope. Times count
  // from the start of the noise.
  double mt = 0, ml = 0, stt = 0, stl = 0;
  for (std::size_t i = 0; i < times.size(); ++i) mt += times[i], ml += levels[i];
  mt /= double(times.size()), ml /= double(times.size());
  for (std::size_t i = 0; i < times.size(); ++i) stt += (times[i] - mt) * (times[i] - mt), stl += (times[i] - mt) * (levels[i] - ml);
  const double slope = stl / stt, intercept = ml - slope * mt;
  // The line's zero crossing is where the fade ends. Noise levels scatter, so it may miss by 20 ms
  // and each stretch by 15% of the starting level.
  EXPECT_NEAR(-intercept / slope, duration, 0.02);
  for (std::size_t i = 0; i < times.size(); ++i)
    EXPECT_NEAR(levels[i], intercept + slope * times[i], 0.15 * intercept) << "stretch " << i;

  EXPECT_EQ(testing::peakAbs(s, 0, start - 1.0 / kRate), 0.0);
  // Once the source has ended, only the ringing of the filter may remain, and after 20 ms nothing
  // at all.
  EXPECT_LT(testing::peakAbs(s, start + duration, start + duration + 0.02), 0.002 * levels.front());
  EXPECT_EQ(testing::peakAbs(s, start + duration + 0.0201, 0.6), 0.0);
  EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST_F(GraphTest, EndedVoicesAreFreedAndAFullPoolDropsNewcomersSafely) {
  // addTone returns true even for the 40 tones too many: the pool limit shows only in the
  // rendering, as the voice count below.
  for (int i = 0; i < Mixer::kMaxVoices + 40; ++i) ASSERT_TRUE(tone(0.01, 0.1, 200 + 7 * i, 0, Wave::square, 0.5));
  renderUntil(0.05);
  EXPECT_EQ(mixer.activeVoices(), Mixer::kMaxVoices);
  // Even with the pool full of loud squares, the output stays within full scale.
  for (float v : output.recorded()) ASSERT_LE(std::abs(v), 1.0f);
  renderUntil(0.2);
  EXPECT_EQ(mixer.activeVoices(), 0);

  // Freed slots and noise buffers are used again, over and over.
  for (int round = 0; round < 3 * NoiseBank::kBuffers; ++round) {
    const double t = output.currentTime();
    ASSERT_TRUE(mixer.addNoise(t, 0.03, 0.1, 600, random)) << round;
    ASSERT_TRUE(tone(t, 0.03, 440, 0, Wave::sine, 0.1)) << round;
    // 60 ms covers the 30 ms voices and their 20 ms tails, so each round starts with an empty
    // pool.
    renderUntil(t + 0.06);
    ASSERT_EQ(mixer.activeVoices(), 0);
  }
}

TEST(Mixer, RendersSilenceAndRefusesVoicesUntilPrepared) {
  Mixer mixer;
  EXPECT_FALSE(mixer.addTone({.start = 0, .duration = 0.1, .frequency = 440, .peak = 0.1}));
  // Filled with ones, so that a render that left the buffer untouched would fail.
  std::vector<float> out(64, 1.0f);
  mixer.render(out.data(), out.size(), 0);
  for (float v : out) EXPECT_EQ(v, 0.0f);
}

TEST(Mixer, RefusesTonesThatCannotSound) {
  Mixer mixer;
  mixer.prepare(kRate);
  const ToneVoice good{.start = 0, .duration = 0.1, .frequency = 440, .peak = 0.1};
  // Shows that the unspoiled tone is accepted, so each refusal below comes from the one field
  // changed in its copy.
  EXPECT_TRUE(mixer.addTone(good));
  for (auto spoil : std::initializer_list<void (*)(ToneVoice&)>{
           [](ToneVoice& t) { t.frequency = 0; }, [](ToneVoice& t) { t.duration = -1; },
           [](ToneVoice& t) { t.peak = 0; }, [](ToneVoice& t) { t.endFrequency = -5; },
           [](ToneVoice& t) { t.start = NAN; }}) {
    ToneVoice bad = good;
    spoil(bad);
    EXPECT_FALSE(mixer.addTone(bad));
  }
}

TEST(SpscQueue, CarriesEveryItemInOrderBetweenTwoThreads) {
  SpscQueue<int, 64> queue;
  constexpr int kItems = 20000;
  std::thread producer([&] {
    // A push into a full queue fails and is retried with the same number, so nothing is skipped.
    for (int i = 0; i < kItems; ++i)
      while (!queue.push(i)) std::this_thread::yield();
  });
  int expected = 0, item = 0;
  while (expected < kItems) {
    if (!queue.pop(item)) {
      std::this_thread::yield();
      continue;
    }
    // Comparing with a running count exposes a lost, repeated or reordered item at once.
    ASSERT_EQ(item, expected);
    ++expected;
  }
  producer.join();
  EXPECT_FALSE(queue.pop(item));
}

}  // namespace
}  // namespace sproutle::sound
