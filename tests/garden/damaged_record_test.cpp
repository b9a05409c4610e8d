// How damaged saves are read: each case keeps what can be trusted and leaves a playable garden.
#include <gtest/gtest.h>

#include <functional>

#include "garden/garden.h"
#include "garden/record.h"

namespace sproutle::garden {
namespace {

using Json = nlohmann::ordered_json;

// The text must be valid JSON, because this parse throws otherwise; the damage in these cases lies
// in the types and values.
GardenRecord read(const char* gardenJson) { return gardenRecordFromJson(Json::parse(gardenJson)); }

TEST(DamagedRecord, SafeReadings) {
  struct Case {
    const char* garden;
    std::function<void(const GardenRecord&)> check;
  };
  // Each check names only the fields its text damages. Between them the cases show three outcomes:
  // a number out of range is pulled to the nearest limit, a value of the wrong type falls back to
  // a default, and an entry that names nothing in the catalogue is dropped or emptied.
  const Case cases[] = {
      {R"({})",
       [](const GardenRecord& r) {
         EXPECT_TRUE(r.plots[9] && r.plots[10] && r.plots[13] && r.plots[14]) << "starting plots";
         EXPECT_EQ(r.level, 1);
         EXPECT_EQ(r.nextId, 1);
         EXPECT_EQ(r.lastSeed, "moonbell");
       }},
      {R"({"plots":[null,{"plant":"tulip","grown":5,"water":3},{"plant":7},{"plant":"moonbell","grown":-4,"water":"x"},
                    {"plant":"moonbell","grown":900,"water":12.5},5,"plot"]})",
       [](const GardenRecord& r) {
         EXPECT_FALSE(r.plots[0]);
         // The plot itself stays owned, so the player loses the crop but not the land.
         EXPECT_EQ(r.plots[1], Plot{}) << "unknown plant: an empty plot";
         EXPECT_EQ(r.plots[2], Plot{});
         // Both -4 and the text "x" read as 0, while the plant is kept.
         EXPECT_EQ(r.plots[3], Plot(findPlant("moonbell"), 0, 0));
         EXPECT_EQ(r.plots[4], Plot(findPlant("moonbell"), 20, 12.5)) << "grown held at grow";
         EXPECT_FALSE(r.plots[5]);
         EXPECT_FALSE(r.plots[6]);
         EXPECT_FALSE(r.plots[19]) << "a short list leaves the rest locked";
       }},
      {R"({"coins":-50,"xp":"lots","level":99,"total":3.7,"earned":1e300})",
       [](const GardenRecord& r) {
         EXPECT_EQ(r.coins, 0);
         EXPECT_EQ(r.xp, 0);
         EXPECT_EQ(r.level, 30);
         // Counts lose their fraction: 3.7 becomes 3.
         EXPECT_EQ(r.total, 3);
         EXPECT_EQ(r.earned, bounds::largestAmount) << "amounts stay below 2^53";
       }},
      {R"({"level":0,"perks":{"fairy":9,"can":-2,"moon":3,"soil":"x","sprinkler":2}})",
       [](const GardenRecord& r) {
         EXPECT_EQ(r.level, 1);
         // Levels are held between 0 and the upgrade's maximum, so 9 becomes 4 and -2 becomes 0.
         // The unknown "moon" and the unreadable "soil" leave no entry, and the rest keep the
         // order of the text.
         EXPECT_EQ(r.perks, (std::vector<Perk>{{"fairy", 4}, {"can", 0}, {"sprinkler", 2}}));
       }},
      {R"({"orders":[{"id":4,"who":"Mira","wants":[{"plant":"moonbell","got":1},{"plant":"sunpetal","n":3,"got":9}],
                      "coins":"x","xp":5},
                     {"id":5,"wants":[{"plant":"tulip","n":3}]}, 7, {"id":9,"who":3,"wants":"none"},
                     {"id":12,"who":"Pip","wants":[{"plant":"moonbell","n":2.5,"got":-1}],"coins":20,"xp":3}],
           "nextId":2})",
       [](const GardenRecord& r) {
         // Request 5 goes because its only want names an unknown plant, 9 because its wants are
         // not a list, and the bare 7 because it is not an object.
         ASSERT_EQ(r.orders.size(), 2u);
         EXPECT_EQ(r.orders[0], (Request{4, "Mira", {{"sunpetal", 3, 3}}, 0, 5})) << "a want without n is dropped";
         EXPECT_EQ(r.orders[1], (Request{12, "Pip", {{"moonbell", 2, 0}}, 20, 3}));
         // The stored 2 is raised past the highest id kept, 12 + 1 = 13.
         EXPECT_EQ(r.nextId, 13) << "ids are never reused";
       }},
      {R"({"orders":{"id":1},"decor":["bench","statue","bench",4,"lanterns"],"harvested":{"moonbell":2,"tulip":4,"sunpetal":"x"},
           "lastSeed":"tulip","time":-3,"fairyT":"soon"})",
       [](const GardenRecord& r) {
         EXPECT_TRUE(r.orders.empty());
         // The second "bench" is a duplicate, "statue" is unknown and 4 is not a name.
         EXPECT_EQ(r.decor, (std::vector<std::string>{"bench", "lanterns"}));
         EXPECT_EQ(r.harvested, (std::vector<HarvestCount>{{"moonbell", 2}}));
         EXPECT_EQ(r.lastSeed, "moonbell");
         EXPECT_EQ(r.time, 0);
         EXPECT_EQ(r.fairyT, 0);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.garden);
    k.check(read(k.garden));
  }
}

TEST(DamagedRecord, AGardenTopsItsRequestsUpToTheDueCount) {
  Garden few(read(R"({"level":5,"orders":"none","nextId":40})"));
  // Level 5 is due three requests, and the new ones take their ids from nextId, starting at 40.
  ASSERT_EQ(few.s.orders.size(), 3u);
  EXPECT_EQ(few.s.orders[0].id, 40);
  GardenRecord many = read(R"({"level":2})");
  // Five requests at level 2, where two are due: the oldest in the list stay and the surplus at
  // the end is cut.
  for (int id = 1; id <= 5; ++id) many.orders.push_back({id, "Mira", {{"moonbell", 2, 0}}, 10, 2});
  Garden trimmed(many);
  ASSERT_EQ(trimmed.s.orders.size(), 2u);
  EXPECT_EQ(trimmed.s.orders[1].id, 2);
}

TEST(DamagedRecord, NonObjectGardensReadAsAFreshLayout) {
  // All four are valid JSON of another type than an object, which must read like an empty object.
  for (const char* garden : {"true", "\"x\"", "[1,2]", "17"}) {
    Garden g(read(garden));
    EXPECT_EQ(g.ownedPlots(), 4) << garden;
    EXPECT_EQ(g.s.orders.size(), 2u);
  }
}

}  // namespace
}  // namespace sproutle::garden
