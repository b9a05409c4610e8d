// The seed, shop and requests sheets: their rows, states and cost-bearing buttons.
#include "tree_probe.h"
#include "ui_fixture.h"

namespace sproutle::ui::testing {
namespace {

// Checks the rows of the seed, shop and requests sheets: their texts, their labels, and which
// buttons can be pressed. Two conditions decide a cost button, whether the item is open (level
// reached, not yet maxed or placed) and whether the coins suffice. Tests show a sheet, change the
// coins, and call `updateHud`, which also refreshes the open sheet's buttons. Very large coin
// amounts remove the second condition, so that what is still disabled must be closed. The last
// tests cover what an open sheet remembers: its scroll position and its plot.
struct SeedLine {
  const char* id;
  const char* detail;
  const char* price;
};

TEST(SeedDetail, ReadsAsTheCatalogueSays) {
  // The rate is profit per minute, the selling price less the cost: moonbell earns 12 - 5 = 7 in
  // 20 s, so 21/min; glowshroom earns 80 in 3 minutes, 26.7, shown as 27.
  const SeedLine lines[] = {
      {"moonbell", "20s \u00b7 sells 12 \u00b7 21/min", "5"},
      {"sunpetal", "1m \u00b7 sells 40 \u00b7 25/min", "15"},
      {"glowshroom", "3m \u00b7 sells 120 \u00b7 27/min", "40"},
      {"crystalrose", "6m \u00b7 sells 300 \u00b7 33/min", "100"},
      {"starfruit", "12m \u00b7 sells 800 \u00b7 46/min", "250"},
      {"dragonlily", "25m \u00b7 sells 2,000 \u00b7 56/min", "600"},
      {"cloudcotton", "45m \u00b7 sells 5,200 \u00b7 82/min", "1,500"},
      {"rainbow", "1h 30m \u00b7 sells 14.0k \u00b7 111/min", "4,000"},
  };
  const DigitGrouping english = [](long long v) { return host::groupEnUS(v); };
  for (const SeedLine& line : lines) {
    const garden::Plant* plant = garden::findPlant(line.id);
    ASSERT_TRUE(plant);
    EXPECT_EQ(seedDetail(*plant, true, english), line.detail) << line.id;
    // Prices such as 4,000 are grouped in full, while 14,000 in the details above already takes
    // the short form 14.0k.
    EXPECT_EQ(shortNumber(plant->cost, english), line.price) << line.id;
  }
  // With the flag false the text gives only the opening level, without time or price.
  EXPECT_EQ(seedDetail(*garden::findPlant("crystalrose"), false, english), "Opens at level 5");
}

TEST_F(UiTest, TheSeedSheetListsEveryPlantWithItsState) {
  garden.s.level = 3;
  // Enough for moonbell at 5 and sunpetal at 15 but not for glowshroom at 40, so that row is
  // disabled by coins alone, while crystalrose and rainbow are closed by level.
  garden.s.coins = 20;
  garden.s.lastSeed = "rainbow";
  ui->showHud();
  ui->showSeeds(9);
  EXPECT_EQ(ui->sheetPlot, 9);
  EXPECT_TRUE(showsText(layer::sheet, "Choose a seed"));
  EXPECT_TRUE(showsText(layer::sheet, "20s \u00b7 sells 12 \u00b7 21/min"));
  EXPECT_TRUE(showsText(layer::sheet, "Opens at level 5"));
  EXPECT_FALSE(showsText(layer::sheet, "100")) << "a locked row shows the lock instead of its price";

  struct RowState {
    const char* id;
    bool enabled;
  };
  for (RowState row : {RowState{"moonbell", true}, RowState{"sunpetal", true}, RowState{"glowshroom", false},
                       RowState{"crystalrose", false}, RowState{"rainbow", false}}) {
    auto info = button("seed", row.id);
    ASSERT_TRUE(info) << row.id;
    EXPECT_EQ(info->enabled, row.enabled) << row.id;
  }
  // The last seed is marked even while its row is disabled.
  const kit::Box* rainbow = findById(*layers.tree(layer::sheet), "seed:rainbow");
  ASSERT_TRUE(rainbow);
  EXPECT_EQ(rainbow->style.border.top, kit::rgba("#3ccf86"));

  // Coins reach Glowshroom's cost while the sheet stays open; the locked rows stay disabled.
  garden.s.coins = 1e7;
  ui->updateHud();
  EXPECT_TRUE(button("seed", "glowshroom")->enabled);
  EXPECT_FALSE(button("seed", "crystalrose")->enabled);
  EXPECT_FALSE(button("seed", "rainbow")->enabled);
}

TEST_F(UiTest, TheAllPlotsTitleCountsEmptyPlotsAndStaysPlural) {
  // Three of the four owned plots are planted, which leaves one empty for the title to count.
  for (int plot : {9, 10, 13}) garden.s.plots[plot] = garden::Plot{&garden::plants[0], 1, 0};
  ui->showHud();
  press("plant-all");
  // -1 stands for all plots; the rows then carry `seed-all` instead of `seed`.
  EXPECT_EQ(ui->sheetPlot, -1);
  EXPECT_TRUE(showsText(layer::sheet, "Plant in all 1 empty plots"));
  EXPECT_TRUE(button("seed-all", "moonbell"));
  EXPECT_FALSE(button("seed", "moonbell"));
}

TEST_F(UiTest, ShopCostButtonsFollowTheCoinsWhileClosedOnesStayDisabled) {
  garden.s.level = 8;
  garden.s.coins = 40;  // the fifth plot costs 50
  garden.s.perks = {{"can", 4}};
  garden.s.decor = {"lanterns"};
  ui->showHud();
  ui->showShop("plots");
  EXPECT_TRUE(showsText(layer::sheet, "4 of 20 plots. More plots, more harvests."));
  EXPECT_FALSE(button("buy-plot")->enabled);
  // Exactly the price is enough. The sheet is not shown again here: `updateHud` alone must enable
  // the button.
  garden.s.coins = 50;
  ui->updateHud();
  EXPECT_TRUE(button("buy-plot")->enabled);

  ui->showShop("upgrades");
  EXPECT_TRUE(showsText(layer::sheet, "4/4")) << "the can at its max";
  auto can = button("buy-up", "can");
  ASSERT_TRUE(can);
  EXPECT_EQ(can->label, "Maxed");
  auto sprinkler = button("buy-up", "sprinkler");
  // An open upgrade shows its price whether or not the 50 coins cover it; only closed or maxed
  // ones show words.
  EXPECT_EQ(sprinkler->label, "600");
  auto soil = button("buy-up", "soil");
  EXPECT_EQ(soil->label, "1,500");

  ui->showShop("decor");
  EXPECT_EQ(button("buy-decor", "lanterns")->label, "Placed");
  EXPECT_EQ(button("buy-decor", "bench")->label, "8,000");
  EXPECT_EQ(button("buy-decor", "fountain")->label, "Level 11");

  // Coins are no limit from here on: lanterns stay disabled because they are placed and the
  // fountain because it needs level 11.
  garden.s.coins = 1e9;
  garden.s.level = 8;
  ui->updateHud();
  EXPECT_FALSE(button("buy-decor", "lanterns")->enabled);
  EXPECT_FALSE(button("buy-decor", "fountain")->enabled);
  EXPECT_TRUE(button("buy-decor", "bench")->enabled);
  ui->showShop("upgrades");
  EXPECT_FALSE(button("buy-up", "can")->enabled);
  // The fairy opens at level 8, so reaching that level exactly is enough.
  EXPECT_TRUE(button("buy-up", "fairy")->enabled);
}

TEST_F(UiTest, AnUpgradeAboveTheGardenLevelShowsItsLevelWhateverTheCoins) {
  garden.s.coins = 1e9;
  ui->showHud();
  ui->showShop("upgrades");
  EXPECT_EQ(button("buy-up", "fairy")->label, "Level 8");
  EXPECT_FALSE(button("buy-up", "fairy")->enabled);
  // Refreshing with plenty of coins must not enable a button that is closed by level.
  ui->updateHud();
  EXPECT_FALSE(button("buy-up", "fairy")->enabled);
}

TEST_F(UiTest, WithEveryPlotOwnedThePlotsTabIsAllOpen) {
  // Gives every entry an owned, empty plot, so there is none left to sell.
  for (auto& plot : garden.s.plots) plot = garden::Plot{};
  garden.s.coins = 1e9;
  ui->showHud();
  ui->showShop("plots");
  EXPECT_TRUE(showsText(layer::sheet, "20 of 20 plots. More plots, more harvests."));
  EXPECT_EQ(button("buy-plot")->label, "All open");
  ui->updateHud();
  EXPECT_FALSE(button("buy-plot")->enabled);
}

TEST_F(UiTest, RequestCardsShowProgressAndTheirAction) {
  garden.s.orders.resize(2);
  // Each want holds the crop, the number asked for and the number delivered. Here 6 of 4 is shown
  // as 4/4, and with 3 of 3 the request is complete, so it offers claim and not skip.
  garden.s.orders[0] = garden::Request{7, "Mira", {{"moonbell", 4, 6}, {"sunpetal", 3, 3}}, 120, 15};
  // With 2 of 5 delivered the card offers skip instead of claim.
  garden.s.orders[1] = garden::Request{8, "Old Bram <&>", {{"glowshroom", 5, 2}}, 12345, 40};
  ui->showHud();
  ui->showOrders();
  EXPECT_TRUE(showsText(layer::sheet, "Harvests count toward every request that asks for that crop."));
  EXPECT_TRUE(showsText(layer::sheet, "4/4")) << "deliveries past the wanted count are not shown";
  EXPECT_TRUE(showsText(layer::sheet, "2/5"));
  EXPECT_TRUE(showsText(layer::sheet, "Old Bram <&>")) << "names are plain text";
  EXPECT_TRUE(showsText(layer::sheet, "12.3k"));
  EXPECT_TRUE(showsText(layer::sheet, "40 xp"));
  ASSERT_TRUE(button("claim", "7"));
  EXPECT_FALSE(button("skip", "7"));
  ASSERT_TRUE(button("skip", "8"));
  EXPECT_FALSE(button("claim", "8"));
}

TEST_F(UiTest, RedrawingAShownSheetKeepsItsScrollAndOpeningFromHiddenStartsAtTheTop) {
  garden.s.level = 30;
  garden.s.coins = 1e9;
  ui->showHud();
  ui->showShop("decor");
  // The scroll position belongs to this box id, so keeping the id through a redraw keeps the
  // scroll, and a new id starts at the top.
  const std::string first = layers.tree(layer::sheet)->children[0].id;
  layers.scrollTo(first, 120);
  const double kept = layers.scrollPosition(first);
  // Guards the test itself: if the list fitted the sheet, the position would be 0 and the
  // comparison below would prove nothing.
  ASSERT_GT(kept, 0) << "the decor list is longer than the sheet";
  // Buying redraws the shop while it is open, which must keep both the id and the position.
  press("buy-decor", "bridge");
  EXPECT_EQ(layers.tree(layer::sheet)->children[0].id, first);
  EXPECT_EQ(layers.scrollPosition(first), kept);

  ui->hideSheet();
  ui->showShop("decor");
  const std::string second = layers.tree(layer::sheet)->children[0].id;
  EXPECT_NE(second, first);
  EXPECT_EQ(layers.scrollPosition(second), 0);
}

TEST_F(UiTest, OpeningAnotherSheetForgetsTheSeedSheetsPlot) {
  ui->showHud();
  ui->showSeeds(10);
  ui->showOrders();
  EXPECT_EQ(ui->sheetPlot, -1);
  // Sets the plot again, since `showOrders` has already cleared it and the check after `showShop`
  // would otherwise pass without proving anything.
  ui->showSeeds(10);
  ui->showShop("plots");
  EXPECT_EQ(ui->sheetPlot, -1);
}

}  // namespace
}  // namespace sproutle::ui::testing
