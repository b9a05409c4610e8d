// The player services at start: the services bar on the menu, the daily gift panel at 1900 ms,
// developer mode, the seasons refresh and the update check.
#include <gtest/gtest.h>

#include "services_rig.h"
#include "services/services_view.h"
#include "ui/layer_order.h"

namespace sproutle::app {
namespace {

using testing::ServicesRig;

TEST(ServicesStart, FirstStartInASeasonShowsTheBarAndOpensTheDailyGift) {
  ServicesRig rig(2026, 12, 29);  // Winter, 62 days left
  rig.start();
  // 1850 ms is 50 ms short of the daily panel, so the bar can be checked while no panel is open;
  // the 100 ms added below reach 1950 ms.
  rig.advance(1850);
  const Json season = rig.button("season");
  ASSERT_TRUE(season.is_object()) << "no season button";
  EXPECT_EQ(season["layer"], ui::layer::overlay);
  EXPECT_TRUE(rig.button("daily").is_object());
  EXPECT_TRUE(rig.button("shop").is_object());
  EXPECT_TRUE(rig.showsText("Winter", ui::layer::overlay));
  EXPECT_TRUE(rig.showsText("Snow is falling on tavimo · 62 days left", ui::layer::overlay));
  EXPECT_TRUE(rig.showsText("0", ui::layer::overlay)) << "the gem balance";
  EXPECT_EQ(rig.servicesState()["panel"], nullptr);
  EXPECT_EQ(rig.servicesState()["fx"], "snow");

  rig.advance(100);
  EXPECT_EQ(rig.servicesState()["panel"], "daily");
  const Json take = rig.button("take-daily");
  ASSERT_TRUE(take.is_object());
  EXPECT_EQ(take["layer"], services::kPanelLayer);
}

TEST(ServicesStart, NoDailyGiftPanelOnceThePlayerIsInTheGarden) {
  ServicesRig rig(2026, 12, 29);
  rig.start();
  rig.advance(1850);
  // The click has to land before 1900 ms. The clock then runs on to 2050 ms, past the moment the
  // panel would have opened.
  ASSERT_TRUE(rig.click("enter"));
  rig.advance(200);
  EXPECT_EQ(rig.servicesState()["panel"], nullptr);
}

TEST(ServicesStart, NoDailyGiftPanelWhenTheGiftWasTakenToday) {
  ServicesRig rig(2026, 12, 29);
  // The gift counts as taken because last equals the rig's own date, so the two dates must stay
  // the same. The wallet goes into the store before start() so that the start finds it.
  rig.storeWallet({{"v", 1}, {"daily", {{"last", "2026-12-29"}, {"step", 1}, {"total", 1}}}});
  rig.start();
  rig.advance(2000);
  EXPECT_EQ(rig.servicesState()["panel"], nullptr);
}

TEST(ServicesStart, AnyDebugKeyTurnsOnDeveloperModeWhichSkipsTheDailyPanel) {
  ServicesRig rig(2026, 12, 29);
  // The key has to be set before start(). One debug key is enough for the services, while the
  // flow's own flag stays off, so the two flags can differ.
  rig.developerMode("tavimo.debug");
  Game& game = rig.start();
  rig.advance(2000);
  EXPECT_TRUE(game.services().developerMode());
  EXPECT_FALSE(game.flow().developerMode) << "only sproutle.debug turns on the game's own";
  EXPECT_EQ(rig.servicesState()["panel"], nullptr);
}

TEST(ServicesStart, DeveloperHandleThroughTheAutomation) {
  ServicesRig rig(2026, 12, 29);
  rig.storeWallet({{"v", 1}, {"gems", 42}});
  rig.developerMode("sproutle.debug");
  rig.start();
  Json answer = rig.ask({{"cmd", "dev"}, {"member", "services.store"}});
  EXPECT_EQ(answer["value"]["gems"], 42);
  EXPECT_EQ(rig.ask({{"cmd", "dev"}, {"member", "services.platform"}})["value"], "windows");
  EXPECT_EQ(rig.ask({{"cmd", "dev"}, {"member", "services.dayKey"}})["value"], "2026-12-29");
  EXPECT_EQ(rig.ask({{"cmd", "dev"}, {"member", "services.season"}})["value"]["key"], "winter-2026");
  // These counts are exact, so adding or removing an entry in the track or the items means
  // changing them here.
  EXPECT_EQ(rig.ask({{"cmd", "dev"}, {"member", "services.track"}})["value"].size(), 10u);
  EXPECT_EQ(rig.ask({{"cmd", "dev"}, {"member", "services.items"}})["value"].size(), 83u);
  EXPECT_EQ(rig.ask({{"cmd", "dev"}, {"member", "services.file"}})["value"]["updated"], "2026-11-28");
  EXPECT_EQ(rig.ask({{"cmd", "dev"}, {"member", "services.updateStatus"}})["value"], "");

  // Moving the day with setNow changes the season and its effect at once, with no restart and no
  // time advanced. The key still ends in 2026 on 1 January 2027, so it does not follow the year of
  // the current day.
  answer = rig.ask({{"cmd", "dev"}, {"member", "services.setNow"}, {"args", {"2027-01-01"}}});
  EXPECT_EQ(answer["ok"], true);
  EXPECT_EQ(rig.ask({{"cmd", "dev"}, {"member", "services.season"}})["value"]["key"], "newyear-2026");
  EXPECT_EQ(rig.servicesState()["fx"], "confetti");
  // 30 February does not exist: the date is refused instead of rolling over into March.
  EXPECT_EQ(rig.ask({{"cmd", "dev"}, {"member", "services.setNow"}, {"args", {"2027-02-30"}}})["ok"], false);
  EXPECT_EQ(rig.ask({{"cmd", "dev"}, {"member", "services.nothing"}})["ok"], false);
}

TEST(ServicesStart, DeveloperHandleIsRefusedOutsideDeveloperMode) {
  ServicesRig rig(2026, 12, 29);
  rig.start();
  const Json answer = rig.ask({{"cmd", "dev"}, {"member", "services.store"}});
  EXPECT_EQ(answer["ok"], false);
}

// An updater that remembers how it was started and lets the test answer.
struct FakeUpdates : update::UpdateFlow {
  // Counts the call and keeps the hooks without calling one, so a check stays open until the test
  // answers it.
  void start(const std::string& gameTitle, update::UpdateFlowHooks given) override {
    ++starts;
    title = gameTitle;
    hooks = std::move(given);
  }
  int starts = 0;
  std::string title;
  update::UpdateFlowHooks hooks;
};

TEST(ServicesStart, UpdateCheckStartsAt2500MsAndKeepsItsStatus) {
  FakeUpdates updates;
  services::ServicesSettings settings;
  // The settings hold a plain pointer. The updater is declared before the rig, so it is destroyed
  // after it and outlives the game that uses it.
  settings.updates = &updates;
  ServicesRig rig(2026, 12, 29, 1, settings);
  rig.start();
  rig.advance(2400);
  EXPECT_EQ(updates.starts, 0);
  rig.advance(200);
  // Fatal, because the hooks called below are filled in by a start.
  ASSERT_EQ(updates.starts, 1);
  EXPECT_EQ(updates.title, "sproutle");
  updates.hooks.finished("current");
  EXPECT_EQ(rig.servicesState()["updateStatus"], "current");

  updates.hooks.showNotice("Updating sproutle to version 0.2.5\u2026");
  EXPECT_EQ(rig.servicesState()["notice"], "Updating sproutle to version 0.2.5\u2026");
  EXPECT_TRUE(rig.showsText("Updating sproutle to version 0.2.5\u2026", services::kNoticeLayer));
  EXPECT_TRUE(rig.showsText("This takes a few seconds. Your progress is safe.", services::kNoticeLayer));
}

TEST(ServicesStart, DeveloperModeSkipsTheUpdateCheckAndTheSeasonsRefresh) {
  FakeUpdates updates;
  int fetches = 0;
  services::ServicesSettings settings;
  settings.updates = &updates;
  settings.fetchSeasons = [&fetches](auto) { ++fetches; };
  ServicesRig rig(2026, 12, 29, 1, settings);
  rig.developerMode();
  rig.start();
  rig.advance(5000);
  EXPECT_EQ(updates.starts, 0);
  EXPECT_EQ(fetches, 0);
}

TEST(ServicesStart, ANewerSeasonsFileFromTheServiceIsStoredAndUsed) {
  // The service's edition moves New Year to start on 29 December.
  std::string body = services::builtInSeasonsText();
  nlohmann::ordered_json file = nlohmann::ordered_json::parse(body);
  // The date must be later than the built-in edition's 2026-11-28 for this file to count as newer.
  file["updated"] = "2026-12-20";
  for (auto& entry : file["seasons"])
    if (entry["id"] == "newyear") entry["from"] = "12-29";
  services::ServicesSettings settings;
  // Answers inside the call itself, so the new file is already in use when start() returns and the
  // test need not advance the clock.
  settings.fetchSeasons = [text = file.dump()](std::function<void(std::optional<std::string>)> done) { done(text); };
  ServicesRig rig(2026, 12, 29, 1, settings);
  Game& game = rig.start();
  ASSERT_TRUE(game.services().season().has_value());
  EXPECT_EQ(game.services().season()->key, "newyear-2026");
  EXPECT_EQ(rig.servicesState()["fx"], "confetti");
  EXPECT_EQ(nlohmann::ordered_json::parse(rig.store.values().at("tavimo.seasons"))["updated"], "2026-12-20");
}

TEST(ServicesStart, WornLooksComeBackAtStartButNotLooksNoLongerOwned) {
  ServicesRig rig(2026, 12, 29);
  // Of the two looks under eq, just aurora-garden is also listed under inv, so it alone is put on
  // the scene.
  rig.storeWallet({{"v", 1},
                   {"inv", {"aurora-garden"}},
                   {"eq", {{"garden", "aurora-garden"}, {"ornament", "candy-ornament"}}}});
  Game& game = rig.start();
  ASSERT_TRUE(game.flow().scene().look.has_value());
  EXPECT_EQ(game.flow().scene().look->id, "aurora-garden");
  EXPECT_FALSE(game.flow().scene().ornament.has_value()) << "candy-ornament is not owned";
  // Leaving the ornament off does not touch the stored wallet: the start does not delete the
  // entry.
  EXPECT_EQ(rig.wallet()["eq"]["ornament"], "candy-ornament") << "its entry stays";
}

}  // namespace
}  // namespace sproutle::app
