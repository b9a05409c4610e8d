// One save: a write of a save-sized record to the SQLite store.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "host/store_sqlite.h"

namespace {

// Builds a JSON text shaped like a save, with twenty plots and a final null that lets each plot
// end in a comma, then times writing it over and over under one key to a SQLite store in a
// temporary folder.
std::string saveSizedRecord() {
  std::string record = R"({"v":1,"coins":12345,"plots":[)";
  for (int i = 0; i < 20; ++i) record += R"({"plant":"moonbell","grown":123.5,"water":30},)";
  record += R"(null],"requests":[],"lastSeen":1775381415000})";
  return record;
}

void StoreWrite(benchmark::State& state) {
  auto folder = std::filesystem::temp_directory_path() / "sproutle-bench-store";
  // Goes before the store opens: a folder left by an interrupted run would otherwise bring its old
  // database into this one.
  std::filesystem::remove_all(folder);
  sproutle::host::SqliteStore store(folder.string());
  if (!store.isOpen()) {
    state.SkipWithError(store.openError().c_str());
    return;
  }
  std::string record = saveSizedRecord();
  long long n = 0;
  for (auto _ : state) {
    record[10] = static_cast<char>('0' + (n++ % 10));  // a different value each time
    benchmark::DoNotOptimize(store.write("sproutle.save.v1", record));
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(StoreWrite)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
