// Save texts that once broke the garden, as the fuzz harness (tests/fuzz/save_record_fuzz.cc) or a
// hostile file found them. Each goes through the harness's steps: load, play, claim, catch-up,
// save; the save must read back as the same garden, with unique request ids and no nulls.
#include <gtest/gtest.h>

#include "app/save_record.h"
#include "garden/bot.h"

namespace sproutle::garden {
namespace {

TEST(FuzzRegressions, FormerFailuresNowLoadPlayAndSaveSoundly) {
  const char* const inputs[] = {
      // Ids at 2^53 read back clamped, so two requests shared one and the finished one could not be claimed.
      R"({"v":1,"garden":{"orders":[{"id":9007199254740993,"wants":[{"plant":"moonbell","n":2,"got":2}]},)"
      R"({"id":9007199254740992,"wants":[{"plant":"moonbell","n":2,"got":2}]}],"nextId":9007199254740994}})",
      // Coins of 1e308 plus a reward became infinity, saved as null.
      R"({"v":1,"garden":{"coins":1e308,"orders":[{"id":1,"wants":[{"plant":"moonbell","n":2,"got":2}],"coins":1e308}]}})",
      // A total of 1e308 went into an integer conversion for the statistics line.
      R"({"v":1,"garden":{"total":1e308,"earned":1e308,"xp":1e308,"time":1e308,"fairyT":1e308,"perks":{"fairy":4}}})",
      // Two wants for the same crop, and a want of a billion.
      R"({"v":1,"garden":{"orders":[{"id":3,"wants":[{"plant":"moonbell","n":1e9},{"plant":"moonbell","n":2}]}]}})",
  };
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    const auto record = app::parseSaveRecord(input);
    ASSERT_TRUE(record);
    Garden g(record->garden);
    for (int second = 0; second < 60; ++second) g.tick(1);
    botStep(g);
    if (Garden::orderDone(g.s.orders[0])) {
      EXPECT_TRUE(g.claim(g.s.orders[0].id));
    }
    ASSERT_GE(g.s.orders.size(), 2u);
    EXPECT_NE(g.s.orders[0].id, g.s.orders[1].id);
    g.away(3600);
    const std::string saved = app::saveRecordText(g, 1.7e12, record->gift, record->settings);
    auto numbers = nlohmann::ordered_json::parse(saved)["garden"];
    numbers.erase("plots");  // the only place where null belongs: locked plots, empty plots' plant
    EXPECT_EQ(numbers.dump().find("null"), std::string::npos) << saved;
    const auto again = app::parseSaveRecord(saved);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->garden, g.s) << saved;
  }
}

}  // namespace
}  // namespace sproutle::garden
