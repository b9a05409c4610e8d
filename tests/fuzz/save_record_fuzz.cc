// libFuzzer harness for stored save texts: load, restore, a minute of play, the bot, a claim, a
// catch-up and the save again. The harnesses of this folder are .cc files, so the normal test
// build leaves them alone; `make fuzz` builds them with clang (cmake/fuzz.cmake) and runs each.
// Inputs that ever failed are rows of tests/garden/fuzz_regressions_test.cpp.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/save_record.h"
#include "garden/bot.h"
#include "garden/json_skim.h"

using namespace sproutle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.find('\0') == std::string_view::npos) {
    // The loader's quick first pass accepts exactly what the JSON reader accepts, and what it cuts
    // is JSON still (small bounds here, so that it cuts often).
    const garden::SkimmedJson skimmed = garden::skimJson(text, 2, 8);
    if (skimmed.valid != nlohmann::json::accept(text)) std::abort();
    if (skimmed.wasCut && !nlohmann::json::accept(skimmed.cutText)) std::abort();
  }
  const auto record = app::parseSaveRecord(text);
  if (!record) return 0;
  garden::Garden g(record->garden);
  for (int second = 0; second < 60; ++second) g.tick(1);
  for (int i = 0; i < garden::plotSlots; ++i) g.timeLeft(i);
  garden::botStep(g);
  for (const auto& request : g.s.orders) {
    const auto id = request.id;
    if (garden::Garden::orderDone(request) && !g.claim(id)) std::abort();  // a complete request can be claimed
    break;
  }
  for (std::size_t i = 0; i < g.s.orders.size(); ++i)
    for (std::size_t j = i + 1; j < g.s.orders.size(); ++j)
      if (g.s.orders[i].id == g.s.orders[j].id) std::abort();  // no two requests share an id
  g.away(size * 7.0);
  const std::string saved = app::saveRecordText(g, 1.7e12, record->gift, record->settings);
  const auto again = app::parseSaveRecord(saved);
  if (!again || !(again->garden == g.s)) std::abort();  // a save must read back as the same garden
  return 0;
}
