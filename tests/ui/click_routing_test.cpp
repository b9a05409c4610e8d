// Every row of the click routing: which game action runs, after the click sound, and what is shown.
#include <gmock/gmock.h>

#include <set>

#include "ui_fixture.h"

namespace sproutle::ui::testing {
namespace {

// Sends named actions and screen presses to the UI and compares the recorded game calls, the
// overlay, the sheet and the shop tab with what is expected. One parameterised test reads a table:
// it brings the UI to the row's starting state, clears the recorded calls, and passes the action
// straight to `onClick`. The later UI tests mostly go through `press` or `pointerDown`, so there
// the drawn buttons take part as well. One test needs no UI and checks that action names and enum
// values map both ways.
enum class Start { Menu, Settings, Garden, GardenWithSeedSheet, GardenWithShop, GardenWithOrders, Note };

struct RouteCase {
  const char* action;
  const char* arg;
  Start start;
  std::vector<std::string> calls;  // after the click sound
  OverlayScreen overlay;
  SheetKind sheet;
  // Compared only when the row ends on the shop sheet, so rows that end elsewhere can leave the
  // default.
  std::string shopTab = "plots";
};

// `UiTest` already brings the gtest fixture base, so only the parameter interface is added;
// `TestWithParam` would bring in a second `::testing::Test`.
class ClickRouting : public UiTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(ClickRouting, CallsTheActionAndShowsTheResult) {
  const RouteCase& c = GetParam();
  switch (c.start) {
    case Start::Menu: ui->showMenu(); break;
    case Start::Settings: ui->showSettings(); break;
    case Start::Garden: ui->showHud(); break;
    // The 13 given here comes back in the `seed` row as "plantAt 13 moonbell": the action carries
    // only the seed, and the sheet remembers the plot.
    case Start::GardenWithSeedSheet: ui->showHud(); ui->showSeeds(13); break;
    // Starts on a tab other than "plots", so that the `shop` row with an empty argument shows the
    // tab is kept, and the `buy-plot` and `buy-decor` rows show that buying moves to the tab of
    // the thing bought.
    case Start::GardenWithShop: ui->showHud(); ui->showShop("upgrades"); break;
    case Start::GardenWithOrders: ui->showHud(); ui->showOrders(); break;
    case Start::Note: ui->showMenu(); ui->note("Level 2!", "Hello"); break;
  }
  // Drops whatever the setup recorded, because the comparison below is exact and must see only
  // what the action caused.
  calls.clear();

  ui->onClick(c.action, c.arg);

  // The click sound comes first in every row, even for an unknown action, whose full list is just
  // "click".
  std::vector<std::string> expected{"click"};
  expected.insert(expected.end(), c.calls.begin(), c.calls.end());
  EXPECT_EQ(calls, expected);
  if (uiActionNamed(c.action)) {
    EXPECT_EQ(errors.str(), "");
  } else {
    // The name must appear in quotes, as in "no-such-action", so a general message without the
    // name does not pass.
    EXPECT_THAT(errors.str(), ::testing::HasSubstr(std::string("\"") + c.action + "\"")) << "an unknown action is reported";
  }
  EXPECT_EQ(ui->overlay(), c.overlay);
  EXPECT_EQ(ui->sheet(), c.sheet);
  if (c.sheet == SheetKind::Shop) {
    EXPECT_EQ(ui->shopTab, c.shopTab);
  }
}

using O = OverlayScreen;
using S = SheetKind;

INSTANTIATE_TEST_SUITE_P(
    Table, ClickRouting,
    ::testing::Values(
        // `enter` closes the overlay before the game flow shows the HUD.
        RouteCase{"enter", "", Start::Menu, {"enter"}, O::None, S::None},
        RouteCase{"menu", "", Start::GardenWithShop, {"menu"}, O::None, S::None},
        RouteCase{"gift", "", Start::Menu, {"gift"}, O::Menu, S::None},
        RouteCase{"how", "", Start::Menu, {}, O::How, S::None},
        RouteCase{"settings", "", Start::Menu, {}, O::Settings, S::None},
        RouteCase{"toggle", "music", Start::Settings, {"persist"}, O::Settings, S::None},
        RouteCase{"reset", "", Start::Settings, {}, O::Settings, S::None},
        RouteCase{"close", "", Start::Note, {}, O::Menu, S::None},
        RouteCase{"close-sheet", "", Start::GardenWithOrders, {}, O::None, S::None},
        RouteCase{"seed", "moonbell", Start::GardenWithSeedSheet, {"plantAt 13 moonbell"}, O::None, S::None},
        RouteCase{"seed-all", "moonbell", Start::Garden, {"plantAll moonbell"}, O::None, S::None},
        RouteCase{"harvest-all", "", Start::Garden, {"harvestAll"}, O::None, S::None},
        RouteCase{"water-all", "", Start::Garden, {"waterAll"}, O::None, S::None},
        RouteCase{"plant-all", "", Start::Garden, {}, O::None, S::Seeds},
        RouteCase{"shop", "decor", Start::Garden, {}, O::None, S::Shop, "decor"},
        RouteCase{"shop", "", Start::GardenWithShop, {}, O::None, S::Shop, "upgrades"},
        RouteCase{"orders", "", Start::Garden, {}, O::None, S::Orders},
        RouteCase{"buy-plot", "", Start::GardenWithShop, {"buyPlot"}, O::None, S::Shop, "plots"},
        RouteCase{"buy-up", "can", Start::GardenWithShop, {"buyUpgrade can"}, O::None, S::Shop, "upgrades"},
        RouteCase{"buy-decor", "bench", Start::GardenWithShop, {"buyDecor bench"}, O::None, S::Shop, "decor"},
        RouteCase{"claim", "2", Start::GardenWithOrders, {"claim 2"}, O::None, S::Orders},
        RouteCase{"skip", "1", Start::GardenWithOrders, {"skip 1"}, O::None, S::Orders},
        RouteCase{"no-such-action", "", Start::Garden, {}, O::None, S::None}),
    [](const ::testing::TestParamInfo<RouteCase>& info) {
      // Test names may hold only letters, digits and underscores, so other characters are
      // replaced: `buy-up` with `can` at index 18 becomes buy_up_can_18.
      std::string name = std::string(info.param.action) + "_" + info.param.arg;
      for (char& ch : name) {
        // The cast matters because `std::isalnum` is undefined for negative values, which a plain
        // `char` can hold.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      // The index keeps names unique when two rows share an action and argument; gtest rejects
      // duplicates.
      return name + "_" + std::to_string(info.index);
    });

TEST_F(UiTest, ToggleFlipsTheSettingBeforeSaving) {
  ui->showSettings();
  // Starts as true, so the test also fails if `persist` is never called.
  bool musicWhenSaved = true;
  // Reads the setting at the moment of saving; a check after the press could not tell whether the
  // flip came before or after the save.
  ui->act.persist = [&] { musicWhenSaved = settings.music; };
  press("toggle", "music");
  EXPECT_FALSE(musicWhenSaved);
  EXPECT_TRUE(settings.sound);
  ASSERT_TRUE(button("toggle", "music"));
}

TEST_F(UiTest, AShopTabPressedOnScreenOpensThatTab) {
  ui->showHud();
  press("shop");
  ASSERT_EQ(ui->sheet(), SheetKind::Shop);
  EXPECT_EQ(ui->shopTab, "plots");
  press("shop", "decor");
  EXPECT_EQ(ui->shopTab, "decor");
  ui->hideSheet();
  press("shop");  // the HUD's Shop button opens the tab last shown
  EXPECT_EQ(ui->shopTab, "decor");
}

TEST_F(UiTest, DisabledButtonsAndEmptySpaceDoNothingAndAreSilent) {
  ui->showHud();  // a new garden: nothing is ready, so Harvest all is disabled
  auto harvest = button("harvest-all");
  ASSERT_TRUE(harvest);
  ASSERT_FALSE(harvest->enabled);
  // Aims at the middle of the disabled button, so a miss cannot be the reason that nothing
  // happens.
  ui->pointerDown(harvest->x + harvest->w / 2, harvest->y + harvest->h / 2);

  ui->showMenu();
  auto result = ui->pointerDown(5, 450);  // beside the screen column's content
  EXPECT_TRUE(result.taken) << "the overlay takes every press while shown";
  EXPECT_FALSE(result.click);
  // Covers both presses, since the calls are not cleared between them.
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(ui->overlay(), OverlayScreen::Menu);
}

TEST_F(UiTest, PressesOnTheHudOutsideItsButtonsReachTheGarden) {
  ui->showHud();
  auto result = ui->pointerDown(280, 450);
  // An untaken press is left for the garden, in contrast to the menu, which takes presses even
  // beside its content.
  EXPECT_FALSE(result.taken);
  EXPECT_TRUE(calls.empty());
}

TEST_F(UiTest, TheBrandLineOpensTheMakersSiteWithoutAClick) {
  ui->showMenu();
  press(actionText(UiAction::Link));
  EXPECT_EQ(platform.openedLinks(), std::vector<std::string>{kSite});
  // An empty list means that not even the click sound was played, unlike actions that go through
  // `onClick`.
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(ui->overlay(), OverlayScreen::Menu);
}

TEST(UiActions, EveryActionsNameLeadsBackToIt) {
  std::set<std::string> names;
  // Relies on `Link` being the last enumerator and on the values running from 0 without gaps. An
  // action added after `Link` would not be checked until this bound is moved.
  for (int i = 0; i <= static_cast<int>(UiAction::Link); ++i) {
    const auto action = static_cast<UiAction>(i);
    const std::string name = actionText(action);
    EXPECT_FALSE(name.empty()) << "action " << i << " has no name";
    // `insert` reports false in `second` when the name is already in the set, which catches two
    // actions sharing one name.
    EXPECT_TRUE(names.insert(name).second) << name << " names two actions";
    EXPECT_EQ(uiActionNamed(name), action) << name;
  }
  EXPECT_EQ(actionText(UiAction::BuyUpgrade), "buy-up");
  EXPECT_EQ(actionText(UiAction::CloseSheet), "close-sheet");
  // The enumerator is `BuyUpgrade`, but its name is the short "buy-up"; the longer spelling must
  // find nothing.
  EXPECT_FALSE(uiActionNamed("buy-upgrade"));
  EXPECT_FALSE(uiActionNamed(""));
}

TEST_F(UiTest, AClaimWithAMalformedIdIsNotPassedOn) {
  ui->showHud();
  ui->showOrders();
  calls.clear();
  // The id must be a number as a whole: "2x" is not read as 2. The click still sounds and the
  // sheet stays open, but no claim reaches the game.
  ui->onClick("claim", "2x");
  EXPECT_EQ(calls, std::vector<std::string>{"click"});
  EXPECT_EQ(ui->sheet(), SheetKind::Orders);
}

}  // namespace
}  // namespace sproutle::ui::testing
