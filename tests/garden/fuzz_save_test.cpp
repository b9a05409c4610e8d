// Thousands of damaged save texts go through load, the garden, a minute of play and the save again:
// nothing may crash or hang, an accepted record must give a garden that keeps its promises, and
// what it saves must read back to the same text.
#include <gtest/gtest.h>

#include <random>

#include "app/save_record.h"
#include "garden/bot.h"
#include "garden_fixtures.h"
#include "invariants.h"

namespace sproutle::garden {
namespace {

using Json = nlohmann::ordered_json;
using namespace testing;

// Gives six starting points for the mutations: a new garden, the same garden after each of four
// hours of bot play, and a wealthy one at the top level. Later gardens hold more kinds of data, so
// damage can land in more places.
std::vector<std::string> seedTexts() {
  std::vector<std::string> texts;
  Garden g(777);
  texts.push_back(app::saveRecordText(g, 1.7e12, "", {}));
  for (int minute = 0; minute < 240; ++minute) {
    for (int second = 0; second < 60; second += 2) {
      g.tick(2);
      botStep(g);
    }
    if (minute % 60 == 59) texts.push_back(app::saveRecordText(g, 1.7e12, "2026-3-9", {false, true}));
  }
  // A copy, so that the coins and level set here do not touch the garden played above.
  Garden rich = g;
  rich.s.coins = 1e9;
  rich.s.level = 30;
  for (int k = 0; k < 40; ++k) botStep(rich);
  // The play above moves in whole seconds; this step brings fractions into the saved numbers.
  rich.tick(0.3);
  texts.push_back(app::saveRecordText(rich, 1.7e12, "2026-12-31", {}));
  return texts;
}

// Picks a value that is plausible JSON but likely wrong where it lands: another type, a known or
// unknown name, or a number at an edge. 4294967297 is 2^32 + 1 and would shrink to 1 in 32 bits,
// 18446744073709551615 is 2^64 - 1 and does not fit a signed integer, and 30 and 31 lie on either
// side of the level limit.
Json oddValue(std::mt19937& random) {
  const Json values[] = {nullptr,
                         true,
                         false,
                         0,
                         -1,
                         1,
                         2.5,
                         -1e308,
                         1e308,
                         4294967297ULL,
                         18446744073709551615ULL,
                         std::numeric_limits<std::int64_t>::min(),
                         "",
                         "moonbell",
                         "tulip",
                         "fairy",
                         Json::array(),
                         Json::object(),
                         Json::array({nullptr, 3}),
                         Json{{"plant", "moonbell"}, {"n", 3}},
                         30,
                         31,
                         1e-320,
                         9007199254740993.0};
  return values[random() % std::size(values)];
}

// Replaces, removes or adds one value somewhere inside the record.
void mutateTree(Json& node, std::mt19937& random, int depth = 0) {
  // An empty container counts as a leaf, which also keeps the modulo below from dividing by zero.
  const bool container = (node.is_object() || node.is_array()) && !node.empty();
  // Below the root a whole branch is replaced one time in four; a root that still has members is
  // only changed from within.
  if (!container || (depth > 0 && random() % 4 == 0)) {
    node = oddValue(random);
    return;
  }
  const std::size_t index = random() % node.size();
  auto child = std::next(node.begin(), static_cast<std::ptrdiff_t>(index));
  // One case in six erases, one in six adds, and the other four descend, so most changes land
  // deeper in the tree.
  switch (random() % 6) {
    case 0:
      node.erase(child);
      return;
    case 1:
      if (node.is_object()) {
        const char* const keys[] = {"plots", "orders", "level", "rng",    "perks",  "wants", "plant",
                                    "n",     "got",    "grown", "garden", "v",      "extra"};
        // A key already present in this object is overwritten, not added twice.
        node[keys[random() % std::size(keys)]] = oddValue(random);
      } else
        node.push_back(oddValue(random));
      return;
    default:
      mutateTree(*child, random, depth + 1);
  }
}

void mutateText(std::string& text, std::mt19937& random) {
  // An earlier change may have cut the text to nothing, and the modulo below needs a length above
  // zero.
  if (text.empty()) return;
  const std::size_t at = random() % text.size();
  switch (random() % 4) {
    case 0:
      text[at] = static_cast<char>(random() % 128);
      break;
    case 1:
      text.erase(at, 1 + random() % 8);
      break;
    case 2:
      text.insert(at, text.substr(random() % text.size(), 1 + random() % 12));
      break;
    default:
      // Cuts the text off at this point, as a save interrupted halfway would be; at position 0
      // nothing remains.
      text.resize(at);
  }
}

// Takes one accepted record through play and a second save. The ASSERT inside ends only this
// function, so the caller has to look for failures itself.
void playThroughAndSave(const app::SaveRecord& record, std::mt19937& random) {
  Garden g(record.garden);
  expectInvariants(g);
  for (int second = 0; second < 60; ++second) {
    g.tick(1);
    // Runs one slot past both ends, since the queries and water must cope with indexes outside the
    // garden. Their results are dropped: only a crash or a broken invariant would matter here.
    for (int i = -1; i <= plotSlots; ++i) {
      g.ready(i);
      g.progress(i);
      g.timeLeft(i);
      g.water(i);
    }
  }
  for (const Upgrade& u : upgrades) g.canUpgrade(u.id);
  g.xpToNext();
  g.nextPlotCost();
  botStep(g);
  g.away(static_cast<double>(random() % 3000));
  expectInvariants(g);

  const std::string saved = app::saveRecordText(g, 1.7e12, record.gift, record.settings);
  const auto reloaded = app::parseSaveRecord(saved);
  ASSERT_TRUE(reloaded) << saved;
  EXPECT_EQ(reloaded->garden, g.s);
  Garden again(reloaded->garden);
  // Comparing texts as well as records catches a load that changes the garden while it is being
  // built.
  EXPECT_EQ(app::saveRecordText(again, 1.7e12, record.gift, record.settings), saved);
}

TEST(DamagedSaves, ThousandsOfMutationsNeverBreakTheGarden) {
  const std::vector<std::string> seeds = seedTexts();
  // A fixed seed makes each run use the same mutations, so a failure can be repeated.
  std::mt19937 random(20261216);
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text = seeds[random() % seeds.size()];
    // Every third round damages raw characters, which often stops the text from parsing; the
    // others change the parsed tree, so the result is still JSON and reaches the field checks.
    if (round % 3 == 0) {
      const int flips = 1 + static_cast<int>(random() % 3);
      for (int k = 0; k < flips; ++k) mutateText(text, random);
    } else {
      Json tree = Json::parse(text);
      const int changes = 1 + static_cast<int>(random() % 4);
      for (int k = 0; k < changes; ++k) mutateTree(tree, random);
      // With the replace handler, invalid UTF-8 in a string becomes a substitute character instead
      // of an exception from dump.
      text = tree.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    const auto record = app::parseSaveRecord(text);
    // Refusing a damaged text is a valid outcome.
    if (!record) continue;
    ++accepted;
    SCOPED_TRACE(text);
    playThroughAndSave(*record, random);
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(accepted, 1000) << "a good share of the mutations must reach the garden";
}

}  // namespace
}  // namespace sproutle::garden
