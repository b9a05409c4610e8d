// Loading hostile save texts: each must read in well under 50 ms and keep little memory, however
// large the stored lists and texts (the loader's bounds). Also one save with its daily backup.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

#include "app/save_keeper.h"
#include "app/save_record.h"
#include "host/memory_store.h"

using namespace sproutle;

// The bytes the program holds on the heap, and the most it held since the last reset: a load's
// peak is its memory cost.
namespace {
std::atomic<std::size_t> heldBytes{0}, peakBytes{0};
}  // namespace

void* operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  const std::size_t held = heldBytes += malloc_usable_size(p);
  std::size_t peak = peakBytes.load();
  while (held > peak && !peakBytes.compare_exchange_weak(peak, held)) {
  }
  return p;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  heldBytes -= malloc_usable_size(p);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

std::string repeated(const std::string& item, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += (i ? "," : "") + item;
  return out;
}

std::string saveAround(const std::string& garden) { return R"({"v":1,"garden":)" + garden + R"(,"lastSeen":1})"; }

const std::string want = R"({"plant":"moonbell","n":3,"got":0})";

std::string hostileText(int which) {
  switch (which) {
    case 0: return saveAround(R"({"orders":[{"id":1,"wants":[)" + repeated(want, 100000) + "]}]}");
    case 1: return saveAround(R"({"orders":[{"id":1,"wants":[)" + repeated(want, 1000000) + "]}]}");
    case 2: return saveAround(R"({"orders":[)" + repeated(R"({"id":1,"wants":[)" + want + "]}", 1000000) + "]}");
    case 3: return saveAround(R"({"plots":[)" + repeated(R"({"plant":"moonbell","grown":3,"water":0})", 1000000) + "]}");
    case 4: {
      std::string keys;
      for (int i = 0; i < 100000; ++i) keys += "\"weed" + std::to_string(i) + "\":1,";
      return saveAround(R"({"harvested":{)" + keys + R"("moonbell":7}})");
    }
    default: return saveAround(R"({"orders":[{"id":1,"who":")" + std::string(10'000'000, 'x') + R"(","wants":[)" + want + "]}]}");
  }
}

const char* const hostileNames[] = {"1e5 wants", "1e6 wants", "1e6 requests", "1e6 plots", "1e5 unknown harvested",
                                    "10 MB name"};

void BM_LoadHostileSave(benchmark::State& state) {
  const std::string text = hostileText(static_cast<int>(state.range(0)));
  state.SetLabel(hostileNames[state.range(0)]);
  for (auto _ : state) benchmark::DoNotOptimize(app::parseSaveRecord(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  // Memory beyond the text itself while loading it once.
  const std::size_t before = heldBytes.load();
  peakBytes = before;
  benchmark::DoNotOptimize(app::parseSaveRecord(text));
  state.counters["peak_MB"] = static_cast<double>(peakBytes.load() - before) / 1e6;
}
BENCHMARK(BM_LoadHostileSave)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_SaveWithDailyBackup(benchmark::State& state) {
  host::MemoryStore store;
  std::ostringstream log;
  app::SaveKeeper keeper(store, log);
  keeper.load();
  garden::Garden g(7);
  for (auto _ : state) keeper.save(app::saveRecordText(g, 1.7e12, "", {}), "2026-12-16", 1.7e12);
}
BENCHMARK(BM_SaveWithDailyBackup)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
