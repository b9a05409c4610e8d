/*
 * Pins the numbers of the game's economy: level thresholds, plot and upgrade prices, harvest pay
 * and fairy gifts. The expected values are written out as tables instead of being computed with
 * the same formulas, so a changed constant or rounding rule shows up as a failed row. Sums over
 * whole tables back up the single entries.
 */
#include "garden/catalogue.h"

#include <gtest/gtest.h>

#include <numeric>

namespace sproutle::garden {
namespace {

TEST(LevelCurve, EveryLevelAndRunningTotal) {
  // {level, xp to next, total xp since level 1 when the next level is reached}
  const double rows[30][3] = {
      {1, 26, 26},           {2, 97, 123},          {3, 220, 343},         {4, 404, 747},
      {5, 657, 1404},        {6, 985, 2389},        {7, 1395, 3784},       {8, 1894, 5678},
      {9, 2489, 8167},       {10, 3185, 11352},     {11, 4906, 16258},     {12, 7206, 23464},
      {13, 10189, 33653},    {14, 13968, 47621},    {15, 18660, 66281},    {16, 24389, 90670},
      {17, 31284, 121954},   {18, 39479, 161433},   {19, 49117, 210550},   {20, 60342, 270892},
      {21, 73305, 344197},   {22, 88162, 432359},   {23, 105075, 537434},  {24, 124209, 661643},
      {25, 145734, 807377},  {26, 169826, 977203},  {27, 196666, 1173869}, {28, 226436, 1400305},
      {29, 259327, 1659632}, {30, 295532, -1},
  };
  // The total restarts nowhere, so one wrong step fails its own row and the totals after it: 26 +
  // 97 = 123, then 123 + 220 = 343.
  double total = 0;
  for (const auto& row : rows) {
    const int level = static_cast<int>(row[0]);
    EXPECT_EQ(levelCurve(level), row[1]) << "level " << level;
    total += levelCurve(level);
    // The last row has -1 because no level follows 30; its step is still checked.
    if (row[2] >= 0) {
      EXPECT_EQ(total, row[2]) << "level " << level;
    }
  }
}

TEST(PlotPrice, EveryPlotAfterTheFirstFour) {
  const double prices[] = {50,   95,    180,   345,   650,    1240,   2350,   4470,
                           8490, 16135, 30655, 58245, 110665, 210265, 399505, 759055};
  for (int owned = 4; owned < 20; ++owned) EXPECT_EQ(plotPrice(owned), prices[owned - 4]) << owned << " owned";
  EXPECT_EQ(std::accumulate(std::begin(prices), std::end(prices), 0.0), 1602395);
}

// Each soil level adds a tenth of the base pay, rounded to a whole coin: 12 x 1.3 = 15.6 pays 16,
// and 12 x 1.2 = 14.4 pays 14.
TEST(HarvestCoins, GoldenSoilLevels) {
  const double moonbell[] = {12, 13, 14, 16, 17, 18};
  for (int soil = 0; soil <= 5; ++soil) {
    EXPECT_EQ(harvestCoins(*findPlant("moonbell"), soil), moonbell[soil]) << "soil " << soil;
    EXPECT_EQ(harvestCoins(*findPlant("rainbow"), soil), 14000 + 1400 * soil) << "soil " << soil;
  }
}

// The four values lie on one line, 40 + 25 x level.
TEST(FairyGift, ByLevel) {
  EXPECT_EQ(fairyGift(1), 65);
  EXPECT_EQ(fairyGift(10), 290);
  EXPECT_EQ(fairyGift(20), 540);
  EXPECT_EQ(fairyGift(30), 790);
}

TEST(RoundHalfUp, HalvesGoUpAndNearHalvesDoNot) {
  EXPECT_EQ(roundHalfUp(2.5), 3);
  EXPECT_EQ(roundHalfUp(-2.5), -2);
  // Adding 0.5 and taking the floor would give 1 here, since the sum rounds up to 1.0 in a double.
  EXPECT_EQ(roundHalfUp(0.49999999999999994), 0);
  EXPECT_EQ(roundHalfUp(36.1), 36);
}

TEST(Catalogue, LookupsAndUpgradePrices) {
  EXPECT_EQ(findPlant("glowshroom")->name, "Glowshroom");
  EXPECT_EQ(findPlant("tulip"), nullptr);
  EXPECT_EQ(findUpgrade("moon"), nullptr);
  EXPECT_EQ(findDecoration("bridge")->cost, 15000000);
  // Listed in catalogue order; the first is the can, 120 + 900 + 6000 + 40000 = 47020.
  const double fullPrice[] = {47020, 1079600, 2420500, 3565000};
  for (std::size_t k = 0; k < upgrades.size(); ++k) {
    EXPECT_EQ(static_cast<int>(upgrades[k].costs.size()), upgrades[k].max) << upgrades[k].id;
    EXPECT_EQ(std::accumulate(upgrades[k].costs.begin(), upgrades[k].costs.end(), 0.0), fullPrice[k]);
  }
}

TEST(Catalogue, EveryPlantPaysForItsReplanting) {
  for (const Plant& p : plants) {
    // Moonbell sits exactly on the lower limit, 12 / 5 = 2.4, so raising its cost or lowering its
    // pay fails here.
    EXPECT_GE(p.coins / p.cost, 2.4) << p.id;
    EXPECT_LE(p.coins / p.cost, 3.5) << p.id;
  }
}

}  // namespace
}  // namespace sproutle::garden
