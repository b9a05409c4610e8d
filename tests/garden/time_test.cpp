/*
 * Covers what passing time does to a garden: tick grows plants, runs down their water and lets
 * fairies harvest and replant, and away catches up a longer absence with a limit on fairy
 * harvests. Both work on the same plots, coins and saved fairy time. Most tests set the garden up
 * by hand, let time pass and compare the result with sums worked out beforehand.
 */
#include <gtest/gtest.h>

#include <utility>

#include "garden/garden.h"
#include "garden_fixtures.h"

namespace sproutle::garden {
namespace {

using namespace testing;

// A Sunpetal needs 60 units. Watered, 25 s at 2.4 make exactly 60, and 35 of the 60 s of water
// remain; 24 s make just 57.6. Unwatered, the speed is 1.2, so 49 s make 58.8 and 50 s make 60.
TEST(Growth, WateredSunpetalWithSprinklersIsReadyAfter25Seconds) {
  // Sprinklers at level 2 and a can at level 1: 2.4 units a second while the 60 s of water last.
  auto sunpetalAfter = [](double seconds, bool watered) {
    Garden g(1);
    g.s.level = 4;
    setPerk(g, "sprinkler", 2);
    setPerk(g, "can", 1);
    g.s.plots[9] = growing("sunpetal");
    if (watered) g.water(9);
    g.tick(seconds);
    return g;
  };
  EXPECT_FALSE(sunpetalAfter(24, true).ready(9));
  const Garden watered = sunpetalAfter(25, true);
  EXPECT_TRUE(watered.ready(9));
  EXPECT_EQ(*watered.s.plots[9], growing("sunpetal", 60, 35));
  EXPECT_FALSE(sunpetalAfter(49, false).ready(9));
  EXPECT_TRUE(sunpetalAfter(50, false).ready(9)) << "unwatered it takes 50 s";
}

// Water is looked at once per step: with 0.5 s of it left, a step of 2 s still grows 2 x 2 = 4
// units, and the water stops at 0 instead of going negative. In the next step plot 9 would reach
// 64 and is held at 60.
TEST(Growth, AWateringThatEndsInsideAStepStillDoublesTheWholeStep) {
  Garden g(1);
  g.s.plots[9] = growing("sunpetal", 0, 0.5);
  g.tick(2);
  EXPECT_EQ(*g.s.plots[9], growing("sunpetal", 4, 0));
  g.s.plots[10] = growing("moonbell", 0, 30);
  g.tick(60);
  EXPECT_EQ(g.s.plots[10]->grown, 20) << "capped at grow";
  EXPECT_EQ(g.s.plots[9]->grown, 60) << "whole minute at speed 1";
  EXPECT_EQ(g.s.time, 62);
}

TEST(Growth, AReadyPlantKeepsItsWateringTimerRunning) {
  Garden g(1);
  g.s.plots[9] = Plot{findPlant("moonbell"), 20, 10};
  g.tick(4);
  EXPECT_EQ(*g.s.plots[9], Plot(findPlant("moonbell"), 20, 6));
}

// Let through, a NaN or an endless step would spread into the clock, the water and the growth, and
// could not be taken out again.
TEST(Tick, AStepThatIsNotAFiniteTimeChangesNothing) {
  Garden g(1);
  g.s.plots[9] = growing("moonbell", 3, 10);
  const GardenRecord before = g.s;
  for (double dt : {-1.0, std::nan(""), unlimited}) g.tick(dt);
  EXPECT_EQ(g.s, before);
}

// Four ready Moonbells on the first four plots, one fairy.
Garden oneFairyGarden() {
  Garden g(1);
  g.s.level = 8;
  setPerk(g, "fairy", 1);
  for (int i : {9, 10, 13, 14}) g.s.plots[i] = readyPlant("moonbell");
  return g;
}

// A Moonbell takes 20 s, so plot 9, replanted at second 4, is ready again at 24. The cycle at
// second 20 finds nothing ripe and is lost: at 24 one harvest follows, not two. The same happens
// at second 40.
TEST(Fairies, OneFairyHarvestsEveryFourSecondsAndThrowsAwayEmptyCycles) {
  Garden g = oneFairyGarden();
  std::vector<std::pair<int, int>> harvests;  // {second, plot}
  for (int second = 1; second <= 44; ++second) {
    g.tick(1);
    for (const Event& e : g.events)
      if (e.t == EventKind::harvest) {
        harvests.push_back({second, e.plot});
        EXPECT_TRUE(e.automatic);
      }
    // Cleared after each second, or old harvests would be listed again under a later time.
    g.events.clear();
  }
  const std::vector<std::pair<int, int>> expected{{4, 9},   {8, 10},  {12, 13}, {16, 14}, {24, 9},
                                                  {28, 10}, {32, 13}, {36, 14}, {44, 9}};
  EXPECT_EQ(harvests, expected);
  EXPECT_EQ(g.s.coins, 30 + 9 * 7) << "each harvest nets 12 - 5";
  EXPECT_EQ(g.s.xp, 9) << "half of 2 xp each";
  EXPECT_EQ(g.s.lastSeed, "moonbell");
}

// The absence has a budget of 12 harvests, which earn 12 x 7 = 84 coins. The plants then stay
// where they are and ripen, so all four are ready at the end. The budget must be lifted again
// afterwards, or fairies would stop working in normal play.
TEST(Fairies, AwayOfTenMinutesStopsAfterTwelveHarvests) {
  Garden g = oneFairyGarden();
  const AwayResult r = g.away(600);
  EXPECT_EQ(r, (AwayResult{.seconds = 600, .coins = 84, .harvests = 12, .ready = 4}));
  EXPECT_EQ(g.awayLeft, unlimited);
  EXPECT_EQ(g.s.time, 600);
  for (const Event& e : g.events) EXPECT_TRUE(e.t == EventKind::order || e.t == EventKind::level) << eventName(e.t) << " events are dropped";
}

// Four fairies work at an interval of 1 s, so a step of 1 s holds one harvest and a step of 2 s
// holds two, for three in total.
TEST(Fairies, FourFairiesHarvestOncePerSecondFrameAndTwicePerCatchUpStep) {
  Garden g(1);
  g.s.level = 8;
  setPerk(g, "fairy", 4);
  for (int i : {9, 10, 13, 14}) g.s.plots[i] = readyPlant("moonbell");
  g.tick(1);
  EXPECT_EQ(g.s.total, 1);
  g.tick(2);
  EXPECT_EQ(g.s.total, 3);
}

TEST(Fairies, NeverHarvestAnUnreadyPlotAndReplantTheSameSeed) {
  Garden g(1);
  g.s.level = 8;
  // Starting from nothing, the new seed can be paid only out of the harvest itself: 40 coming in,
  // 15 going out.
  g.s.coins = 0;
  setPerk(g, "fairy", 2);
  g.s.plots[9] = growing("moonbell", 10);
  g.s.plots[13] = readyPlant("sunpetal");
  g.tick(2);
  EXPECT_EQ(g.s.plots[13], growing("sunpetal")) << "harvested and replanted";
  EXPECT_EQ(g.s.coins, 40 - 15);
  EXPECT_EQ(g.s.lastSeed, "sunpetal");
  EXPECT_EQ(g.s.total, 1) << "plot 9 was not ready when the cycle ran";
}

// One fairy needs 4 s, so the 3 s are saved up. At level 2 the interval is 2 s, and even a step of
// no length runs the waiting cycle and keeps the remaining 1 s.
TEST(Fairies, ANewFairyLevelMeasuresSavedTimeAgainstTheShorterInterval) {
  Garden g = oneFairyGarden();
  g.tick(3);
  EXPECT_EQ(g.s.fairyT, 3);
  g.tick(0);
  EXPECT_EQ(g.s.total, 0) << "tick(0) between cycles changes nothing";
  setPerk(g, "fairy", 2);
  g.tick(0);
  EXPECT_EQ(g.s.total, 1) << "3 s already reach the 2 s interval";
  EXPECT_EQ(g.s.fairyT, 1);
}

TEST(Fairies, WithoutFairiesFairyTimeStaysPut) {
  Garden g(1);
  g.s.fairyT = 1.5;
  g.tick(10);
  EXPECT_EQ(g.s.fairyT, 1.5);
}

TEST(Away, ClampsTheAbsenceAndKeepsOnlyLevelAndOrderEvents) {
  Garden g(1);
  g.s.plots[9] = readyPlant("moonbell");
  g.plant(10, "moonbell");
  EXPECT_EQ(g.away(36000).seconds, 28800) << "ten hours catch up eight";
  EXPECT_EQ(g.s.time, 28800);
  EXPECT_TRUE(g.events.empty());
  // An absence that is negative, zero or NaN counts as 0 seconds but still clears other events and
  // counts ready plants. Those are plots 9 and 10, ripe since the first absence; plot 13 was given
  // no time to grow.
  for (double absence : {-5.0, 0.0, std::nan("")}) {
    g.plant(13, "moonbell");
    EXPECT_EQ(g.away(absence), (AwayResult{.seconds = 0, .coins = 0, .harvests = 0, .ready = 2}));
    EXPECT_TRUE(g.events.empty());
  }
}

TEST(Away, FairyHarvestsThatCompleteARequestOrRaiseALevelKeepTheirEvents) {
  Garden g = oneFairyGarden();
  g.s.level = 1;
  g.s.xp = 120;  // past level 2 at the first harvest, level 3 at the third
  // The second harvest completes the first request. The other wants 50, which 12 harvests cannot
  // reach, so exactly one order event is due.
  g.s.orders = {requestFor(1, {{"moonbell", 2, 0}}), requestFor(2, {{"moonbell", 50, 0}})};
  // Queued before the absence, to show that old events of other kinds are dropped as well.
  g.events.push_back({.t = EventKind::water, .plot = 9});
  const AwayResult r = g.away(600);
  EXPECT_EQ(r.harvests, 12);
  std::vector<EventKind> kinds;
  for (const Event& e : g.events) kinds.push_back(e.t);
  ASSERT_FALSE(kinds.empty());
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), EventKind::order), 1);
  EXPECT_GE(std::count(kinds.begin(), kinds.end(), EventKind::level), 2);
  EXPECT_EQ(std::count_if(kinds.begin(), kinds.end(), [](EventKind t) { return t != EventKind::order && t != EventKind::level; }),
            0);
}

// The 1000 coins keep seeds affordable, so the budget is what ends the harvests. Eight plots get
// the same 12 as four do. The result's coins are the gain of 84, not the balance, and all eight
// plots ripen in the time that is left.
TEST(Away, LongAbsenceKeepsGrowingAfterTheBudgetIsSpent) {
  Garden g(1);
  g.s.level = 8;
  g.s.coins = 1000;
  ownPlots(g, 8);
  setPerk(g, "fairy", 1);
  for (int k = 0; k < 8; ++k) g.s.plots[plotUnlockOrder[k]] = growing("moonbell");
  const AwayResult r = g.away(28800);
  EXPECT_EQ(r.harvests, 12);
  EXPECT_EQ(r.ready, 8);
  EXPECT_EQ(r.coins, 12 * 7);
}

}  // namespace
}  // namespace sproutle::garden
