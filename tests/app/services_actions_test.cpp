// The services' action table through the automation: daily gift, season track, shop and effects.
#include <gtest/gtest.h>

#include "services_rig.h"
#include "services/services_action.h"
#include "services/services_view.h"
#include "ui/layer_order.h"

namespace sproutle::app {
namespace {

using testing::ServicesRig;

// Presses the services' buttons by action name and checks what each press leaves behind: toasts,
// the open panel, visible texts and the wallet record as stored. A test stores its wallet first,
// because start builds the game over that store; advancing about two seconds then lets the daily
// panel open by itself if today's gift is not yet taken. Wallets whose last gift is dated today
// keep that panel out of the way. A few steps call act or open directly instead of pressing a
// button. The helper here returns the toasts on show, oldest first.
std::vector<std::string> toastTexts(ServicesRig& rig) {
  const Json toasts = rig.servicesState()["toasts"];
  return toasts.get<std::vector<std::string>>();
}

TEST(ServicesActions, FirstGiftDuringNewYearToastsTheRewardThenTheRewardReady) {
  ServicesRig rig(2026, 12, 30);
  rig.start();
  rig.advance(1900);
  ASSERT_EQ(rig.servicesState()["panel"], "daily");
  ASSERT_TRUE(rig.click("take-daily"));
  // The gift also brings 5 season points, which passes the 3 that open New Year's first tier, so
  // the reward toast follows the gems toast at once.
  EXPECT_EQ(toastTexts(rig), (std::vector<std::string>{"+10 gems", "New Year reward ready! Open the season to claim it."}));
  EXPECT_EQ(rig.wallet()["gems"], 10);
  EXPECT_EQ(rig.wallet()["seasons"]["newyear-2026"]["pts"], 5);
  EXPECT_EQ(rig.servicesState()["panel"], "daily");
  EXPECT_TRUE(rig.showsText("Claimed today. Come back tomorrow!", services::kPanelLayer));
  EXPECT_FALSE(rig.button("take-daily").is_object());
}

TEST(ServicesActions, ServicesToastsFadeAndGoAndKeepAtMostTwo) {
  ServicesRig rig(2026, 12, 29);
  Game& game = rig.start();
  auto& services = game.services();
  services.toast("one");
  services.toast("two");
  services.toast("three");
  EXPECT_EQ(toastTexts(rig), (std::vector<std::string>{"two", "three"}));
  // The toasts start together. At 2590 ms the older of the two left is still solid, at 2610 ms it
  // is fading but the toasts are still drawn, and by 3110 ms both are gone.
  rig.advance(2590);
  EXPECT_FALSE(services.toasts().front().fading);
  rig.advance(20);
  EXPECT_TRUE(services.toasts().front().fading);
  EXPECT_TRUE(rig.showsText("three", services::kToastLayer));
  rig.advance(500);
  EXPECT_TRUE(toastTexts(rig).empty());
  EXPECT_FALSE(rig.showsText("three"));
}

TEST(ServicesActions, BuyingTheAuroraGardenWithAllGemsWearsItAtOnce) {
  ServicesRig rig(2026, 12, 29);
  rig.storeWallet({{"v", 1}, {"gems", 300}, {"daily", {{"last", "2026-12-29"}, {"step", 1}, {"total", 1}}}});
  Game& game = rig.start();
  rig.advance(2000);
  ASSERT_TRUE(rig.click("shop"));
  EXPECT_EQ(rig.servicesState()["panel"], "shop");
  EXPECT_EQ(rig.servicesState()["shopTab"], "looks");
  ASSERT_TRUE(rig.click("buy", "aurora-garden"));
  EXPECT_EQ(rig.wallet()["gems"], 0);
  EXPECT_EQ(rig.wallet()["inv"], nlohmann::ordered_json({"aurora-garden"}));
  EXPECT_EQ(rig.wallet()["eq"]["garden"], "aurora-garden");
  EXPECT_EQ(toastTexts(rig), (std::vector<std::string>{"Aurora garden is yours!"}));
  ASSERT_TRUE(game.flow().scene().look.has_value());
  EXPECT_EQ(game.flow().scene().look->id, "aurora-garden");
  // A worn item's button carries the slot, garden, as its argument, while buy and equip carry the
  // item's id.
  const Json using_ = rig.button("unequip", "garden");
  ASSERT_TRUE(using_.is_object());
  EXPECT_EQ(using_["label"], "Using");

  // Not enough gems for the next one.
  ASSERT_TRUE(rig.click("buy", "candy-garden"));
  // The click itself succeeds, since the button is there to press; the refusal shows only in the
  // toast and the unchanged inventory.
  EXPECT_EQ(toastTexts(rig).back(), "Not enough gems yet. Claim your daily gift and season rewards.");
  EXPECT_EQ(rig.wallet()["inv"].size(), 1u);

  // "Using" takes the look off: the game's own garden comes back.
  ASSERT_TRUE(rig.click("unequip", "garden"));
  EXPECT_FALSE(game.flow().scene().look.has_value());
  // Taking the look off erases the slot's entry instead of blanking it. The item stays owned, so
  // its card offers Use again.
  EXPECT_FALSE(rig.wallet()["eq"].contains("garden"));
  const Json use = rig.button("equip", "aurora-garden");
  ASSERT_TRUE(use.is_object());
  EXPECT_EQ(use["label"], "Use");
}

TEST(ServicesActions, OffStopsTheEquippedEffectAndThisSeasonShowsTheSeasonsOwn) {
  ServicesRig rig(2026, 12, 29);  // Winter
  rig.storeWallet({{"v", 1}, {"inv", {"fx-spring"}}, {"fx", "fx-spring"}, {"eq", {{"fx", "fx-spring"}}},
                   {"daily", {{"last", "2026-12-29"}}}});
  rig.start();
  rig.advance(2000);
  EXPECT_EQ(rig.servicesState()["fx"], "petals");
  ASSERT_TRUE(rig.click("shop"));
  ASSERT_TRUE(rig.click("tab", "fx"));
  EXPECT_EQ(rig.servicesState()["shopTab"], "fx");
  ASSERT_TRUE(rig.click("fx", "off"));
  EXPECT_EQ(rig.servicesState()["fx"], "none");
  // With the slot empty, the fx field decides: off shows nothing, auto follows the season.
  EXPECT_EQ(rig.wallet()["fx"], "off");
  EXPECT_FALSE(rig.wallet()["eq"].contains("fx"));
  EXPECT_FALSE(rig.button("unequip", "fx").is_object()) << "no effect card is in use";
  ASSERT_TRUE(rig.click("fx", "auto"));
  EXPECT_EQ(rig.servicesState()["fx"], "snow");
  EXPECT_EQ(rig.wallet()["fx"], "auto");

  // Wearing an effect again, then "Using" on it returns to this season's.
  ASSERT_TRUE(rig.click("equip", "fx-spring"));
  EXPECT_EQ(rig.servicesState()["fx"], "petals");
  ASSERT_TRUE(rig.click("unequip", "fx"));
  EXPECT_EQ(rig.servicesState()["fx"], "snow");
  EXPECT_EQ(rig.wallet()["fx"], "auto");
}

TEST(ServicesActions, AnEffectOfASeasonThatLeftTheFileShowsTheCurrentSeasons) {
  // A cached edition without Spring.
  nlohmann::ordered_json file = nlohmann::ordered_json::parse(services::builtInSeasonsText());
  file["updated"] = "2026-12-01";
  nlohmann::ordered_json kept = nlohmann::ordered_json::array();
  for (const auto& entry : file["seasons"])
    if (entry["id"] != "spring") kept.push_back(entry);
  file["seasons"] = kept;
  ServicesRig rig(2026, 12, 29);
  rig.store.write("tavimo.seasons", file.dump());
  rig.storeWallet({{"v", 1}, {"inv", {"fx-spring"}}, {"fx", "fx-spring"}, {"eq", {{"fx", "fx-spring"}}}});
  rig.start();
  // The wallet still names fx-spring, but the cached file has no Spring to go with it, so the
  // choice falls back to Winter's snow instead of to none.
  EXPECT_EQ(rig.servicesState()["fx"], "snow");
}

TEST(ServicesActions, NoSeasonOn29February2032) {
  ServicesRig rig(2032, 2, 29);
  Game& game = rig.start();
  rig.advance(1850);
  EXPECT_FALSE(rig.button("season").is_object());
  EXPECT_TRUE(rig.button("daily").is_object());
  EXPECT_EQ(rig.servicesState()["fx"], "none");
  game.services().open("season");
  EXPECT_TRUE(rig.showsText("No season is running right now.", services::kPanelLayer));
  game.services().act("shop", "");
  ASSERT_TRUE(rig.click("tab", "season"));
  EXPECT_TRUE(rig.showsText("From other seasons", services::kPanelLayer));
  for (const auto& text : rig.textsOf(services::kPanelLayer))
    EXPECT_EQ(text.find(" (now)"), std::string::npos) << text;
}

// New Year opens tier 1 at 3 points and tier 2 (with its second column) at 6.
TEST(ServicesActions, ClaimAllAppearsWithTwoClaimableRewardsNotWithOne) {
  struct Case {
    long long pts;
    std::vector<int> free;
    bool claimAll;
  };
  // The free lists count tiers from 0. At 3 points only the first tier's reward is open: one. At 6
  // with tier 0 claimed, tier 1 offers both columns: two, so the button shows. With 0 and 1
  // claimed in the free column, only the second column of tier 1 is left: one again.
  for (const Case& c : {Case{3, {}, false}, Case{6, {0}, true}, Case{6, {0, 1}, false}}) {
    ServicesRig rig(2026, 12, 30);
    rig.storeWallet({{"v", 1},
                     {"daily", {{"last", "2026-12-30"}}},
                     {"seasons", {{"newyear-2026", {{"pts", c.pts}, {"free", c.free}, {"prem", nlohmann::json::array()}}}}}});
    rig.start();
    rig.advance(2000);
    ASSERT_TRUE(rig.click("season"));
    // Buttons outside the window are not listed, so without scrolling claim-all could be missing
    // from the list although the panel has it.
    rig.scrollPanelToEnd();
    EXPECT_EQ(rig.button("claim-all").is_object(), c.claimAll) << c.pts << " points, " << c.free.size() << " claimed";
    if (!c.claimAll) continue;
    ASSERT_TRUE(rig.click("claim-all"));
    EXPECT_EQ(toastTexts(rig), (std::vector<std::string>{"All rewards claimed!"})) << "no reward toasts";
    EXPECT_FALSE(rig.button("claim").is_object());
    EXPECT_EQ(rig.wallet()["seasons"]["newyear-2026"]["prem"], nlohmann::ordered_json({1}));
    EXPECT_EQ(rig.state()["garden"]["coins"], 30 + 200) << "tier 2 pays 200 coins";
  }
}

TEST(ServicesActions, ClaimingRewardsGivesGemsCoinsAndItems) {
  ServicesRig rig(2026, 12, 30);
  rig.storeWallet({{"v", 1}, {"daily", {{"last", "2026-12-30"}}}, {"seasons", {{"newyear-2026", {{"pts", 11}}}}}});
  Game& game = rig.start();
  rig.advance(2000);
  const double coins = game.flow().garden().s.coins;
  ASSERT_TRUE(rig.click("season"));
  // The argument is the tier, counted from 0, and then the column: 1:f ends up as 1 in the free
  // list. The 11 points reach at least tiers 0 to 2.
  ASSERT_TRUE(rig.click("claim", "1:f"));  // 200 coins
  EXPECT_EQ(toastTexts(rig).back(), "+200 coins");
  EXPECT_EQ(game.flow().garden().s.coins, coins + 200);
  EXPECT_EQ(rig.ask({{"cmd", "state"}})["garden"]["coins"], coins + 200);
  auto saved = nlohmann::json::parse(rig.store.values().at("sproutle.save.v1"));
  EXPECT_EQ(saved["garden"]["coins"], coins + 200) << "addCoins writes the save record";
  ASSERT_TRUE(rig.click("claim", "2:f"));  // the New Year garden
  EXPECT_EQ(toastTexts(rig).back(), "New: New Year garden");
  ASSERT_TRUE(rig.click("claim", "1:p"));  // the deluxe garden, always owned
  EXPECT_EQ(toastTexts(rig).back(), "New: New Year deluxe garden");
  EXPECT_EQ(rig.wallet()["inv"], nlohmann::ordered_json({"newyear-garden"}));
  EXPECT_EQ(rig.servicesState()["panel"], "season");

  // A tier not reached gives nothing.
  game.services().act("claim", "5:f");
  // The refused claim leaves the free list with the two tiers pressed above. Tier 0 was not
  // claimed and still has its button.
  EXPECT_EQ(rig.wallet()["seasons"]["newyear-2026"]["free"], nlohmann::ordered_json({1, 2}));
  EXPECT_TRUE(rig.button("claim", "0:f").is_object());
  EXPECT_FALSE(rig.button("claim-all").is_object()) << "one reward left";
}

TEST(ServicesActions, DailyGiftAfterDaySevenAndOnTheNextDay) {
  {
    ServicesRig rig(2027, 1, 10);
    // After the seventh gift the step is back at 0 while the total stays at 7. The last gift is
    // dated today, so the panel offers nothing to take whatever the step says.
    rig.storeWallet({{"v", 1}, {"daily", {{"last", "2027-01-10"}, {"step", 0}, {"total", 7}}}});
    rig.start();
    rig.advance(2000);
    ASSERT_TRUE(rig.click("daily"));
    EXPECT_TRUE(rig.showsText("Claimed today. Come back tomorrow!", services::kPanelLayer));
    EXPECT_FALSE(rig.button("take-daily").is_object());
  }
  {
    ServicesRig rig(2027, 1, 11);
    // The same record one day later: the gift is open again, and step 0 pays the first day's 10
    // gems.
    rig.storeWallet({{"v", 1}, {"daily", {{"last", "2027-01-10"}, {"step", 0}, {"total", 7}}}});
    rig.start();
    rig.advance(2000);
    ASSERT_EQ(rig.servicesState()["panel"], "daily");
    ASSERT_TRUE(rig.click("take-daily"));
    EXPECT_EQ(toastTexts(rig).front(), "+10 gems") << "day 1 again";
  }
}

TEST(ServicesActions, ASeasonLookNotOwnedIsASeasonRewardUntilItsSeasonEnds) {
  {
    ServicesRig rig(2026, 12, 29);
    rig.storeWallet({{"v", 1}, {"daily", {{"last", "2026-12-29"}}}});
    rig.start();
    rig.advance(2000);
    ASSERT_TRUE(rig.click("shop"));
    ASSERT_TRUE(rig.click("tab", "season"));
    EXPECT_TRUE(rig.showsText("Winter (now)", services::kPanelLayer));
    EXPECT_TRUE(rig.showsText("Season reward", services::kPanelLayer));
    EXPECT_FALSE(rig.button("buy", "winter-garden").is_object());
  }
  {
    ServicesRig rig(2027, 3, 20);  // Spring
    rig.storeWallet({{"v", 1}, {"daily", {{"last", "2027-03-20"}}}});
    rig.start();
    rig.advance(2000);
    ASSERT_TRUE(rig.click("shop"));
    ASSERT_TRUE(rig.click("tab", "season"));
    const Json buy = rig.button("buy", "winter-garden");
    ASSERT_TRUE(buy.is_object());
    // Once Winter is over its garden goes on sale. The label is only searched for the price, so
    // the wording around it may change.
    EXPECT_NE(buy["label"].get<std::string>().find("350"), std::string::npos) << buy.dump();
  }
}

TEST(ServicesActions, ClosingAPanelOnTheMenuRebuildsTheBar) {
  ServicesRig rig(2026, 12, 29);
  rig.start();
  rig.advance(1900);
  ASSERT_EQ(rig.servicesState()["panel"], "daily");
  ASSERT_TRUE(rig.click("take-daily"));
  // showsText compares whole texts, so this looks for the bar's own 10 and the toast's +10 gems
  // cannot match. The bar catches up with the wallet when closing the panel rebuilds it.
  EXPECT_FALSE(rig.showsText("10", ui::layer::overlay)) << "the bar is not updated in place";
  ASSERT_TRUE(rig.click("close"));
  EXPECT_EQ(rig.servicesState()["panel"], nullptr);
  EXPECT_EQ(rig.state()["overlay"], "menu");
  EXPECT_TRUE(rig.showsText("10", ui::layer::overlay));
}

TEST(ServicesActions, ABackdropPressClosesThePanelAndEscapeDoesNot) {
  ServicesRig rig(2026, 12, 29);
  rig.start();
  rig.advance(1900);
  ASSERT_EQ(rig.servicesState()["panel"], "daily");
  rig.ask({{"cmd", "key"}, {"key", "Escape"}});
  EXPECT_EQ(rig.servicesState()["panel"], "daily");
  rig.ask({{"cmd", "pointer"}, {"x", 4}, {"y", 4}});
  EXPECT_EQ(rig.servicesState()["panel"], nullptr);
}

TEST(ServicesActions, PlayersHarvestsAndLevelsGiveSeasonPointsAndFairiesNone) {
  ServicesRig rig(2026, 12, 30);
  rig.storeWallet({{"v", 1}, {"daily", {{"last", "2026-12-30"}}}});
  Game& game = rig.start();
  rig.advance(2000);
  GameFlow& flow = game.flow();
  // Two harvests, but the automatic one earns nothing, so the season gets 1 point.
  flow.changeGarden([](garden::Garden& g) {
    g.events.push_back(garden::Event{.t = garden::EventKind::harvest, .plot = 0, .coins = 5});
    g.events.push_back(garden::Event{.t = garden::EventKind::harvest, .plot = 1, .coins = 5, .automatic = true});
  });
  EXPECT_EQ(rig.wallet()["seasons"]["newyear-2026"]["pts"], 1);
  flow.changeGarden([](garden::Garden& g) { g.events.push_back(garden::Event{.t = garden::EventKind::level, .level = 2}); });
  // The level adds 8: 1 + 8 = 9, which crosses the 3-point tier and brings up the reward toast.
  EXPECT_EQ(rig.wallet()["seasons"]["newyear-2026"]["pts"], 9);
  EXPECT_EQ(toastTexts(rig).back(), "New Year reward ready! Open the season to claim it.");
}

// A button whose name the action table does not know would do nothing when pressed.
TEST(ServicesActions, EveryButtonOfEveryPanelAndTabCarriesAKnownAction) {
  ServicesRig rig(2026, 12, 30);
  // The wallet has no daily entry, so the gift is still open and the daily panel appears by
  // itself; the date falls in New Year, which gives the season panel rewards to show.
  rig.storeWallet({{"v", 1}, {"gems", 300}});
  rig.start();
  rig.advance(1900);
  const auto checkPanel = [&rig](const std::string& where) {
    int seen = 0;
    // The first pass lists the top of the panel and the second its end, because only visible
    // buttons are listed. A button seen in both counts twice, which does no harm: seen only has to
    // be above 0.
    for (int pass = 0; pass < 2; ++pass) {
      for (const auto& b : rig.buttons()) {
        if (b["layer"] != services::kPanelLayer) continue;
        ++seen;
        const std::string action = b["action"];
        EXPECT_TRUE(services::servicesActionNamed(action)) << where << ": " << action;
      }
      rig.scrollPanelToEnd();
    }
    rig.game->flow().layers().scrollTo(services::kPanelScrollId, 0);
    EXPECT_GT(seen, 0) << where << " shows no buttons";
  };
  ASSERT_EQ(rig.servicesState()["panel"], "daily");
  checkPanel("daily");
  ASSERT_TRUE(rig.click("season"));
  checkPanel("season");
  ASSERT_TRUE(rig.click("close"));
  ASSERT_TRUE(rig.click("shop"));
  for (const char* tab : {"looks", "season", "fx", "key"}) {
    ASSERT_TRUE(rig.click("tab", tab)) << tab;
    ASSERT_EQ(rig.servicesState()["shopTab"], tab);
    checkPanel(std::string("shop tab ") + tab);
  }
  for (const char* name : {"season", "daily", "shop"}) EXPECT_TRUE(services::servicesActionNamed(name)) << name;
  // The key tab's action is spelled usekey. A near miss has to be refused, or the checks above
  // would pass for a misspelled button too.
  EXPECT_FALSE(services::servicesActionNamed("use-key"));
}

}  // namespace
}  // namespace sproutle::app
