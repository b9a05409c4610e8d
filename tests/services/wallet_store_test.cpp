/*
 * Exercises the wallet store against an in-memory store: what it loads, what each operation
 * changes in the record, and what is written back. Tests compare the live record with the stored
 * JSON, since several rules concern whether a write happened and not just the value. Stored text
 * is put in place before the wallet is opened, because loading happens then. The later tests add a
 * season track and check that points, tiers and claims work together.
 */
#include "services/wallet_store.h"

#include <gtest/gtest.h>

#include "services/wallet_fixture.h"

namespace sproutle::services {
namespace {

using nlohmann::ordered_json;

// The leading :: picks the GoogleTest namespace; the plain one is this project's own. GoogleTest
// builds a new object for each test, so each starts with an empty store, no coins and the clock at
// noon on 10 January 2027.
class WalletStoreTest : public ::testing::Test, public testing::WalletFixture {};

TEST_F(WalletStoreTest, FirstStartHasDefaultsAndTheGiftReady) {
  auto wallet = open();
  const WalletRecord& r = wallet->record();
  EXPECT_EQ(r.gems, 0);
  EXPECT_TRUE(r.inv.empty());
  EXPECT_EQ(r.fx, "auto");
  EXPECT_EQ(r.daily, DailyState{});
  EXPECT_FALSE(r.synced);
  EXPECT_TRUE(wallet->dailyReady());
  EXPECT_EQ(wallet->claimDaily(), Reward::ofGems(10));
  // There was no call to save, so the claim itself must have written the record.
  EXPECT_EQ(stored()["gems"], 10);
}

TEST_F(WalletStoreTest, DailyGiftCycleOfSevenWrapsAndRefusesTheSameDay) {
  auto wallet = open();
  // The eighth claim is back at the first amount. The step after it is 8 mod 7 = 1, while the
  // total keeps counting to 8.
  const long long expected[] = {10, 15, 20, 25, 30, 40, 60, 10};
  const int days[] = {1, 2, 4, 5, 9, 10, 11, 20};  // missed days do not reset the cycle
  long long total = 0;
  for (size_t i = 0; i < std::size(days); ++i) {
    const long long gems = expected[i];
    setToday(2027, 3, days[i]);
    EXPECT_EQ(wallet->claimDaily(), Reward::ofGems(gems));
    // A refused claim must leave no trace; the sums after the loop would expose a second payment.
    EXPECT_EQ(wallet->claimDaily(), std::nullopt);
    EXPECT_FALSE(wallet->dailyReady());
    total += gems;
  }
  EXPECT_EQ(wallet->record().gems, total);
  EXPECT_EQ(wallet->record().pend, total);
  EXPECT_EQ(wallet->record().daily.step, 1);
  EXPECT_EQ(wallet->record().daily.total, 8);
  EXPECT_EQ(wallet->record().daily.last, "2027-03-20");
}

// The gift depends on the local date differing from the last claim's date, not on time having
// passed. One day earlier is ready, and 23:00 on the day of the claim is not.
TEST_F(WalletStoreTest, ClockSetBackToAnotherDayMakesTheGiftReadyAgain) {
  auto wallet = open();
  setToday(2027, 3, 5);
  wallet->claimDaily();
  EXPECT_TRUE(wallet->dailyReady(host::wallMsOfLocal(2027, 3, 4, 9)));
  EXPECT_FALSE(wallet->dailyReady(host::wallMsOfLocal(2027, 3, 5, 23)));
}

// Step 9 wraps to 9 mod 7 = 2, the third gift of 20 gems, and the next step is 3. The missing
// total loads as 0.
TEST_F(WalletStoreTest, StoredStepOutOfRangeWraps) {
  store.write("tavimo.tm.sproutle", R"({"v":1,"daily":{"last":"2027-01-01","step":9}})");
  auto wallet = open();
  EXPECT_EQ(wallet->record().daily.total, 0);
  EXPECT_EQ(wallet->claimDaily(), Reward::ofGems(20));
  EXPECT_EQ(wallet->record().daily.step, 3);
}

// Step -1 wraps to 6, the last gift of the cycle, and then on to 0. A plain C++ remainder would
// leave it at -1, outside the cycle.
TEST_F(WalletStoreTest, NegativeStoredStepStillPaysFromTheCycle) {
  store.write("tavimo.tm.sproutle", R"({"v":1,"daily":{"step":-1}})");
  auto wallet = open();
  EXPECT_EQ(wallet->claimDaily(), Reward::ofGems(60));
  EXPECT_EQ(wallet->record().daily.step, 0);
}

TEST_F(WalletStoreTest, SpendUpToTheBalance) {
  auto wallet = open();
  wallet->give(Reward::ofGems(50));
  // One gem too many is refused as a whole: neither the balance nor the pending amount moves.
  EXPECT_FALSE(wallet->spend(51));
  EXPECT_EQ(wallet->record().gems, 50);
  EXPECT_EQ(wallet->record().pend, 50);
  EXPECT_TRUE(wallet->spend(50));
  EXPECT_EQ(wallet->record().gems, 0);
  EXPECT_EQ(wallet->record().pend, 0);
  EXPECT_EQ(stored()["gems"], 0);
}

TEST_F(WalletStoreTest, AddPointsRoundsHalfUpAndIgnoresNegativesButStillWrites) {
  auto wallet = open();
  EXPECT_EQ(wallet->addPoints("winter-2026", 2.5), 3);
  // Removing the stored text makes the next write visible. Reading it back below would throw if
  // the call with -4 had skipped the write because no points changed.
  store.remove("tavimo.tm.sproutle");
  EXPECT_EQ(wallet->addPoints("winter-2026", -4), 3);
  EXPECT_EQ(stored()["seasons"]["winter-2026"]["pts"], 3);
}

TEST_F(WalletStoreTest, SeasonProgressIsCreatedButNotWrittenAlone) {
  auto wallet = open();
  // Asking for an unknown season adds an empty entry in memory, which reaches the store with the
  // next write.
  EXPECT_EQ(wallet->season("spring-2027"), SeasonProgress{});
  EXPECT_TRUE(store.values().empty());
  wallet->save();
  EXPECT_TRUE(stored()["seasons"].contains("spring-2027"));
}

// The first item enters the inventory once although it is given twice. The deluxe look counts as
// always owned through the fixture's hook, so it never enters the inventory, and the supporter
// effect is owned without being given.
TEST_F(WalletStoreTest, GivingAnOwnedItemChangesNothing) {
  auto wallet = open();
  wallet->give(Reward::ofItem("aurora-garden"));
  wallet->give(Reward::ofItem("aurora-garden"));
  wallet->give(Reward::ofItem("winter-garden-deluxe"));
  EXPECT_EQ(wallet->record().inv, std::vector<std::string>{"aurora-garden"});
  EXPECT_TRUE(wallet->owns("winter-garden-deluxe"));
  EXPECT_TRUE(wallet->owns("fx-supporter"));
  EXPECT_FALSE(wallet->owns("candy-garden"));
}

// Coins pass through the hook to the game, so gems and the pending amount stay at 0, yet the
// record is still written.
TEST_F(WalletStoreTest, CoinsGoToTheGameAndLeaveTheRecord) {
  auto wallet = open();
  wallet->give(Reward::ofCoins(700));
  EXPECT_EQ(coins, 700);
  EXPECT_EQ(wallet->record().gems, 0);
  EXPECT_EQ(wallet->record().pend, 0);
  EXPECT_TRUE(store.values().count("tavimo.tm.sproutle"));
}

TEST_F(WalletStoreTest, EquipSetsAndClearsASlot) {
  auto wallet = open();
  wallet->equip("garden", "aurora-garden");
  EXPECT_EQ(stored()["eq"], (ordered_json{{"garden", "aurora-garden"}}));
  // An empty optional removes the slot's entry, which leaves an empty object and not a null value.
  wallet->equip("garden", std::nullopt);
  EXPECT_EQ(stored()["eq"], ordered_json::object());
}

// Nothing is carried over from version 2, neither gems nor items, and the first write replaces the
// text with a version 1 record.
TEST_F(WalletStoreTest, RecordOfAnotherVersionIsIgnoredAndOverwritten) {
  store.write("tavimo.tm.sproutle", R"({"v":2,"gems":500,"inv":["candy-garden"]})");
  auto wallet = open();
  EXPECT_EQ(wallet->record().gems, 0);
  EXPECT_TRUE(wallet->record().inv.empty());
  wallet->give(Reward::ofGems(5));
  EXPECT_EQ(stored()["v"], 1);
  EXPECT_EQ(stored()["gems"], 5);
}

TEST_F(WalletStoreTest, DamagedOrUnreadableRecordsGiveDefaults) {
  // In turn: cut-off JSON, an array, a bare string, a record without a version, and a version
  // given as text. The last two hold 40 gems, so a lenient version check would show up as 40.
  for (const char* text : {"{\"v\":1,", "[1,2]", "\"text\"", "{\"gems\":40}", "{\"v\":\"1\",\"gems\":40}"}) {
    store.write("tavimo.tm.sproutle", text);
    EXPECT_EQ(open()->record().gems, 0) << text;
  }
  // This record is valid, so the 0 below comes from the failing read alone.
  store.write("tavimo.tm.sproutle", R"({"v":1,"gems":40})");
  store.setFailing(true);
  auto wallet = open();
  EXPECT_EQ(wallet->record().gems, 0);
  wallet->give(Reward::ofGems(3));  // the write fails; memory stays authoritative
  EXPECT_FALSE(wallet->save().ok);
  EXPECT_EQ(wallet->record().gems, 3);
}

TEST_F(WalletStoreTest, LoadLaysStoredFieldsOverDefaultsAndKeepsUnknownOnes) {
  store.write("tavimo.tm.sproutle",
              R"({"note":"keep me","v":1,"gems":42,"daily":{"step":4},"eq":"broken","inv":{"a":1},)"
              R"("seasons":{"winter-2026":{"pts":12,"free":[0],"prem":[]}},"extra":{"x":[1,2]},"seq":7})");
  auto wallet = open();
  const WalletRecord& r = wallet->record();
  EXPECT_EQ(r.gems, 42);
  // The stored object has just a step, so the other daily fields take their defaults. Values of
  // the wrong type, here text for the slots and an object for the inventory, also fall back
  // without spoiling their neighbours.
  EXPECT_EQ(r.daily, (DailyState{"", 4, 0}));
  EXPECT_TRUE(r.eq.empty());
  EXPECT_TRUE(r.inv.empty());
  EXPECT_EQ(r.seasons.at("winter-2026"), (SeasonProgress{12, {0}, {}}));
  EXPECT_EQ(r.seq, 7);
  EXPECT_EQ(r.fx, "auto");

  wallet->save();
  const ordered_json written = stored();
  EXPECT_EQ(written["note"], "keep me");
  EXPECT_EQ(written["extra"], (ordered_json{{"x", {1, 2}}}));
  std::vector<std::string> order;
  // The known fields come first in a fixed order, then the unknown ones in the order they were
  // read: "note" stood first in the stored text and is now behind "seq".
  for (const auto& [name, value] : written.items()) order.push_back(name);
  const std::vector<std::string> expected = {"v",      "gems", "inv",    "eq",  "fx",   "daily",
                                             "seasons", "pend", "synced", "seq", "note", "extra"};
  EXPECT_EQ(order, expected);
}

// The track comes from the season's id and length, whereas progress is filed under the key, so the
// tests can pair this track with another year's key.
class SeasonClaims : public WalletStoreTest {
 protected:
  // Tier 0 (10 points) has only a free reward; tier 1 (25 points) has both.
  Track track = buildTrack(winter(), gardenSlots(), "coins");
  static CurrentSeason winter() {
    CurrentSeason season;
    season.id = "winter";
    season.key = "winter-2026";
    season.days = 90;
    return season;
  }
};

TEST_F(SeasonClaims, ClaimableListFollowsPointsAndClaims) {
  auto wallet = open();
  // 24 points reach tier 0 but fall one short of tier 1; the single point added below makes 25,
  // and a threshold counts as reached when it is met exactly.
  wallet->addPoints("winter-2026", 24);
  EXPECT_EQ(wallet->claimable("winter-2026", track), (std::vector<Claimable>{{0, TrackColumn::free}}));
  EXPECT_EQ(wallet->claim("winter-2026", track, 0, TrackColumn::free), Reward::ofGems(20));
  EXPECT_TRUE(wallet->claimable("winter-2026", track).empty());

  wallet->addPoints("winter-2026", 1);
  EXPECT_EQ(wallet->claimable("winter-2026", track),
            (std::vector<Claimable>{{1, TrackColumn::free}, {1, TrackColumn::premium}}));
}

TEST_F(SeasonClaims, ClaimRefusesWhatIsNotOpenOrAlreadyTaken) {
  auto wallet = open();
  wallet->addPoints("winter-2026", 25);
  EXPECT_EQ(wallet->claim("winter-2026", track, 2, TrackColumn::free), std::nullopt);     // 45 points
  EXPECT_EQ(wallet->claim("winter-2026", track, 0, TrackColumn::premium), std::nullopt);  // none there
  // Tiers run from 0 to 9, so 10 and -1 test both sides of the range; they must be refused before
  // the track is indexed.
  EXPECT_EQ(wallet->claim("winter-2026", track, 10, TrackColumn::free), std::nullopt);
  EXPECT_EQ(wallet->claim("winter-2026", track, -1, TrackColumn::free), std::nullopt);
  EXPECT_EQ(wallet->claim("winter-2026", track, 1, TrackColumn::free), Reward::ofCoins(200));
  // The coin count checked below stays at 200, so the repeated claim paid nothing.
  EXPECT_EQ(wallet->claim("winter-2026", track, 1, TrackColumn::free), std::nullopt);
  EXPECT_EQ(coins, 200);
  EXPECT_EQ(wallet->record().gems, 0);
}

// The claim still returns the reward and is noted under its tier, so it cannot be taken twice, but
// an item that is owned anyway adds nothing to the inventory.
TEST_F(SeasonClaims, AlwaysOwnedRewardRecordsTheClaimOnly) {
  auto wallet = open();
  wallet->addPoints("winter-2026", 25);
  EXPECT_EQ(wallet->claim("winter-2026", track, 1, TrackColumn::premium), Reward::ofItem("winter-garden-deluxe"));
  EXPECT_TRUE(wallet->record().inv.empty());
  EXPECT_EQ(stored()["seasons"]["winter-2026"]["prem"], (ordered_json{1}));
}

// The same track under another key has no points behind it, so 30 points in one year open nothing
// in the next.
TEST_F(SeasonClaims, EachSeasonKeyKeepsItsOwnProgress) {
  auto wallet = open();
  wallet->addPoints("winter-2026", 30);
  EXPECT_TRUE(wallet->claimable("winter-2027", track).empty());
}

}  // namespace
}  // namespace sproutle::services
