// Cost of mixing: 10 s of audio with the music playing and a burst of every effect each second,
// rendered in 10 ms device blocks. Reports the share of one core (budget: at most 2%).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <random>

#include "sound/offline_output.h"
#include "sound/sound_engine.h"

namespace {

using namespace sproutle;

void BM_TenSecondsOfMusicAndEffects(benchmark::State& state) {
  constexpr int kRate = 48000;
  constexpr double kAudioSeconds = 10;
  sound::OfflineOutput output{kRate};
  std::function<void()> scheduler;
  std::mt19937 generator{3};
  double clockMs = 0;
  sound::SoundEngine engine{sound::SoundHost{
      .output = &output,
      .setInterval = [&](double, std::function<void()> fn) { scheduler = std::move(fn); return host::TimerId{1}; },
      .clearTimer = [&](host::TimerId) { scheduler = nullptr; },
      .monotonicMs = [&] { return clockMs; },
      .random = [&] { return std::uniform_real_distribution<double>(0, 1)(generator); },
  }};
  engine.unlock();  // opens the output and starts the music

  // CPU time is the share of a core; wall time also counts waiting for a busy machine.
  double cpuSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    const auto began = std::chrono::steady_clock::now();
    const std::clock_t cpuBegan = std::clock();
    for (int block = 0; block < kAudioSeconds * 100; ++block) {  // 10 ms blocks
      if (block % 100 == 0)
        for (sound::Sfx sfx : sound::allSfx) engine.play(sfx);
      output.pull(kRate / 100, kRate / 100);
      clockMs += 10;
      if (block % 6 == 5 && scheduler) scheduler();  // the 60 ms music timer
    }
    cpuSeconds += double(std::clock() - cpuBegan) / CLOCKS_PER_SEC;
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    output.forgetRecording();
  }
  const double audioSeconds = kAudioSeconds * double(state.iterations());
  state.counters["core_percent"] = 100 * cpuSeconds / audioSeconds;
  state.counters["wall_percent"] = 100 * wallSeconds / audioSeconds;
}
BENCHMARK(BM_TenSecondsOfMusicAndEffects)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
