/*
 * Sends JSON lines to an automation driver joined to a whole game and checks both the answers and
 * what the game did. A test must call startGame before its first question, because the commands
 * need a running flow. Its flag decides whether the developer key is in the store when the game
 * starts, and so whether the `dev` command is answered. Virtual time is moved with the `advance`
 * command, mostly to get past the splash before clicking.
 */
#include "app/game_commands.h"

#include <gtest/gtest.h>

#include "game_fixture.h"

namespace sproutle::app {
namespace {

using testing::GameRig;

struct Driven : ::testing::Test {
  void startGame(bool developer) {
    if (developer) rig.store.write(debugKey, "1");
    GameFlow& flow = rig.start();
    addWindowCommands(driver, *rig.platform);
    addGameCommands(driver, flow, *rig.platform);
  }
  Json ask(const std::string& line) { return Json::parse(driver.answer(line)); }

  GameRig rig;
  AutomationDriver driver;
};

TEST_F(Driven, StateAfterStartAndAfterEnteringTheGarden) {
  startGame(false);
  Json state = ask(R"({"cmd":"state"})");
  EXPECT_EQ(state["ok"], true);
  EXPECT_EQ(state["mode"], "menu");
  EXPECT_EQ(state["overlay"], "menu");
  EXPECT_EQ(state["sheet"], nullptr);
  EXPECT_EQ(state["giftReady"], true);
  EXPECT_EQ(state["garden"]["coins"], 30);
  EXPECT_EQ(state["splash"], "shown");

  ask(R"({"cmd":"advance","ms":2000})");
  EXPECT_EQ(ask(R"({"cmd":"click","action":"enter"})")["ok"], true);
  state = ask(R"({"cmd":"state"})");
  EXPECT_EQ(state["mode"], "garden");
  EXPECT_EQ(state["overlay"], nullptr);
  EXPECT_EQ(state["toasts"][0]["text"], "Tap an empty plot to plant your first seed.");
}

TEST_F(Driven, ButtonsAndTextsListWhatIsShown) {
  startGame(false);
  ask(R"({"cmd":"advance","ms":2000})");
  const Json buttons = ask(R"({"cmd":"buttons"})")["buttons"];
  bool start = false;
  // The label holds several lines joined by line breaks, so only its beginning is compared; rfind
  // at position 0 is a starts-with test.
  for (const auto& b : buttons)
    if (b["action"] == "enter") start = b["label"].get<std::string>().rfind("Start your garden\n", 0) == 0;
  EXPECT_TRUE(start) << buttons.dump();
  bool tagline = false;
  const Json texts = ask(R"({"cmd":"texts"})")["texts"];
  for (const auto& t : texts) tagline |= t["text"] == "Plant. Water. Harvest. Relax.";
  EXPECT_TRUE(tagline) << texts.dump();
  const Json missing = ask(R"({"cmd":"click","action":"no-such-action"})");
  EXPECT_EQ(missing["ok"], false);
}

TEST_F(Driven, DeveloperHandleOnlyInDeveloperMode) {
  startGame(false);
  EXPECT_EQ(ask(R"({"cmd":"dev","member":"KEY"})")["ok"], false);
}

TEST_F(Driven, DeveloperHandleMembers) {
  startGame(true);
  EXPECT_EQ(ask(R"({"cmd":"dev","member":"KEY"})")["value"], "sproutle.save.v1");
  const Json garden = ask(R"({"cmd":"dev","member":"useGarden","args":[12345]})")["value"];
  // Equal seeds give equal orders, so matching orders show that the seed 12345 reached the new
  // garden.
  EXPECT_EQ(garden["orders"], garden::toJson(garden::Garden(12345).state())["orders"]);
  const Json center = ask(R"({"cmd":"dev","member":"plotCenter","args":[9]})")["value"];
  EXPECT_DOUBLE_EQ(center["x"].get<double>(), rig.flow->scene().plotCenter(9).x);
  ask(R"({"cmd":"dev","member":"skip","args":[90]})");
  // The garden is new and no frames run between these commands, so its time is exactly the 90 s
  // skipped.
  EXPECT_NEAR(rig.flow->garden().s.time, 90, 1e-9);
  EXPECT_EQ(ask(R"({"cmd":"dev","member":"inGarden"})")["value"], false);
  EXPECT_EQ(ask(R"({"cmd":"dev","member":"noSave","args":[true]})")["value"], true);
  EXPECT_TRUE(rig.flow->noSave());
}

// Replacing the garden during play must also end garden mode; the last click shows that the new
// garden can be entered as usual.
TEST_F(Driven, UseGardenInTheGardenShowsTheMenuAndLeavesTheGarden) {
  startGame(true);
  ask(R"({"cmd":"advance","ms":2000})");
  ask(R"({"cmd":"click","action":"enter"})");
  ASSERT_EQ(ask(R"({"cmd":"state"})")["mode"], "garden");
  ask(R"({"cmd":"dev","member":"useGarden","args":[7]})");
  const Json state = ask(R"({"cmd":"state"})");
  EXPECT_EQ(state["mode"], "menu");
  EXPECT_EQ(state["overlay"], "menu");
  EXPECT_EQ(ask(R"({"cmd":"dev","member":"inGarden"})")["value"], false);
  EXPECT_EQ(ask(R"({"cmd":"click","action":"enter"})")["ok"], true);
  EXPECT_EQ(ask(R"({"cmd":"state"})")["mode"], "garden");
}

TEST_F(Driven, UseGardenRefusesSeedsThatDoNotFitThirtyTwoBits) {
  startGame(true);
  const Json before = ask(R"({"cmd":"dev","member":"garden"})")["value"];
  // The seeds are spliced in as bare JSON numbers. They cover a negative, 2^32 (one past the
  // largest), values far outside the range on both sides, and a fraction.
  for (const char* seed : {"-1", "4294967296", "1e300", "-1e300", "2.5"}) {
    const Json answer = ask(std::string(R"({"cmd":"dev","member":"useGarden","args":[)") + seed + "]}");
    EXPECT_EQ(answer["ok"], false) << seed;
    EXPECT_FALSE(answer.value("error", "").empty()) << seed;
  }
  // A refused seed must leave the garden untouched; no time passes between the two readings, so
  // they can be compared whole.
  EXPECT_EQ(ask(R"({"cmd":"dev","member":"garden"})")["value"], before);
  // 4294967295 is 2^32 - 1, the largest seed that fits.
  const Json largest = ask(R"({"cmd":"dev","member":"useGarden","args":[4294967295]})");
  ASSERT_EQ(largest["ok"], true);
  EXPECT_EQ(largest["value"]["orders"], garden::toJson(garden::Garden(4294967295u).state())["orders"]);
}

TEST_F(Driven, BotStepWatersOnlyWhenAsked) {
  startGame(true);
  GameFlow& flow = *rig.flow;
  // A fresh garden: the bot plants its first plots; planted and dry, they want water.
  ask(R"({"cmd":"dev","member":"botStep","args":[{"water":false}]})");
  ask(R"({"cmd":"dev","member":"botStep","args":[{"water":false}]})");
  // Tests the slot first, as a locked plot has no value to look into, then that something grows
  // there, then its water.
  const auto wateredPlots = [&flow] {
    int n = 0;
    for (const auto& plot : flow.garden().s.plots) n += plot && plot->plant && plot->water > 0;
    return n;
  };
  int planted = 0;
  for (const auto& plot : flow.garden().s.plots) planted += plot && plot->plant;
  // With nothing planted, the check for zero watered plots would pass without proving anything.
  ASSERT_GT(planted, 0);
  EXPECT_EQ(wateredPlots(), 0);
  ask(R"({"cmd":"dev","member":"botStep","args":[{"water":true}]})");
  EXPECT_GT(wateredPlots(), 0);
}

}  // namespace
}  // namespace sproutle::app
