/*
 * Pins the stored form of a game: the exact text written for a known garden, what the loader
 * accepts or replaces by defaults, and how both sides use the store. A garden goes out through
 * saveRecordText and comes back through parseSaveRecord; writeSaveRecord and loadSaveRecord put
 * the store between them. The number tests at the end cover the writer that the exact text depends
 * on.
 */
#include "app/save_record.h"

#include <gtest/gtest.h>

#include <map>

#include "garden/json_text.h"
#include "garden_fixtures.h"
#include "host/store.h"

namespace sproutle::app {
namespace {

using namespace garden;
using namespace garden::testing;

// A store kept in a map, which can be made to fail like a broken disk.
class FakeStore : public host::Store {
 public:
  std::map<std::string, std::string> values;
  bool failing = false;

  host::StoreRead read(const std::string& key) override {
    // A failed read and an absent key are different answers: the first reports failure with a
    // message, the second is a successful read without a value.
    if (failing) return {false, std::nullopt, "disk gone"};
    auto found = values.find(key);
    return {true, found == values.end() ? std::nullopt : std::optional(found->second), ""};
  }
  host::StoreStatus write(const std::string& key, const std::string& value) override {
    // Returns before touching the map, so a failed write keeps the earlier value.
    if (failing) return host::StoreStatus::failure("disk gone");
    values[key] = value;
    return host::StoreStatus::success();
  }
  host::StoreStatus remove(const std::string& key) override {
    values.erase(key);
    return host::StoreStatus::success();
  }
  host::StoreKeys keys() override { return {}; }
};

// A garden with fractional, whole and ordered fields in every part of the record.
Garden knownGarden() {
  Garden g(12345);
  g.s.plots[9] = growing("moonbell", 20, 0);
  // 0.1 + 0.2 is not exactly 0.3 as a double and needs 17 digits to survive a round trip, which
  // the text below shows as 0.30000000000000004.
  g.s.plots[10] = growing("sunpetal", 0.1 + 0.2, 12.5);
  g.s.coins = 1234;
  g.s.xp = 7;
  g.s.level = 2;
  // The entries stand in an order that is neither alphabetical nor sorted by amount. The text must
  // keep it, so a writer that sorts its keys would fail the comparison.
  g.s.perks = {{"fairy", 1}, {"can", 2}};
  g.s.decor = {"bench"};
  g.s.harvested = {{"sunpetal", 3}, {"moonbell", 1}};
  g.s.total = 4;
  g.s.earned = 240;
  g.s.lastSeed = "sunpetal";
  g.s.time = 1234.5;
  g.s.fairyT = 1e-7;
  return g;
}

// Null stands for a plot that is not owned, and an object with a null plant for an owned, empty
// one. Any change to key order, spacing or number form shows up here, even if the loader could
// still read the result.
const char* const knownText =
    R"({"v":1,"garden":{"v":1,"plots":[null,null,null,null,null,null,null,null,null,)"
    R"({"plant":"moonbell","grown":20,"water":0},{"plant":"sunpetal","grown":0.30000000000000004,"water":12.5},)"
    R"(null,null,{"plant":null,"grown":0,"water":0},{"plant":null,"grown":0,"water":0},null,null,null,null,null],)"
    R"("coins":1234,"xp":7,"level":2,"perks":{"fairy":1,"can":2},"orders":[)"
    R"({"id":1,"who":"Sage Lune","wants":[{"plant":"moonbell","n":19,"got":0}],"coins":145,"xp":32},)"
    R"({"id":2,"who":"Pip","wants":[{"plant":"moonbell","n":24,"got":0}],"coins":185,"xp":40}],)"
    R"("decor":["bench"],"harvested":{"sunpetal":3,"moonbell":1},"total":4,"earned":240,"lastSeed":"sunpetal",)"
    R"("time":1234.5,"fairyT":1e-7,"nextId":3,"rng":2399472631},)"
    R"("lastSeen":1765900000000,"gift":"2026-1-5","settings":{"sound":true,"music":false}})";

TEST(SaveRecord, KnownGardenIsWrittenByteForByte) {
  Garden g = knownGarden();
  EXPECT_EQ(saveRecordText(g, 1765900000000, "2026-1-5", {true, false}), knownText);
}

TEST(SaveRecord, RoundTripsUnchanged) {
  Garden g = knownGarden();
  const auto loaded = parseSaveRecord(knownText);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->garden, g.state());
  EXPECT_EQ(loaded->lastSeen, 1765900000000);
  EXPECT_EQ(loaded->gift, "2026-1-5");
  EXPECT_EQ(loaded->settings, (ui::Settings{true, false}));
  // Writing the loaded garden once more must give the same bytes, so saving and loading over and
  // over changes nothing. newOrder comes last because it moves the generator on, which would alter
  // the saved state.
  Garden restored(loaded->garden);
  EXPECT_EQ(saveRecordText(restored, 1765900000000, "2026-1-5", {true, false}), knownText);
  EXPECT_EQ(restored.newOrder(), g.newOrder()) << "the generator continues where it was saved";
}

// The version must be the number 1: 1.0 is equal to it, but the text "1" is not. The garden is
// judged as a script judges truth: null, false, zero and the empty text count as no garden, while
// an empty list, a text or true are accepted and read as a garden.
TEST(SaveRecord, LoaderAcceptsOnlyVersionOneWithAGarden) {
  struct Case {
    const char* text;
    bool accepted;
  };
  const Case cases[] = {
      {"", false},
      {"not json", false},
      {R"({"v":1,"garden":{})", false},
      {"[1]", false},
      {"1", false},
      {R"({"v":"1","garden":{}})", false},
      {R"({"v":2,"garden":{}})", false},
      {R"({"garden":{}})", false},
      {R"({"v":1})", false},
      {R"({"v":1,"garden":null})", false},
      {R"({"v":1,"garden":false})", false},
      {R"({"v":1,"garden":0})", false},
      {R"({"v":1,"garden":0.0})", false},
      {R"({"v":1,"garden":""})", false},
      {R"({"v":1,"garden":{}})", true},
      {R"({"v":1.0,"garden":{}})", true},
      {R"({"v":1,"garden":[]})", true},
      {R"({"v":1,"garden":"x"})", true},
      {R"({"v":1,"garden":true})", true},
  };
  for (const Case& k : cases) EXPECT_EQ(parseSaveRecord(k.text).has_value(), k.accepted) << k.text;
}

// Each setting falls back to on by itself, so a record that holds just music keeps sound at true.
// A wrong type is treated like an absent value and does not reject the record.
TEST(SaveRecord, SettingsGiftAndLastSeenDefaults) {
  auto r = parseSaveRecord(R"({"v":1,"garden":{},"settings":{"music":false}})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->settings, (ui::Settings{true, false}));
  EXPECT_EQ(r->gift, "") << "no gift taken yet";
  EXPECT_FALSE(r->lastSeen);
  r = parseSaveRecord(R"({"v":1,"garden":{},"settings":{"sound":"no","music":1},"gift":5,"lastSeen":"soon"})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->settings, (ui::Settings{true, true})) << "only yes/no values count";
  EXPECT_EQ(r->gift, "");
  EXPECT_FALSE(r->lastSeen);
}

// 4294967297 is 2^32 + 1 and leaves 1; -1 wraps to 2^32 - 1; 1e10 less twice 2^32 leaves
// 1410065408. 2^64 + 1 gives 0 and not 1, because it is too large for a 64-bit integer and rounds
// to 2^64 as a double. Fractions are cut off, and values that are not numbers read as 0.
TEST(SaveRecord, GeneratorStateIsReadModulo2To32) {
  struct Case {
    const char* rng;
    std::uint32_t state;
  };
  const Case cases[] = {{"4294967297", 1},        {"0", 0},      {"-1", 4294967295u}, {"1e10", 1410065408u},
                        {"18446744073709551617", 0}, {"7.9", 7}, {"\"7\"", 0},       {"null", 0}};
  for (const Case& k : cases) {
    const auto r = parseSaveRecord(std::string(R"({"v":1,"garden":{"rng":)") + k.rng + "}}");
    ASSERT_TRUE(r) << k.rng;
    EXPECT_EQ(r->garden.rng, k.state) << k.rng;
  }
  EXPECT_EQ(parseSaveRecord(R"({"v":1,"garden":{}})")->garden.rng, 0u) << "missing reads as 0";
}

TEST(SaveRecord, StoreHelpersUseTheSaveKeyAndSwallowFailures) {
  FakeStore store;
  EXPECT_FALSE(loadSaveRecord(store)) << "nothing stored";
  Garden g = knownGarden();
  writeSaveRecord(store, g, 1765900000000, "2026-1-5", {true, false});
  EXPECT_EQ(store.values.at("sproutle.save.v1"), knownText);
  ASSERT_TRUE(loadSaveRecord(store));
  EXPECT_EQ(loadSaveRecord(store)->garden, g.s);

  // While the store fails, loading gives no record and writing reports nothing to the caller. The
  // store is made to work again before its old text is checked.
  store.failing = true;
  EXPECT_FALSE(loadSaveRecord(store));
  writeSaveRecord(store, g, 1, "", {});
  store.failing = false;
  EXPECT_EQ(store.values.at("sproutle.save.v1"), knownText) << "a failed write leaves the old text";
}

// Plain digits are used up to 1e20 and down to 0.000001; beyond that the exponent form takes over,
// with a plus sign for large numbers. Negative zero loses its sign, which the strtod check allows
// because -0.0 equals 0.
TEST(NumberText, ShortestRoundTripInScriptForm) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},           {-0.0, "0"},         {20, "20"},         {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},      {-2.5, "-2.5"},     {1e21, "1e+21"},
      {1e20, "100000000000000000000"},         {1e-7, "1e-7"},     {0.000001, "0.000001"},
      {1.5e300, "1.5e+300"}, {5e-324, "5e-324"}, {123.456, "123.456"}, {1e-6 * 1.5, "0.0000015"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(numberText(k.value), k.text);
    EXPECT_EQ(std::strtod(k.text, nullptr), k.value) << k.text;
  }
  EXPECT_EQ(jsonText(jsonNumber(20.0)), "20") << "a whole double is written as an integer";
  // This is 2^53 + 2, which a double holds exactly, so its digits must come out unrounded.
  EXPECT_EQ(jsonText(jsonNumber(9007199254740994.0)), "9007199254740994");
}

}  // namespace
}  // namespace sproutle::app
