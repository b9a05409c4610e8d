/*
 * Plays a whole game on virtual time and checks its start-up, the catching up after an absence,
 * taps on plots, the bulk actions, notes, saving and the Escape key. A test sets up the past by
 * storing a save record before the start, which loads it, then acts through the flow or the
 * platform's window and key events. Several saving tests remove the stored record first, so that
 * finding one afterwards proves a new write.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "garden/catalogue.h"
#include "ui/format.h"

namespace sproutle::app {
namespace {

using testing::GameRig;
using testing::kStartMs;
using testing::noteText;

// Makes a garden with one plant at a chosen growth: 20 makes a moonbell ready to harvest, 0 leaves
// a plant just begun. The growth is set after plant(), which creates the plant it belongs to, and
// the events of planting are dropped so that they do not count as the game's own.
garden::Garden gardenWithPlant(const char* plant, double grown) {
  garden::Garden g(77);
  g.s.coins = 1000;
  g.s.level = 5;
  const int plot = garden::plotUnlockOrder[0];
  g.plant(plot, plant);
  g.s.plots[plot]->grown = grown;
  g.events.clear();
  return g;
}

TEST(GameStart, RunsItsStepsInOrder) {
  GameRig rig;
  rig.start();
  const std::vector<std::string> expected{"unlock", "scene",  "resolution", "load",   "sound", "interface",
                                          "input",  "services", "menu",     "frames", "splash", "hello"};
  // Compares the whole list, so a missing, extra or swapped step fails.
  EXPECT_EQ(rig.steps, expected);
}

TEST(GameStart, FirstStartSeedsANewGardenFromTheClock) {
  GameRig rig;
  GameFlow& flow = rig.start();
  // The seed is the low 24 bits of the clock's milliseconds plus 1, so it lies between 1 and
  // 16777216 and cannot be 0. For kStartMs this gives 16349824 + 1 = 16349825.
  const auto seed = static_cast<std::uint32_t>((static_cast<std::uint64_t>(kStartMs) & 16777215u) + 1);
  EXPECT_EQ(flow.garden().s.orders, garden::Garden(seed).s.orders);
  EXPECT_EQ(flow.ui().overlay(), ui::OverlayScreen::Menu);
  EXPECT_TRUE(flow.ui().giftReady);
  EXPECT_EQ(flow.ui().shownNote(), nullptr);
  EXPECT_FALSE(flow.inGarden());
}

TEST(GameStart, CatchesUpTheAbsenceSinceTheLastSave) {
  struct Case {
    double secondsAway;
    double expectedTime;
    bool note;
  };
  // Half a minute is caught up silently. Ten hours (36000 s) are cut to eight (28800 s) and bring
  // the note. A negative absence, a last save 500 s in the future, counts as none.
  const Case cases[] = {{30, 30, false}, {36000, 28800, true}, {-500, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secondsAway);
    GameRig rig;
    rig.storeSave(garden::Garden(5), kStartMs - c.secondsAway * 1000);
    GameFlow& flow = rig.start();
    EXPECT_NEAR(flow.garden().s.time, c.expectedTime, 1e-9);
    EXPECT_EQ(flow.ui().shownNote() != nullptr, c.note);
    if (c.note) {
      EXPECT_EQ(flow.ui().shownNote()->title, "Welcome back!");
      const std::string body = noteText(flow);
      EXPECT_EQ(body.rfind("Your garden grew for 8h", 0), 0u) << body;
      EXPECT_NE(body.find("\n(Gardens grow for up to 8 hours while you are away.)"), std::string::npos) << body;
    }
  }
}

// Only the unreadable time is ignored: the coins of the same record are still loaded.
TEST(GameStart, DamagedLastSeenCountsAsNoAbsence) {
  GameRig rig;
  rig.store.write(saveKey, R"({"v":1,"garden":{"coins":55},"lastSeen":"yesterday"})");
  GameFlow& flow = rig.start();
  EXPECT_EQ(flow.garden().s.coins, 55);
  EXPECT_EQ(flow.garden().s.time, 0);
  EXPECT_EQ(flow.ui().shownNote(), nullptr);
}

TEST(WindowReturn, ShortAbsencesTickAndLongOnesWelcomeBack) {
  struct Case {
    double away;
    bool note;
  };
  // 60 s is the last absence without a note and 61 s the first with one; the garden gains the full
  // time either way.
  for (const Case c : {Case{45, false}, Case{60, false}, Case{61, true}}) {
    SCOPED_TRACE(c.away);
    GameRig rig;
    GameFlow& flow = rig.start();
    rig.platform->hide();
    const double before = flow.garden().s.time;
    // Moves the moment of hiding back instead of advancing the clock, so no other time passes in
    // the game.
    flow.hiddenSince -= c.away * 1000;  // the window was hidden that long ago
    rig.platform->show();
    EXPECT_NEAR(flow.garden().s.time - before, c.away, 1e-9);
    EXPECT_EQ(flow.ui().shownNote() != nullptr, c.note);
  }
}

TEST(WindowReturn, ClockSetBackTicksNothing) {
  GameRig rig;
  GameFlow& flow = rig.start();
  rig.platform->hide();
  flow.hiddenSince += 90'000;  // the clock now reads earlier than when the window was hidden
  const double before = flow.garden().s.time;
  rig.platform->show();
  EXPECT_EQ(flow.garden().s.time, before);
  EXPECT_EQ(flow.ui().shownNote(), nullptr);
}

TEST(WindowReturn, HidingSaves) {
  GameRig rig;
  GameFlow& flow = rig.start();
  flow.changeGarden([](garden::Garden& g) { g.s.coins = 4321; });
  // Removes what changeGarden may have stored, so the record read below can only come from hiding.
  rig.store.remove(saveKey);
  rig.platform->hide();
  EXPECT_EQ(rig.savedRecord()["garden"]["coins"], 4321);
}

// The last-seen time has to stay at the moment of hiding. If closing stamped its own time, the
// next start would see no absence and the four hours would be lost.
TEST(WindowReturn, ClosingWhileHiddenKeepsTheAbsenceForTheNextStart) {
  constexpr double fourHoursMs = 4 * 3600 * 1000.0;
  GameRig first;
  GameFlow& flow = first.start();
  flow.enter();
  first.platform->advance(2000);
  // Read just before hiding, so that the difference below is the hidden time alone: 14400 s.
  const double grownAtHiding = flow.garden().s.time;
  first.platform->hide();
  first.platform->advance(fourHoursMs);
  first.platform->close();

  // Starts at the first game's closing time. The record is copied by hand because each rig has its
  // own in-memory store.
  GameRig second(host::HeadlessOptions{.wallStartMs = first.platform->wallClockMs()});
  second.store.write(saveKey, *first.store.read(saveKey).value);
  GameFlow& next = second.start();
  EXPECT_NEAR(next.garden().s.time - grownAtHiding, fourHoursMs / 1000, 1e-6);
  ASSERT_NE(next.ui().shownNote(), nullptr);
  EXPECT_EQ(next.ui().shownNote()->title, "Welcome back!");
  const std::string body = noteText(next);
  EXPECT_EQ(body.rfind("Your garden grew for 4h", 0), 0u) << body;
}

// Starts from a given garden, saved at the very moment the game starts, so no absence is added to
// its growth. Taps go straight to the flow's pointer handler at a plot's centre, not through the
// platform.
struct GardenTap : ::testing::Test {
  GardenTap() : rig(host::HeadlessOptions{560, 1400}) {}
  GameFlow& startInGarden(const garden::Garden& g) {
    rig.storeSave(g, kStartMs);
    GameFlow& flow = rig.start();
    flow.enter();
    rig.platform->advance(1900);  // the splash has gone
    return flow;
  }
  scene::Point center(int plot) { return rig.flow->scene().plotCenter(plot); }
  void tap(int plot) {
    const auto p = center(plot);
    rig.flow->onPointerDown(p.x, p.y);
  }
  GameRig rig;
};

TEST_F(GardenTap, GrowingPlantIsWateredThenAnswersWithTimeLeft) {
  GameFlow& flow = startInGarden(gardenWithPlant("sunpetal", 0));
  const int plot = garden::plotUnlockOrder[0];
  tap(plot);
  EXPECT_GT(flow.garden().s.plots[plot]->water, 1);
  // The watering tap must not already answer with the time left; that belongs to the second tap.
  EXPECT_TRUE(flow.ui().toasts().empty() || flow.ui().toasts().back().text.find("ready in") == std::string::npos);
  tap(plot);
  ASSERT_FALSE(flow.ui().toasts().empty());
  EXPECT_EQ(flow.ui().toasts().back().text, "Sunpetal: ready in " + ui::shortDuration(flow.garden().timeLeft(plot)));
  EXPECT_EQ(flow.ui().toasts().back().icon, "sunpetal");
}

TEST_F(GardenTap, ReadyPlantIsHarvestedAndSaved) {
  GameFlow& flow = startInGarden(gardenWithPlant("moonbell", 20));
  tap(garden::plotUnlockOrder[0]);
  EXPECT_EQ(flow.garden().s.total, 1);
  EXPECT_EQ(rig.savedRecord()["garden"]["total"], 1);
}

TEST_F(GardenTap, LockedPlotsAndEmptySpace) {
  GameFlow& flow = startInGarden(garden::Garden(3));
  // The next plot for sale opens the shop on its plots tab.
  tap(garden::plotUnlockOrder[4]);
  EXPECT_EQ(flow.ui().sheet(), ui::SheetKind::Shop);
  EXPECT_EQ(flow.ui().shopTab, "plots");
  flow.ui().hideSheet();
  // Any other locked plot and a point outside the grid do nothing.
  tap(garden::plotUnlockOrder[7]);
  EXPECT_FALSE(flow.ui().sheetOpen());
  // A point 2 px from the bottom left corner, clear of the grid.
  flow.onPointerDown(2, flow.frames().height() - 2);
  EXPECT_FALSE(flow.ui().sheetOpen());
}

TEST_F(GardenTap, EmptyPlotOpensTheSeedSheetAndATapWithASheetOpenOnlyClosesIt) {
  garden::Garden g(8);
  // Written into the slot directly, as plant, growth and water, since this plot is not among those
  // the game would need to open first.
  g.s.plots[1] = garden::Plot{garden::findPlant("moonbell"), 20, 0};  // ready, in the top row
  GameFlow& flow = startInGarden(g);
  const int empty = garden::plotUnlockOrder[0];
  tap(empty);
  EXPECT_EQ(flow.ui().sheet(), ui::SheetKind::Seeds);
  EXPECT_EQ(flow.ui().sheetPlot, empty);
  EXPECT_EQ(flow.scene().selected, empty);
  rig.platform->advance(1000);  // the sheet has slid in
  // The ready plant shows above the sheet; tapping it only closes the sheet.
  for (const auto& button : flow.layers().buttons())
    if (button.layer == 7) {
      // The sheet's buttons on layer 7 must start below the plot's centre, or the tap would not be
      // on a plant that shows above the sheet.
      ASSERT_GT(button.y, center(1).y);
    }
  tap(1);
  EXPECT_FALSE(flow.ui().sheetOpen());
  // The plant was ready, so a total of 0 proves that the tap did not also harvest it.
  EXPECT_EQ(flow.garden().s.total, 0);
}

TEST(Actions, PlantAllPlantsInUnlockOrderWhileCoinsLast) {
  GameRig rig;
  garden::Garden g(9);
  g.s.coins = 10;  // two moonbells at 5
  rig.storeSave(g, kStartMs);
  GameFlow& flow = rig.start();
  flow.plantAll("moonbell");
  int planted = 0;
  for (int i = 0; i < garden::plotSlots; ++i) planted += flow.garden().s.plots[i] && flow.garden().s.plots[i]->plant;
  EXPECT_EQ(planted, 2);
  EXPECT_TRUE(flow.garden().s.plots[garden::plotUnlockOrder[0]]->plant);
  EXPECT_TRUE(flow.garden().s.plots[garden::plotUnlockOrder[1]]->plant);
  EXPECT_EQ(flow.garden().s.coins, 0);
}

// Saving does not depend on a harvest having happened.
TEST(Actions, HarvestAllWithNothingReadyStillSaves) {
  GameRig rig;
  GameFlow& flow = rig.start();
  rig.store.remove(saveKey);
  flow.harvestAll();
  EXPECT_TRUE(rig.store.read(saveKey).value.has_value());
}

TEST(Actions, FairyGiftOncePerDayEvenAfterANewGarden) {
  GameRig rig;
  GameFlow& flow = rig.start();
  const double before = flow.garden().s.coins;
  flow.gift();
  EXPECT_EQ(flow.garden().s.coins, before + garden::fairyGift(flow.garden().s.level));
  // The gift adds coins without counting them as earned.
  EXPECT_EQ(flow.garden().s.earned, 0);
  EXPECT_FALSE(flow.ui().giftReady);
  EXPECT_EQ(flow.giftDay, "2026-3-10");
  ASSERT_FALSE(flow.ui().toasts().empty());
  EXPECT_EQ(flow.ui().toasts().back().text, "Fairy gift: +" + ui::shortNumber(garden::fairyGift(1), [](long long n) {
    return std::to_string(n);
  }) + " coins");
  // The day of the gift outlives the garden, so the new garden gets no second gift, and showing
  // the menu again does not offer one.
  flow.resetAll();
  const double afterReset = flow.garden().s.coins;
  flow.gift();
  EXPECT_EQ(flow.garden().s.coins, afterReset);
  flow.menu();
  EXPECT_FALSE(flow.ui().giftReady);
  EXPECT_EQ(rig.savedRecord()["gift"], "2026-3-10");
}

TEST(AfterAction, LevelNotes) {
  struct Case {
    int level;
    std::string body;
    std::string icon;
  };
  const Case cases[] = {
      {5, "New seed: Crystal Rose. Find it when you plant.", "crystalrose"},
      {4, "Your garden grows more magical.", "star"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    GameRig rig;
    garden::Garden g(4);
    // Starts one level below the wanted one; adding exactly xpToNext() then raises the garden by a
    // single level, from 4 to 5 in the first case.
    g.s.level = c.level - 1;
    rig.storeSave(g, kStartMs);
    GameFlow& flow = rig.start();
    flow.changeGarden([](garden::Garden& g) { g.addXp(g.xpToNext()); });
    ASSERT_NE(flow.ui().shownNote(), nullptr);
    EXPECT_EQ(flow.ui().shownNote()->title, "Level " + std::to_string(c.level) + "!");
    EXPECT_EQ(noteText(flow), c.body);
    EXPECT_EQ(flow.ui().shownNote()->icon, c.icon);
    if (c.level == 5) {
      const auto& body = flow.ui().shownNote()->body;
      // Three spans: the words before the seed's name, the name in bold, and the words after it.
      ASSERT_EQ(body.size(), 3u);
      EXPECT_TRUE(body[1].bold);
      EXPECT_EQ(body[1].text, "Crystal Rose");
    }
  }
}

// Tries three occasions to save: an action, more than one autosave interval of 5 s, and closing
// the window.
TEST(Saving, NoSaveSwitchWritesNothingEvenOnClose) {
  GameRig rig;
  GameFlow& flow = rig.start();
  rig.store.remove(saveKey);
  flow.setNoSave(true);
  flow.harvestAll();
  rig.platform->advance(6000);
  rig.platform->close();
  EXPECT_FALSE(rig.store.read(saveKey).value.has_value());
}

TEST(Saving, AutosaveEveryFiveSecondsOfFrames) {
  GameRig rig;
  rig.start();
  rig.store.remove(saveKey);
  rig.platform->advance(4900);
  EXPECT_FALSE(rig.store.read(saveKey).value.has_value());
  // Brings the total to 5100 ms, just past the five seconds.
  rig.platform->advance(200);
  EXPECT_TRUE(rig.store.read(saveKey).value.has_value());
}

TEST(Escape, ClosesASheetElseShowsTheMenuWithoutLeavingTheGarden) {
  GameRig rig;
  GameFlow& flow = rig.start();
  flow.enter();
  flow.ui().showShop("upgrades");
  rig.platform->keyDown("Escape");
  EXPECT_FALSE(flow.ui().sheetOpen());
  // One press does one thing: the press that closes the sheet must not also bring up the menu.
  EXPECT_NE(flow.ui().overlay(), ui::OverlayScreen::Menu);
  rig.platform->keyDown("Escape");
  EXPECT_EQ(flow.ui().overlay(), ui::OverlayScreen::Menu);
  EXPECT_TRUE(flow.inGarden());
}

}  // namespace
}  // namespace sproutle::app
