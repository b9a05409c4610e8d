/*
 * Drives gardens through botStep and checks what it plants, waters and buys. The single-step tests
 * set coins, level and plots directly in the record so that one decision stands alone, while the
 * last test lets the bot play twelve hours from several seeds. That long run also passes the
 * garden through the save and back every hour, so ticking, catch-up and saving are checked
 * together.
 */
#include "garden/bot.h"

#include <gtest/gtest.h>

#include "app/save_record.h"
#include "garden_fixtures.h"
#include "invariants.h"

namespace sproutle::garden {
namespace {

using namespace testing;

TEST(BotStep, WithNothingAffordablePlantsAndBuysNothing) {
  Garden g(1);
  g.s.coins = 4;
  botStep(g);
  EXPECT_EQ(g.s.coins, 4);
  EXPECT_TRUE(g.events.empty());
  EXPECT_EQ(g.ownedPlots(), 4);
}

TEST(BotStep, PlantsTheBestSeedForAShareOfTheCoinsThenWaters) {
  Garden g(1);
  g.s.level = 3;
  g.s.coins = 100;
  botStep(g);
  for (int i : {9, 10, 13, 14}) EXPECT_EQ(g.s.plots[i]->plant, findPlant("sunpetal")) << "plot " << i;
  // Four Sunpetals at 15 each take 100 down to 40, less than the 50 a fifth plot costs.
  EXPECT_EQ(g.s.coins, 40) << "the last share is exactly 15; no plot bought, reserve 80 kept";
  for (int i : {9, 10, 13, 14}) EXPECT_EQ(g.s.plots[i]->water, 30);
  botStep(g, {.water = false});
  // The queue is not cleared between the two steps, so four means that the second, with watering
  // off, added none.
  EXPECT_EQ(std::count_if(g.events.begin(), g.events.end(), [](const Event& e) { return e.t == EventKind::water; }), 4);
}

// Twenty planted plots at level 8, every upgrade maxed except the one under test.
Garden fullGardenShoppingFor(std::string_view upgrade) {
  Garden g(1);
  g.s.level = 8;
  ownPlots(g, 20);
  for (auto& plot : g.s.plots) plot = growing("moonbell", 1);
  // A name that matches no upgrade, such as "none", leaves them all at their maximum, with no
  // level left to buy.
  for (const Upgrade& u : upgrades) setPerk(g, u.id, u.id == upgrade ? 0 : u.max);
  for (const Decoration& d : decorations) g.s.decor.push_back(std::string(d.id));
  return g;
}

TEST(BotStep, TheReserveIsComparedWithTheWeightNotThePrice) {
  // The reserve at level 8 is twice the Starfruit's cost: 500.
  struct Case {
    std::string_view upgrade;
    double coins;
    bool bought;
  };
  // 1219 falls one coin short: 1219 - 720 = 499, although paying the real price of 600 would leave
  // 619.
  const Case cases[] = {
      {"fairy", 5000, true},  // 5000 - 0.7 x 5000 = 1500 reaches it, though the purchase leaves 0
      {"sprinkler", 1219, false}, {"sprinkler", 1220, true},  // 1220 - 1.2 x 600 = 500
  };
  for (const Case& k : cases) {
    Garden g = fullGardenShoppingFor(k.upgrade);
    g.s.coins = k.coins;
    botStep(g, {.water = false});
    EXPECT_EQ(g.perk(k.upgrade), k.bought ? 1 : 0) << k.upgrade << " with " << k.coins;
  }
}

TEST(BotStep, DecorationsWaitForAFullGarden) {
  Garden g = fullGardenShoppingFor("none");
  g.s.decor.clear();
  g.s.level = 30;
  g.s.plots[18] = std::nullopt;
  // With 19 plots owned the next one costs 759055.
  g.s.coins = 100000;  // lanterns are affordable, the last plot is not
  botStep(g, {.water = false});
  EXPECT_TRUE(g.s.decor.empty());
  EXPECT_EQ(g.s.coins, 100000);
  g.s.plots[18] = growing("moonbell", 1);
  botStep(g, {.water = false});
  EXPECT_FALSE(g.s.decor.empty());
  EXPECT_EQ(g.s.decor[0], "lanterns") << "the cheapest weight first";
}

// A garden played by the bot for hours keeps every promise and survives every save unchanged.
TEST(BotPlay, HoursOfPlayKeepInvariantsAndRoundTripThroughTheSave) {
  for (std::uint32_t seed : {1u, 7u, 12345u, 424242u, 16777216u}) {
    SCOPED_TRACE(seed);
    Garden g(seed);
    for (int hour = 0; hour < 12; ++hour) {
      // One round is an hour of garden time: 3000 seconds ticked singly, then 600 in one catch-up.
      for (int second = 0; second < 3000; ++second) {
        g.tick(1);
        if (second % 2 == 0) botStep(g, {.water = second % 10 == 0});
        g.events.clear();
        if (second % 500 == 0) {
          expectInvariants(g);
          expectPlotsOwnedInOrder(g);
        }
      }
      g.away(600);
      g.events.clear();

      const std::string text = app::saveRecordText(g, 1.7e12 + hour, "2026-1-5", {});
      const auto loaded = app::parseSaveRecord(text);
      ASSERT_TRUE(loaded);
      EXPECT_EQ(loaded->garden, g.s);
      Garden restored(loaded->garden);
      // Building a garden from a record must not alter it, or the second text would differ.
      EXPECT_EQ(app::saveRecordText(restored, 1.7e12 + hour, "2026-1-5", {}), text);
      if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GE(g.s.level, 10) << "the bot gets somewhere in twelve hours";
    EXPECT_GT(g.perk("fairy"), 0);
  }
}

}  // namespace
}  // namespace sproutle::garden
