/*
 * Follows a request through its life: newOrder makes one from the generator, the level and the
 * owned plots, claim pays for a complete one, and skipOrder swaps one out. Claiming and skipping
 * put the new request in the old one's place, while newOrder by itself just returns it. Because
 * the generator decides the contents, the tests also compare its state to count draws.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "garden/garden.h"
#include "garden_fixtures.h"

namespace sproutle::garden {
namespace {

using namespace testing;

// Level 5, 8 plots, nextId 7, three requests already on the board, generator freshly seeded with 7.
Garden seedSevenGarden() {
  Garden g(1);
  g.s.level = 5;
  ownPlots(g, 8);
  g.s.orders = {requestFor(4, {{"moonbell", 2, 0}}), requestFor(5, {{"moonbell", 2, 0}}),
                requestFor(6, {{"moonbell", 2, 0}})};
  g.s.nextId = 7;
  // Set after construction, because the constructor has already used draws for the garden's first
  // requests.
  g.rng = Mulberry32(7);
  return g;
}

// The first draw decides the chance of a second want, the next three shuffle the candidate plants,
// two set the counts and the last picks the villager. The shuffle's 0.0620, 0.9769 and 0.6990 put
// the second candidate ahead of the first.
TEST(NewOrder, SeedSevenWorkedExampleDrawByDraw) {
  Mulberry32 draws(7);
  const double expected[] = {0.0117, 0.0620, 0.9769, 0.6990, 0.5214, 0.4055, 0.4662};
  for (double d : expected) EXPECT_NEAR(draws.next(), d, 5e-5);

  Garden g = seedSevenGarden();
  const Request r = g.newOrder();
  EXPECT_EQ(r.wants, (std::vector<Want>{{"glowshroom", 5, 0}, {"sunpetal", 14, 0}}));
  EXPECT_EQ(r.coins, 705);
  EXPECT_EQ(r.xp, 106);
  EXPECT_EQ(r.id, 7);
  EXPECT_EQ(r.who, "Sage Lune");
  EXPECT_EQ(g.s.nextId, 8);
  // The separate generator was advanced seven times above, so equal states mean that newOrder took
  // the same number of draws.
  EXPECT_EQ(g.rng, draws) << "exactly seven draws";
  EXPECT_EQ(g.s.orders.size(), 3u) << "newOrder does not add the request";
}

TEST(NewOrder, LevelOneAsksOnlyForMoonbellsButStillDrawsTheChance) {
  Garden g(1);
  for (int k = 0; k < 50; ++k) {
    // A copy of the generator from before the request is moved on by three draws and must then
    // match the garden's own.
    const Mulberry32 before = g.rng;
    const Request r = g.newOrder();
    ASSERT_EQ(r.wants.size(), 1u);
    EXPECT_EQ(r.wants[0].plant, "moonbell");
    Mulberry32 threeDraws = before;
    for (int d = 0; d < 3; ++d) threeDraws.next();
    EXPECT_EQ(g.rng, threeDraws) << "chance, count, villager";
  }
}

TEST(NewOrder, WantsNameDifferentPlantsWithinTheirRange) {
  Garden g(99);
  g.s.level = 30;
  ownPlots(g, 20);
  // Guards against a run in which no request had two wants, which would leave the comparison of
  // the two plants untested.
  bool sawTwo = false;
  for (int k = 0; k < 200; ++k) {
    const Request r = g.newOrder();
    ASSERT_GE(r.wants.size(), 1u);
    ASSERT_LE(r.wants.size(), 2u);
    if (r.wants.size() == 2) {
      sawTwo = true;
      EXPECT_NE(r.wants[0].plant, r.wants[1].plant);
    }
    for (const Want& w : r.wants) {
      EXPECT_TRUE(w.plant == "dragonlily" || w.plant == "cloudcotton" || w.plant == "rainbow") << w.plant;
      EXPECT_EQ(w.n, 2) << "the last three plants are always wanted twice";
    }
  }
  EXPECT_TRUE(sawTwo);
}

// With 16 plots the range is 48 to 144, or 3 to 9 Moonbells per plot. The looser limits of 52 and
// 140 show that draws come near both ends without demanding that they hit them.
TEST(NewOrder, MoonbellCountsSpanTheirRangeWithSixteenPlots) {
  Garden g(3);
  ownPlots(g, 16);
  int low = 1000, high = 0;
  for (int k = 0; k < 2000; ++k) {
    const int n = g.newOrder().wants[0].n;
    low = std::min(low, n);
    high = std::max(high, n);
  }
  EXPECT_GE(low, 48);
  EXPECT_LE(high, 144);
  EXPECT_LT(low, 52);
  EXPECT_GT(high, 140);
}

TEST(Claim, PaysRewardAndReplacesInPlace) {
  Garden g(1);
  g.s.orders = {requestFor(1, {{"moonbell", 2, 2}}, 145, 5), requestFor(2, {{"moonbell", 3, 1}})};
  g.s.nextId = 3;
  EXPECT_FALSE(g.claim(2)) << "incomplete";
  EXPECT_FALSE(g.claim(42)) << "unknown";
  // The refused claims must leave the starting 30 coins alone; the accepted one adds 145 and makes
  // 175.
  EXPECT_EQ(g.s.coins, 30);
  ASSERT_TRUE(g.claim(1));
  EXPECT_EQ(g.s.coins, 175);
  EXPECT_EQ(g.s.earned, 145);
  EXPECT_EQ(g.s.xp, 5);
  EXPECT_EQ(g.s.orders[0].id, 3);
  EXPECT_EQ(g.s.orders[1].id, 2);
  EXPECT_TRUE(g.events.empty()) << "a claim queues nothing of its own";
}

TEST(Claim, ThatRaisesTheGardenToLevelThreeLeavesThreeRequests) {
  Garden g(1);
  g.s.level = 2;
  g.s.xp = 90;
  g.s.orders = {requestFor(1, {{"moonbell", 2, 2}}, 50, 10), requestFor(2, {{"moonbell", 3, 0}})};
  g.s.nextId = 3;
  // The 10 xp make 100, of which level 2 uses up 97, so 3 are left at level 3. The order of steps
  // shows in the ids: the level-up adds its request as 3 before the claimed one is replaced by 4.
  ASSERT_TRUE(g.claim(1));
  EXPECT_EQ(g.s.level, 3);
  EXPECT_EQ(g.s.xp, 3);
  ASSERT_EQ(g.s.orders.size(), 3u);
  EXPECT_EQ(g.s.orders[0].id, 4) << "the claimed request is replaced after the level-up";
  EXPECT_EQ(g.s.orders[1].id, 2);
  EXPECT_EQ(g.s.orders[2].id, 3) << "the third request came with level 3";
}

TEST(SkipOrder, SwapsAnyRequestAndLosesItsDeliveries) {
  Garden g(1);
  const std::int64_t swapped = g.s.orders[1].id;
  // The delivery is set by hand, so that the swap has something to lose.
  g.s.orders[1].wants[0].got = 5;
  EXPECT_FALSE(g.skipOrder(77));
  ASSERT_TRUE(g.skipOrder(swapped));
  EXPECT_EQ(g.s.orders[1].id, 3);
  EXPECT_EQ(g.s.orders[1].wants[0].got, 0);
  EXPECT_EQ(g.s.orders.size(), 2u);
}

TEST(Requests, SameSeedAndActionsGiveTheSameRequestsAcrossARestore) {
  Garden played(2024);
  played.skipOrder(1);
  // Restored halfway, after one skip has moved the generator. The second skip gives equal results
  // only if the state carries the generator and the id counter along.
  Garden restored(played.state());
  played.skipOrder(2);
  restored.skipOrder(2);
  EXPECT_EQ(played.state(), restored.state());
}

}  // namespace
}  // namespace sproutle::garden
