// Hostile save texts: sizes the rules never make, numbers no garden reaches, ids at the edge of
// what a double counts. Each is read into a small, playable garden whose saves stay small and
// never hold a null where a number belongs. (How fast they load is measured in bench/.)
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/save_record.h"
#include "garden/bot.h"
#include "garden/json_text.h"
#include "garden_fixtures.h"

namespace sproutle::garden {
namespace {

using Json = nlohmann::ordered_json;
using namespace testing;

// A complete want for a known crop, so that lists built from it are odd in their length and
// repetition, not in their entries.
constexpr const char* aWant = R"({"plant":"moonbell","n":3,"got":0})";

// Joins count copies with commas and leaves none at the end, since JSON allows no trailing comma:
// three copies of "a" give "a,a,a". The reserve counts one comma per item, which keeps the
// million-entry texts from growing step by step.
std::string repeated(const std::string& item, std::size_t count) {
  std::string out;
  out.reserve((item.size() + 1) * count);
  for (std::size_t i = 0; i < count; ++i) {
    if (i) out += ',';
    out += item;
  }
  return out;
}

// A save record around a garden text, as the game stores it.
std::string saveAround(const std::string& garden) {
  return R"({"v":1,"garden":)" + garden + R"(,"lastSeen":1765900000000,"gift":"","settings":{"sound":true,"music":true}})";
}

// Goes through a Garden instead of writing the record straight back, so the size measured is that
// of a save made after the game has taken the record over.
std::string savedAgain(const app::SaveRecord& record) {
  Garden g(record.garden);
  return app::saveRecordText(g, 1765900000000, record.gift, record.settings);
}

// Each case builds its text in a function, so the huge strings exist one at a time while their
// case runs. The check then looks at the one part of the garden that the text blew up.
TEST(LoaderBounds, OversizedListsAndTextsLoadAsASmallGarden) {
  struct Case {
    const char* name;
    std::function<std::string()> garden;
    std::function<void(const GardenRecord&)> check;
  };
  const Case cases[] = {
      {"1e5 wants in one request",
       [] { return R"({"orders":[{"id":1,"who":"Pip","wants":[)" + repeated(aWant, 100000) + "]}]}"; },
       [](const GardenRecord& r) {
         // ASSERT stops the check here if the request was dropped, because the next line indexes
         // into the list.
         ASSERT_EQ(r.orders.size(), 1u);
         EXPECT_EQ(r.orders[0].wants.size(), 1u) << "the same crop is wanted once";
       }},
      {"1e6 wants in one request, two crops",
       [] {
         return R"({"orders":[{"id":1,"wants":[{"plant":"sunpetal","n":4},)" + repeated(aWant, 1000000) + "]}]}";
       },
       [](const GardenRecord& r) {
         ASSERT_EQ(r.orders.size(), 1u);
         EXPECT_EQ(r.orders[0].wants.size(), 2u);
       }},
      {"1e6 requests",
       [] {
         return R"({"orders":[)" + repeated(R"({"id":1,"who":"Pip","wants":[)" + std::string(aWant) + "]}", 1000000) +
                "]}";
       },
       [](const GardenRecord& r) { EXPECT_LE(r.orders.size(), bounds::requestsRead); }},
      {"1e6 plots",
       [] { return R"({"plots":[)" + repeated(R"({"plant":"moonbell","grown":3,"water":0})", 1000000) + "]}"; },
       [](const GardenRecord& r) {
         // The text lists far more plots than there are slots, so each slot must be filled, and
         // with the entry's own values.
         for (const auto& plot : r.plots) EXPECT_EQ(plot, growing("moonbell", 3));
       }},
      {"harvested with 1e5 unknown keys",
       [] {
         std::string keys;
         for (int i = 0; i < 100000; ++i) keys += "\"weed" + std::to_string(i) + "\":1,";
         return R"({"harvested":{)" + keys + R"("moonbell":7}})";
       },
       [](const GardenRecord& r) { EXPECT_EQ(r.harvested, (std::vector<HarvestCount>{{"moonbell", 7}})); }},
      {"a 10 MB villager name",
       [] {
         return R"({"orders":[{"id":1,"who":")" + std::string(10'000'000, 'x') + R"(","wants":[)" + aWant + "]}]}";
       },
       [](const GardenRecord& r) {
         // The overlong name is dropped whole, not cut short, and the request that carried it
         // stays.
         ASSERT_EQ(r.orders.size(), 1u);
         EXPECT_EQ(r.orders[0].who, "");
       }},
      {"1e6 decorations and 1e5 unknown garden fields",
       [] {
         std::string fields;
         for (int i = 0; i < 100000; ++i) fields += "\"f" + std::to_string(i) + "\":[1],";
         return "{" + fields + R"("decor":[)" + repeated(R"("bench")", 1000000) + "]}";
       },
       [](const GardenRecord& r) { EXPECT_EQ(r.decor, std::vector<std::string>{"bench"}); }},
      {"lists nested a million deep",
       [] { return R"({"plots":)" + std::string(1000000, '[') + std::string(1000000, ']') + "}"; },
       [](const GardenRecord& r) { EXPECT_FALSE(r.plots[0]); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const auto record = app::parseSaveRecord(saveAround(k.garden()));
    ASSERT_TRUE(record) << "the rest of the record is still a garden";
    k.check(record->garden);
    EXPECT_LT(savedAgain(*record).size(), 4096u) << "later saves stay small";
  }
}

TEST(LoaderBounds, InvalidTextIsRejected) {
  // The rejected texts are: a backslash followed by x, which the raw string keeps as written and
  // JSON has no such escape; a number too large for a double; a record cut off at 30 characters,
  // just after the colon of "lastSeen"; and a complete record with a zero byte behind it.
  for (const std::string& text : {saveAround(R"({"orders":[{"who":"\xff"}]})"), saveAround(R"({"coins":1e309})"),
                                 saveAround("{}").substr(0, 30), std::string(R"({"v":1,"garden":{}})") + '\0'}) {
    EXPECT_FALSE(app::parseSaveRecord(text)) << text;
  }
}

// Every number a record holds, set to 1e308 (and -1e308), then a session of play and a save.
TEST(LoaderBounds, HugeNumbersPlayAndSaveWithoutNulls) {
  const char* const paths[] = {"/coins",          "/xp",          "/level",          "/total",
                               "/earned",         "/time",        "/fairyT",         "/nextId",
                               "/rng",            "/plots/9/grown", "/plots/9/water", "/orders/0/id",
                               "/orders/0/coins", "/orders/0/xp", "/orders/0/wants/0/n", "/orders/0/wants/0/got",
                               "/perks/fairy",    "/perks/soil",  "/harvested/moonbell"};
  // Prepares a garden in which the paths above lead to real values: a JSON pointer would otherwise
  // create the member it does not find. The ready plant on plot 9 and the filled first request
  // also give the harvest and the claim below something to act on.
  Garden base(99);
  ownPlots(base, 20);
  base.s.plots[9] = readyPlant("moonbell");
  base.s.perks = {{"fairy", 4}, {"soil", 5}};
  base.s.harvested = {{"moonbell", 1}};
  base.s.orders[0].wants = {{"moonbell", 2, 2}};
  for (const char* path : paths) {
    for (const double huge : {1e308, -1e308}) {
      SCOPED_TRACE(std::string(path) + " = " + std::to_string(huge));
      Json garden = toJson(base.state());
      garden[Json::json_pointer(path)] = huge;
      // 1e308 is still a finite double, so the text is valid JSON and must load; bringing the
      // number into range is left to the loader.
      auto record = app::parseSaveRecord(saveAround(garden.dump()));
      ASSERT_TRUE(record);
      Garden g(record->garden);
      // The results of these calls are not checked, as they may depend on which number was made
      // huge. They are here to push that number through the sums of harvesting, claiming, bot play
      // and the longest absence that is caught up, 28800 seconds.
      g.harvest(9);
      g.claim(g.s.orders[0].id);
      for (int k = 0; k < 30; ++k) botStep(g);
      g.away(28800);
      // Takes the coins to their ceiling whatever the play did, so the save below is also tested
      // with the largest amount.
      g.s.coins = addAmount(g.s.coins, 1e308);
      const std::string saved = app::saveRecordText(g, 1765900000000, "", {});
      Json again = Json::parse(saved)["garden"];
      // A plot may itself be null when it is not owned, so the numbers are looked at just in those
      // that are objects.
      for (const auto& plot : again["plots"]) {
        if (plot.is_object()) {
          EXPECT_TRUE(plot["grown"].is_number() && plot["water"].is_number()) << saved;
        }
      }
      // Plots hold null for good reasons, such as the plant of an empty plot. With them gone, a
      // null in the rest would mean that a number was not written as one.
      again.erase("plots");
      EXPECT_EQ(again.dump().find("null"), std::string::npos) << saved;
      EXPECT_LE(g.s.coins, bounds::largestAmount);
      EXPECT_LE(g.s.xp, bounds::largestAmount);
      const auto reread = app::parseSaveRecord(saved);
      ASSERT_TRUE(reread);
      EXPECT_EQ(reread->garden, g.s) << "a save reads back as the same garden";
    }
  }
}

// Below 2^53 a double holds whole numbers exactly, so amounts that stop there can still be saved
// and read back without drifting.
TEST(LoaderBounds, SumsStopBelow2To53) {
  EXPECT_EQ(addAmount(bounds::largestAmount, 1e308), bounds::largestAmount);
  EXPECT_EQ(addAmount(5, 1e308), bounds::largestAmount);
  // NaN and infinity count as nothing added, unlike 1e308, which is finite and fills the amount to
  // its ceiling. The lower end is held too: 5 - 10 gives 0, not -5.
  EXPECT_EQ(addAmount(5, std::nan("")), 5);
  EXPECT_EQ(addAmount(5, INFINITY), 5);
  EXPECT_EQ(addAmount(5, -10), 0);

  Garden g(3);
  g.s.coins = bounds::largestAmount;
  g.s.earned = bounds::largestAmount;
  g.s.plots[9] = readyPlant("moonbell");
  ASSERT_TRUE(g.harvest(9));
  // The harvest itself still succeeds at the ceiling; its payment is what gets cut off.
  EXPECT_EQ(g.s.coins, bounds::largestAmount);
  // The number writer turns to exponents at 1e21, far above 2^53, so an "e+" would mean that an
  // amount had escaped its bound.
  EXPECT_EQ(jsonText(toJson(g.state())).find("e+"), std::string::npos) << "every amount is written in full";
}

// Ids at and past 2^53 (where doubles stop counting in ones) and ids shared by two requests get
// fresh ones, so every request can still be claimed after a reload.
TEST(LoaderBounds, RequestIdsStayUniqueAndClaimableAcrossReloads) {
  // The first id is 2^53 - 1. The second is 2^53 + 1, which a double cannot hold and would round
  // to 2^53.
  const std::string garden =
      R"({"level":1,"orders":[)"
      R"({"id":9007199254740991,"who":"Pip","wants":[{"plant":"moonbell","n":2,"got":2}],"coins":10,"xp":1},)"
      R"({"id":9007199254740993,"who":"Mira","wants":[{"plant":"moonbell","n":2,"got":2}],"coins":10,"xp":1}],)"
      R"("nextId":9007199254740994})";
  auto record = app::parseSaveRecord(saveAround(garden));
  ASSERT_TRUE(record);
  for (int reload = 0; reload < 3; ++reload) {
    SCOPED_TRACE(reload);
    Garden g(record->garden);
    ASSERT_EQ(g.s.orders.size(), 2u);
    // Both ids are copied before claiming, because a claim puts a new request with another id in
    // the same place.
    const auto first = g.s.orders[0].id, second = g.s.orders[1].id;
    EXPECT_NE(first, second);
    EXPECT_LT(std::max(first, second), g.s.nextId);
    EXPECT_LE(g.s.nextId, bounds::largestRequestId + 1 + bounds::requestsRead);
    // Filled by hand on each round, since the requests that replaced the claimed ones have no
    // deliveries yet.
    g.s.orders[0].wants = {{"moonbell", 2, 2}};
    g.s.orders[1].wants = {{"moonbell", 2, 2}};
    EXPECT_TRUE(g.claim(second));
    EXPECT_TRUE(g.claim(first));
    EXPECT_NE(g.s.orders[0].id, g.s.orders[1].id);
    record = app::parseSaveRecord(app::saveRecordText(g, 1765900000000, "", {}));
    ASSERT_TRUE(record);
  }

  // Both requests carry id 5 and nextId lags behind them at 2. The first keeps 5, the second gets
  // 6, and the counter moves on to 7.
  const auto shared = app::parseSaveRecord(saveAround(
      R"({"orders":[{"id":5,"wants":[{"plant":"moonbell","n":2}]},{"id":5,"wants":[{"plant":"moonbell","n":2}]}],"nextId":2})"));
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->garden.orders[0].id, 5);
  EXPECT_EQ(shared->garden.orders[1].id, 6);
  EXPECT_EQ(shared->garden.nextId, 7);
}

// A garden that reaches the largest id while playing numbers its requests again from 1: every
// request stays claimable, ids stay unique and exact, and a reload keeps them.
TEST(LoaderBounds, RequestIdsPastTheLargestStartAgainFromOne) {
  GardenRecord r = app::parseSaveRecord(saveAround("{}"))->garden;
  // With an empty board the Garden constructor has to make two requests itself. Starting one below
  // the largest id, they take the last two ids, so the next claim is the one that runs past the
  // end.
  r.orders.clear();
  r.nextId = bounds::largestRequestId - 1;
  Garden g(r);
  ASSERT_EQ(g.s.orders.size(), 2u);
  EXPECT_EQ(g.s.orders[1].id, bounds::largestRequestId);
  for (int claimed = 0; claimed < 3; ++claimed) {
    SCOPED_TRACE(claimed);
    g.s.orders[0].wants = {{"moonbell", 2, 2}};
    ASSERT_TRUE(g.claim(g.s.orders[0].id));
    ASSERT_EQ(g.s.orders.size(), 2u);
    EXPECT_NE(g.s.orders[0].id, g.s.orders[1].id);
    EXPECT_GT(g.s.nextId, std::max(g.s.orders[0].id, g.s.orders[1].id));
    // The counter may stand one past the largest id, as it names the next id and not one in use.
    EXPECT_LE(g.s.nextId, bounds::largestRequestId + 1);
    const auto again = app::parseSaveRecord(app::saveRecordText(g, 1765900000000, "", {}));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->garden, g.s);
  }
  // Without new numbering the counter would still be close to the largest id after three claims.
  EXPECT_LT(g.s.nextId, 10) << "the ids started again from 1";
}

}  // namespace
}  // namespace sproutle::garden
