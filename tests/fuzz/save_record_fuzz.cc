// libFuzzer harness for stored save texts: load, restore, a minute of play, the bot, a catch-up and
// the save again. It is a .cc file so the normal test build leaves it alone; build it by hand:
//
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc \
//     tests/fuzz/save_record_fuzz.cc src/app/save_record.cpp src/garden/*.cpp -o build-fuzz/save_record_fuzz
//   build-fuzz/save_record_fuzz -max_total_time=120 CORPUS_DIR
//
// Saves from the game ("sproutle.save.v1" values) make a good starting corpus.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/save_record.h"
#include "garden/bot.h"

using namespace sproutle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto record = app::parseSaveRecord(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!record) return 0;
  garden::Garden g(record->garden);
  for (int second = 0; second < 60; ++second) g.tick(1);
  for (int i = 0; i < garden::plotSlots; ++i) g.timeLeft(i);
  garden::botStep(g);
  g.away(size * 7.0);
  const std::string saved = app::saveRecordText(g, 1.7e12, record->gift, record->settings);
  const auto again = app::parseSaveRecord(saved);
  if (!again || !(again->garden == g.s)) std::abort();  // a save must read back as the same garden
  return 0;
}
