// The sound engine on the headless platform: its virtual timers drive the music scheduler.
#include <gtest/gtest.h>

#include "host/headless_platform.h"
#include "host/memory_store.h"
#include "sound/offline_output.h"
#include "sound/signal.h"
#include "sound/sound_engine.h"

namespace sproutle::sound {
namespace {

// Runs the SoundEngine on a HeadlessPlatform whose timers move only through advance. Without
// audio, the engine's calls must do nothing; with an OfflineOutput put into its SoundHost, the
// recording shows the music.
TEST(SoundOnHeadlessPlatform, APlatformWithoutAudioKeepsTheEngineSilent) {
  host::MemoryStore store;
  host::HeadlessPlatform platform(store);
  SoundEngine engine(platform);
  engine.unlock();
  engine.play(Sfx::levelup);
  engine.startMusic();
  platform.advance(1000);
  EXPECT_FALSE(engine.isOpen());
  EXPECT_FALSE(engine.musicPlaying());
}

TEST(SoundOnHeadlessPlatform, VirtualTimersScheduleTheMusicOnTheAudioClock) {
  host::MemoryStore store;
  host::HeadlessPlatform platform(store);
  OfflineOutput output;
  SoundHost soundHost = SoundHost::of(platform);
  soundHost.output = &output;
  SoundEngine engine(soundHost);
  engine.unlock();
  for (int i = 0; i < 100; ++i) {  // one second, 10 ms at a time
    // Audio and timers move 10 ms each per turn, keeping the two clocks in step.
    output.pull(480, 480);
    platform.advance(10);
  }
  const auto& s = output.recorded();
  EXPECT_EQ(testing::peakAbs(s, 0, 0.0999), 0.0);
  // The search starts at 300 Hz, above the bass note at 65 Hz.
  EXPECT_NEAR(testing::strongestFrequency(s, 0.112, 0.145, 300, 1000), 523.25, 3);  // C5
  EXPECT_NEAR(testing::strongestFrequency(s, 0.507, 0.540, 300, 1000), 659.26, 3);  // E5
  engine.stopMusic();
}

}  // namespace
}  // namespace sproutle::sound
