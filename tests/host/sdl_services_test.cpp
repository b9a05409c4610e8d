#include <gtest/gtest.h>
#include "test_paths.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "host/os_random.h"
#include "host/sdl_audio.h"
#include "host/sdl_keys.h"

namespace sproutle::host {
namespace {

TEST(KeyName, NamesTheGameReads) {
  struct Case {
    SDL_Keycode key;
    Uint16 modifiers;
    const char* name;
  };
  const Case cases[] = {
      {SDLK_ESCAPE, 0, "Escape"},       {SDLK_RETURN, 0, "Enter"},     {SDLK_KP_ENTER, 0, "Enter"},
      {SDLK_BACKSPACE, 0, "Backspace"}, {SDLK_LEFT, 0, "ArrowLeft"},   {SDLK_SPACE, 0, " "},
      {SDLK_a, 0, "a"},                 {SDLK_a, KMOD_LSHIFT, "A"},    {SDLK_a, KMOD_CAPS, "A"},
      {SDLK_a, KMOD_CAPS | KMOD_RSHIFT, "a"}, {SDLK_7, KMOD_LSHIFT, "7"}, {SDLK_F5, 0, "F5"},
      {SDLK_LCTRL, KMOD_LCTRL, "Control"},  {SDLK_c, KMOD_LCTRL, "Control+c"}, {SDLK_c, KMOD_RCTRL | KMOD_LSHIFT, "Control+c"},
  };
  for (const Case& c : cases) EXPECT_EQ(keyName(c.key, c.modifiers), c.name) << c.name;
}

TEST(OsRandom, FillsEveryByteAndDiffersBetweenCalls) {
  std::vector<std::uint8_t> a(4096, 0), b(4096, 0);
  ASSERT_TRUE(fillRandomBytes(a.data(), a.size()));
  ASSERT_TRUE(fillRandomBytes(b.data(), b.size()));
  EXPECT_NE(a, b);
  // Every byte value shows up in 4096 random bytes; a half-filled buffer would be mostly zero.
  int zeros = 0;
  for (std::uint8_t byte : a) zeros += byte == 0;
  EXPECT_LT(zeros, 60);
}

// A ramp that remembers where each block started.
struct RampSource : AudioSource {
  std::vector<double> blockStarts;
  std::uint64_t framesRendered = 0;
  void render(float* out, std::size_t frames, double startSeconds) override {
    if (blockStarts.size() < 64) blockStarts.push_back(startSeconds);
    for (std::size_t i = 0; i < frames; ++i) out[i] = static_cast<float>((framesRendered + i) % 100) / 100.0f;
    framesRendered += frames;
  }
};

TEST(SdlAudioOutput, PlaysTheSourceAndCountsTimeInHandedFrames) {
  std::string file = sproutle::test_paths::outDir() + "/audio-disk.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  RampSource source;
  SdlAudioOutput output;
  EXPECT_EQ(output.currentTime(), 0);
  ASSERT_TRUE(output.open(source)) << SDL_GetError();
  EXPECT_TRUE(output.isOpen());
  EXPECT_EQ(output.sampleRate(), 48000);
  // The device pulls frames on its own thread; a loaded machine may take a while to get there.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (output.currentTime() < 0.1 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  output.close();
  EXPECT_FALSE(output.isOpen());
  ASSERT_GE(output.currentTime(), 0.1);
  EXPECT_DOUBLE_EQ(output.currentTime(), static_cast<double>(source.framesRendered) / 48000);
  ASSERT_GE(source.blockStarts.size(), 2u);
  EXPECT_EQ(source.blockStarts[0], 0);
  EXPECT_GT(source.blockStarts[1], 0);

  // A device opens paused, and SDL writes whole buffers of silence until it is started; how many
  // depends on the thread timing. After them comes the ramp, from its first frame.
  std::ifstream written(file, std::ios::binary);
  std::vector<float> samples;
  for (float sample; written.read(reinterpret_cast<char*>(&sample), sizeof sample);) {
    samples.push_back(sample);
  }
  constexpr std::size_t kDeviceBuffer = 1024;
  const auto silentBufferAt = [&](std::size_t at) {
    return at + kDeviceBuffer <= samples.size() &&
           std::all_of(samples.begin() + at, samples.begin() + at + kDeviceBuffer, [](float s) { return s == 0; });
  };
  std::size_t start = 0;
  while (silentBufferAt(start)) start += kDeviceBuffer;
  ASSERT_GE(samples.size(), start + 200);
  for (std::size_t i = 0; i < 200; ++i) EXPECT_FLOAT_EQ(samples[start + i], (i % 100) / 100.0f) << i;
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace
}  // namespace sproutle::host
