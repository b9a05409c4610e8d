/*
 * Checks the rules of the garden one action at a time: planting, watering, harvesting, experience,
 * purchases and requests. Most tests start from a seeded garden, write the wanted state straight
 * into its record and then call one method. They compare both the record and the event queue,
 * because an action reports to the rest of the game through that queue, which grows until the
 * caller clears it. Refused actions must leave both as they were.
 */
#include "garden/garden.h"

#include <gtest/gtest.h>

#include "garden_fixtures.h"

namespace sproutle::garden {
namespace {

using namespace testing;

TEST(NewGarden, StartsWithFourEmptyPlotsThirtyCoinsAndTwoRequests) {
  Garden g(12345);
  for (int i = 0; i < plotSlots; ++i) {
    const bool owned = i == 9 || i == 10 || i == 13 || i == 14;
    ASSERT_EQ(g.s.plots[i].has_value(), owned) << "plot " << i;
    if (owned) {
      EXPECT_EQ(*g.s.plots[i], Plot{});
    }
  }
  EXPECT_EQ(g.s.coins, 30);
  EXPECT_EQ(g.s.level, 1);
  EXPECT_EQ(g.s.lastSeed, "moonbell");
  ASSERT_EQ(g.s.orders.size(), 2u);
  EXPECT_EQ(g.s.orders[0].id, 1);
  EXPECT_EQ(g.s.orders[1].id, 2);
  EXPECT_EQ(g.s.nextId, 3);
  EXPECT_TRUE(g.events.empty());
  EXPECT_EQ(g.awayLeft, unlimited);
}

// The seed fixes names, crops, amounts and rewards, so a change in the order or number of random
// draws breaks this test, and would also change what existing seeds produce.
TEST(NewGarden, Seed12345AsksSageLuneAndPipForMoonbells) {
  Garden g(12345);
  const Request first{1, "Sage Lune", {{"moonbell", 19, 0}}, 145, 32};
  const Request second{2, "Pip", {{"moonbell", 24, 0}}, 185, 40};
  EXPECT_EQ(g.s.orders[0], first);
  EXPECT_EQ(g.s.orders[1], second);
  // Mulberry32 adds this constant to its state on each draw, so the distance from the start counts
  // the draws; the product wraps at 32 bits as the state does.
  EXPECT_EQ(g.state().rng, Mulberry32(12345).state() + 6 * 0x6D2B79F5u) << "six draws for two requests";
}

TEST(Garden, CopiesAreIndependent) {
  Garden g(5);
  Garden copy = g;
  ASSERT_TRUE(copy.plant(9, "moonbell"));
  EXPECT_FALSE(g.s.plots[9]->plant);
  EXPECT_TRUE(g.events.empty());
}

TEST(Plant, RefusalsChangeNothing) {
  Garden g(1);
  g.s.coins = 4;
  // Taken while the garden holds 4 coins. The coins are raised afterwards so that the later
  // refusals cannot be for lack of money, and set back to 4 before the whole record is compared.
  const GardenRecord before = g.s;
  EXPECT_FALSE(g.plant(9, "moonbell")) << "4 coins, costs 5";
  g.s.coins = 1000;
  EXPECT_FALSE(g.plant(9, "sunpetal")) << "level 2 seed at level 1";
  EXPECT_FALSE(g.plant(0, "moonbell")) << "locked plot";
  EXPECT_FALSE(g.plant(9, "tulip")) << "not in the catalogue";
  EXPECT_FALSE(g.plant(-1, "moonbell"));
  EXPECT_FALSE(g.plant(20, "moonbell"));
  g.s.coins = 4;
  EXPECT_EQ(g.s, before);
  EXPECT_TRUE(g.events.empty());
}

TEST(Plant, TakesTheCostSetsLastSeedAndQueues) {
  Garden g(1);
  g.s.level = 2;
  ASSERT_TRUE(g.plant(10, "sunpetal"));
  // 30 starting coins less 15 for the Sunpetal.
  EXPECT_EQ(g.s.coins, 15);
  EXPECT_EQ(*g.s.plots[10], growing("sunpetal"));
  EXPECT_EQ(g.s.lastSeed, "sunpetal");
  ASSERT_EQ(g.events.size(), 1u);
  EXPECT_EQ(g.events[0], (Event{.t = EventKind::plant, .plot = 10}));
  EXPECT_FALSE(g.plant(10, "moonbell")) << "already planted";
}

TEST(Water, RefusedAboveOneSecondLeftAndOnReadyOrEmptyPlots) {
  Garden g(1);
  // One level of the can raises the watering time from 30 to 60 seconds.
  setPerk(g, "can", 1);
  g.s.plots[9] = growing("moonbell", 0, 1);
  g.s.plots[10] = growing("moonbell", 0, 1.5);
  g.s.plots[13] = readyPlant("moonbell");
  EXPECT_TRUE(g.water(9));
  // One second was left, so extending would have given 61.
  EXPECT_EQ(g.s.plots[9]->water, 60) << "topped up to the full time, not extended";
  EXPECT_FALSE(g.water(10));
  EXPECT_FALSE(g.water(13)) << "ready";
  EXPECT_FALSE(g.water(14)) << "empty";
  EXPECT_FALSE(g.water(0)) << "locked";
  ASSERT_EQ(g.events.size(), 1u);
  EXPECT_EQ(g.events[0], (Event{.t = EventKind::water, .plot = 9}));
}

TEST(Queries, ReadinessProgressAndTimeLeft) {
  Garden g(1);
  g.s.plots[9] = readyPlant("moonbell");
  g.s.plots[10] = growing("glowshroom", 90, 10);
  EXPECT_TRUE(g.ready(9));
  EXPECT_EQ(g.progress(9), 1);
  EXPECT_EQ(g.timeLeft(9), 0);
  EXPECT_FALSE(g.ready(10));
  EXPECT_EQ(g.progress(10), 0.5);
  // Only 10 seconds of water remain, yet the estimate uses the doubled speed for all 90 seconds of
  // growth still missing.
  EXPECT_EQ(g.timeLeft(10), 45) << "watered: (180 - 90) / 2";
  setPerk(g, "sprinkler", 5);
  EXPECT_EQ(g.timeLeft(10), 30) << "(180 - 90) / (1.5 * 2)";
  // Locked, empty and out-of-range plots all answer the same way, so callers need no check of
  // their own first.
  for (int i : {0, 14, -3, 25}) {
    EXPECT_FALSE(g.ready(i));
    EXPECT_EQ(g.progress(i), 0);
    EXPECT_EQ(g.timeLeft(i), 0);
  }
}

// The coins are the same for a hand and a fairy harvest; only the experience is halved, rounded
// up. Moonbell at soil 3 pays 12 x 1.3 = 15.6, so 16, with 2 xp by hand and 1 by fairy.
TEST(Harvest, PaysWithGoldenSoilAndHalfXpForFairies) {
  struct Case {
    std::string_view plant;
    int soil;
    bool automatic;
    double coins, xp;
  };
  const Case cases[] = {
      {"moonbell", 3, false, 16, 2},
      {"moonbell", 3, true, 16, 1},
      {"sunpetal", 0, true, 40, 3},  // ceil(5 / 2)
  };
  for (const Case& k : cases) {
    Garden g(1);
    g.s.level = 2;
    setPerk(g, "soil", k.soil);
    g.s.plots[14] = Plot{findPlant(k.plant), findPlant(k.plant)->grow, 7};
    ASSERT_TRUE(g.harvest(14, k.automatic));
    EXPECT_EQ(g.s.coins, 30 + k.coins);
    EXPECT_EQ(g.s.earned, k.coins);
    EXPECT_EQ(g.s.xp, k.xp);
    EXPECT_EQ(g.s.total, 1);
    EXPECT_EQ(*g.s.plots[14], Plot{}) << "emptied, water cleared";
    ASSERT_FALSE(g.events.empty());
    // The event carries the plant's full xp even for a fairy harvest, so it can differ from what
    // was credited: 5 against 3 for the Sunpetal.
    const Event expected{.t = EventKind::harvest, .plot = 14, .coins = k.coins, .xp = findPlant(k.plant)->xp,
                         .plant = k.plant, .automatic = k.automatic};
    EXPECT_EQ(g.events[0], expected);
  }
}

TEST(Harvest, CountsPerPlantAndRefusesUnreadyPlots) {
  Garden g(1);
  g.s.plots[9] = readyPlant("moonbell");
  g.s.plots[10] = readyPlant("moonbell");
  // Moonbell needs 20, and readiness is not rounded.
  g.s.plots[13] = growing("moonbell", 19.99);
  EXPECT_FALSE(g.harvest(13));
  EXPECT_FALSE(g.harvest(14));
  ASSERT_TRUE(g.harvest(9));
  ASSERT_TRUE(g.harvest(10));
  ASSERT_EQ(g.s.harvested.size(), 1u);
  EXPECT_EQ(g.s.harvested[0], (HarvestCount{"moonbell", 2}));
}

// A single Moonbell moves both requests on, from 0 to 1 and from 1 to 2; it is not shared out or
// used up by the first. The Sunpetal want stays untouched.
TEST(Harvest, OneHarvestCountsOncePerRequestThatNeedsTheCrop) {
  Garden g(1);
  g.s.level = 2;
  g.s.orders = {requestFor(1, {{"moonbell", 3, 0}}), requestFor(2, {{"sunpetal", 2, 0}, {"moonbell", 5, 1}})};
  g.s.plots[9] = readyPlant("moonbell");
  ASSERT_TRUE(g.harvest(9));
  EXPECT_EQ(g.s.orders[0].wants[0].got, 1);
  EXPECT_EQ(g.s.orders[1].wants[0].got, 0);
  EXPECT_EQ(g.s.orders[1].wants[1].got, 2);
}

TEST(Harvest, CompleteRequestsAreAnnouncedOncePerQueue) {
  Garden g(1);
  // Request 1 starts complete and request 2 stays far from it, so every order event counted below
  // belongs to request 1.
  g.s.orders = {requestFor(1, {{"moonbell", 2, 2}}), requestFor(2, {{"moonbell", 9, 0}})};
  g.s.plots[9] = readyPlant("moonbell");
  g.s.plots[10] = readyPlant("moonbell");
  g.s.plots[13] = readyPlant("moonbell");
  auto orderEvents = [&] {
    return std::count_if(g.events.begin(), g.events.end(), [](const Event& e) { return e.t == EventKind::order; });
  };
  g.harvest(9);
  g.harvest(10);
  EXPECT_EQ(orderEvents(), 1) << "request 1 was complete already; announced once per queue";
  EXPECT_EQ(g.s.orders[0].wants[0].got, 2) << "deliveries beyond n do not count";
  g.events.clear();
  g.harvest(13);
  EXPECT_EQ(orderEvents(), 1) << "announced again after the queue was emptied";
  EXPECT_EQ(g.events.back(), (Event{.t = EventKind::order, .id = 1}));
}

// One award can pass several levels: 26 of the 123 go to level 2 and the remaining 97 to level 3,
// leaving 0. Each level passed queues its own event, and the request that level 3 adds queues
// none.
TEST(AddXp, From123AtLevelOneReachesLevelThreeWithAThirdRequest) {
  Garden g(12345);
  g.addXp(123);
  EXPECT_EQ(g.s.level, 3);
  EXPECT_EQ(g.s.xp, 0);
  ASSERT_EQ(g.events.size(), 2u);
  EXPECT_EQ(g.events[0], (Event{.t = EventKind::level, .level = 2, .unlocks = {"Sunpetal"}}));
  EXPECT_EQ(g.events[1], (Event{.t = EventKind::level, .level = 3, .unlocks = {"Glowshroom"}}));
  ASSERT_EQ(g.s.orders.size(), 3u);
  EXPECT_EQ(g.s.orders[2].id, 3);
}

TEST(AddXp, AtLevelThirtyOnlyAddsXp) {
  Garden g(1);
  g.s.level = 30;
  g.addXp(1e7);
  EXPECT_EQ(g.s.level, 30);
  EXPECT_EQ(g.s.xp, 1e7);
  EXPECT_TRUE(g.events.empty());
  // The curve still gives a figure at the top level, although 1e7 xp, far above it, brings no
  // further level.
  EXPECT_EQ(g.xpToNext(), 295532);
}

// The return value is the index of the opened plot, or -1 when nothing was bought.
TEST(BuyPlot, OpensPlotsInUnlockOrder) {
  Garden g(1);
  g.s.coins = 50;
  EXPECT_EQ(g.buyPlot(), 5);
  EXPECT_EQ(g.s.coins, 0);
  EXPECT_EQ(g.s.plots[5], Plot{});
  EXPECT_EQ(g.buyPlot(), -1) << "95 coins needed";
  g.s.coins = 1e9;
  // The fifteen plots left cost 1602345 together, so coins cannot stop this loop.
  for (int k = 5; k < plotSlots; ++k) EXPECT_EQ(g.buyPlot(), plotUnlockOrder[k]);
  // Zero means that no plot is left to sell, not that one is free.
  EXPECT_EQ(g.nextPlotCost(), 0);
  EXPECT_EQ(g.buyPlot(), -1);
  EXPECT_TRUE(g.events.empty()) << "purchases queue nothing";
}

TEST(Upgrades, PricesLevelsAndLimits) {
  Garden g(1);
  // More than any upgrade costs, so the refusals that follow come from the level or the name.
  g.s.coins = 1e9;
  EXPECT_FALSE(g.canUpgrade("sprinkler")) << "needs level 4 whatever the coins";
  EXPECT_FALSE(g.buyUpgrade("can")) << "needs level 2";
  // An unknown upgrade costs 0, and so does one at its maximum further down; canUpgrade is what
  // tells whether a purchase is possible.
  EXPECT_EQ(g.upgradeCost("moon"), 0);
  EXPECT_FALSE(g.canUpgrade("moon"));
  g.s.level = 2;
  for (double price : {120, 900, 6000, 40000}) {
    EXPECT_EQ(g.upgradeCost("can"), price);
    const double before = g.s.coins;
    ASSERT_TRUE(g.buyUpgrade("can"));
    EXPECT_EQ(g.s.coins, before - price);
  }
  EXPECT_EQ(g.perk("can"), 4);
  // 30 seconds plus 30 for each of the four levels.
  EXPECT_EQ(g.waterTime(), 150);
  EXPECT_EQ(g.upgradeCost("can"), 0);
  EXPECT_FALSE(g.buyUpgrade("can"));
  g.s.level = 8;
  g.s.coins = 4999;
  EXPECT_FALSE(g.canUpgrade("fairy"));
  g.s.coins = 5000;
  EXPECT_TRUE(g.buyUpgrade("fairy"));
  // Upgrades appear in the order they were first bought, and the refused sprinkler left no entry.
  EXPECT_EQ(g.s.perks, (std::vector<Perk>{{"can", 4}, {"fairy", 1}}));
}

TEST(Decorations, BoughtOnceAtTheirLevel) {
  Garden g(1);
  g.s.coins = 1e8;
  EXPECT_FALSE(g.buyDecor("bench")) << "level 6";
  g.s.level = 6;
  EXPECT_TRUE(g.buyDecor("bench"));
  EXPECT_TRUE(g.buyDecor("lanterns"));
  EXPECT_FALSE(g.buyDecor("bench"));
  EXPECT_FALSE(g.buyDecor("statue"));
  EXPECT_EQ(g.s.decor, (std::vector<std::string>{"bench", "lanterns"}));
  // The bench and the lanterns cost 10000 together; the refused second bench and the unknown
  // statue took nothing.
  EXPECT_EQ(g.s.coins, 1e8 - 10000);
}

TEST(State, CarriesTheGeneratorAndIsTheLiveRecord) {
  Garden g(12345);
  // Draws from the generator, so the position stored in the record has to be brought up to date by
  // state().
  g.newOrder();
  GardenRecord& live = g.state();
  EXPECT_EQ(live.rng, g.rng.state());
  // The same object, not a copy: changes made through the reference change the garden.
  EXPECT_EQ(&live, &g.s);
}

}  // namespace
}  // namespace sproutle::garden
