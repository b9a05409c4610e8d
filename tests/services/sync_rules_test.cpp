/*
 * Runs a wallet through whole syncs without a network: a request is built from the wallet's
 * record, a reply is written by hand, and merging the two changes the wallet and its store. The
 * request is a snapshot, so the tests change the wallet between building and merging to imitate
 * play during a sync. Merging takes the delta that was sent off the pending gems and adds the rest
 * to the balance in the reply. A refused reply leaves the record and the store as they were; an
 * accepted one yields a signature that later tells whether there is something new to send.
 */
#include "services/sync_rules.h"

#include <gtest/gtest.h>

#include "services/player_key.h"
#include "services/wallet_fixture.h"

namespace sproutle::services {
namespace {

using nlohmann::ordered_json;

// Sent as the player in an ordinary sync; a join sends the key being joined in its place.
constexpr const char* kThisKey = "tk_0123456789abcdefghjk";
constexpr const char* kDevice = "0123456789ab";

class SyncRulesTest : public ::testing::Test, public testing::WalletFixture {
 protected:
  // Given to the merge to decide which ids of a reply may enter the inventory: those that this
  // game's catalogue can find.
  std::function<bool(const std::string&)> inCatalogue = [this](const std::string& id) {
    return findItem(items, id) != nullptr;
  };

  SyncRequest request(const WalletStore& wallet, std::optional<std::string> join = std::nullopt) {
    return makeSyncRequest(wallet.record(), "sproutle", kThisKey, kDevice, join);
  }
  std::optional<std::string> merge(WalletStore& wallet, const SyncRequest& sent, const ordered_json& reply) {
    return mergeSyncReply(store, wallet, sent, reply, inCatalogue);
  }
  // The least a reply needs to be accepted: a number of gems and a list of items. Tests add
  // seasons or daily where they matter.
  static ordered_json reply(long long gems, ordered_json inv = ordered_json::array()) {
    return {{"gems", gems}, {"inv", std::move(inv)}};
  }
};

TEST_F(SyncRulesTest, RequestBodyFieldsInOrder) {
  auto wallet = open();
  wallet->give(Reward::ofGems(120));
  wallet->give(Reward::ofItem("aurora-garden"));
  wallet->addPoints("winter-2026", 4);
  const SyncRequest sent = request(*wallet);
  const ordered_json expected = {
      {"game", "sproutle"},
      {"delta", 120},
      {"seq", 1},
      {"inv", {"aurora-garden"}},
      {"seasons", {{"winter-2026", {{"pts", 4}, {"free", ordered_json::array()}, {"prem", ordered_json::array()}}}}},
      {"daily", {{"last", ""}, {"step", 0}, {"total", 0}}},
      {"join", false},
      {"player", kThisKey},
      {"device", kDevice}};
  // Compared as text because ordered_json keeps its members in the order of insertion, so a
  // changed order fails too.
  EXPECT_EQ(sent.body.dump(), expected.dump());
}

TEST_F(SyncRulesTest, FirstSyncSendsTheWholeBalanceAndSettlesIt) {
  auto wallet = open();
  wallet->give(Reward::ofGems(120));
  const SyncRequest sent = request(*wallet);
  EXPECT_EQ(sent.delta, 120);
  EXPECT_EQ(sent.seq, 1);
  ASSERT_TRUE(merge(*wallet, sent, reply(120)).has_value());
  EXPECT_EQ(wallet->record().gems, 120);
  EXPECT_EQ(wallet->record().pend, 0);
  EXPECT_TRUE(wallet->record().synced);
  EXPECT_EQ(wallet->record().seq, 1);
  EXPECT_EQ(stored()["synced"], true);

  wallet->give(Reward::ofGems(15));
  const SyncRequest next = request(*wallet);
  EXPECT_EQ(next.delta, 15);  // only what has not been reported yet
  EXPECT_EQ(next.seq, 2);
}

TEST_F(SyncRulesTest, GemsGivenInFlightStayPending) {
  auto wallet = open();
  wallet->give(Reward::ofGems(120));
  const SyncRequest sent = request(*wallet);
  // Given after the request was built, so the 120 sent does not include it: 130 pending less 120
  // leaves 10, and 300 from the reply plus 10 shows 310.
  wallet->give(Reward::ofGems(10));
  merge(*wallet, sent, reply(300));
  EXPECT_EQ(wallet->record().pend, 10);
  EXPECT_EQ(wallet->record().gems, 310);
  EXPECT_EQ(request(*wallet).delta, 10);
}

TEST_F(SyncRulesTest, BalanceNeverShownBelowZero) {
  auto wallet = open();
  wallet->give(Reward::ofGems(400));
  const SyncRequest sent = request(*wallet);
  wallet->spend(350);
  merge(*wallet, sent, reply(100));  // another device spent most of the account meanwhile
  // 400 were pending and sent, and 350 were spent since, so 50 - 400 leaves -350. The balance
  // would be 100 - 350 = -250 and is shown as 0, while the pending amount keeps its full value for
  // the next sync.
  EXPECT_EQ(wallet->record().pend, -350);
  EXPECT_EQ(wallet->record().gems, 0);
}

TEST_F(SyncRulesTest, InventoryGainsOnlyKnownNewItemsInOrder) {
  auto wallet = open();
  wallet->give(Reward::ofItem("candy-garden"));
  // Left out are an id the catalogue lacks, one already owned and an entry that is no string. The
  // rest follow the wallet's own items in the order of the reply.
  merge(*wallet, request(*wallet), reply(0, {"ember-ornament", "otherGame-hat", "candy-garden", 7, "fx-winter"}));
  const std::vector<std::string> inv = {"candy-garden", "ember-ornament", "fx-winter"};
  EXPECT_EQ(wallet->record().inv, inv);
}

TEST_F(SyncRulesTest, SeasonsTakeTheLargerPointsAndUniteClaims) {
  auto wallet = open();
  wallet->addPoints("winter-2026", 95);
  wallet->season("winter-2026").free = {0, 2};
  wallet->season("winter-2026").prem = {1};
  const ordered_json remote = {
      {"winter-2026", {{"pts", 80}, {"free", {2, 0, 1}}, {"prem", {3}}}},
      {"newyear-2026", {{"free", {0}}}},
      {"autumn-2026", {{"pts", 140}}},
  };
  ordered_json answer = reply(0);
  answer["seasons"] = remote;
  merge(*wallet, request(*wallet), answer);
  const auto& seasons = wallet->record().seasons;
  // Points are the larger of 95 and 80, not their sum. Claims keep the local order and append what
  // is new, so {0, 2} with {2, 0, 1} becomes {0, 2, 1}.
  EXPECT_EQ(seasons.at("winter-2026"), (SeasonProgress{95, {0, 2, 1}, {1, 3}}));
  EXPECT_EQ(seasons.at("newyear-2026"), (SeasonProgress{0, {0}, {}}));
  EXPECT_EQ(seasons.at("autumn-2026").pts, 140);
}

TEST_F(SyncRulesTest, DailyReplacedOnlyByALaterDay) {
  const struct {
    const char* what;
    ordered_json remote;
    DailyState after;
  } cases[] = {
      {"same day", {{"last", "2027-01-10"}, {"step", 5}, {"total", 30}}, {"2027-01-10", 1, 1}},
      {"earlier day", {{"last", "2027-01-09"}, {"step", 5}, {"total", 30}}, {"2027-01-10", 1, 1}},
      {"empty day", {{"last", ""}, {"step", 5}, {"total", 30}}, {"2027-01-10", 1, 1}},
      {"later day", {{"last", "2027-01-11"}, {"step", 5}, {"total", 30}}, {"2027-01-11", 5, 30}},
      {"later day without counts", {{"last", "2027-02-01"}}, {"2027-02-01", 0, 0}},
  };
  for (const auto& c : cases) {
    // Clears the saved wallet so that each case opens an empty one and its claim is the first:
    // step 1, total 1.
    store.remove("tavimo.tm.sproutle");
    auto wallet = open();
    setToday(2027, 1, 10);
    wallet->claimDaily();
    ordered_json answer = reply(10);
    answer["daily"] = c.remote;
    merge(*wallet, request(*wallet), answer);
    EXPECT_EQ(wallet->record().daily, c.after) << c.what;
  }
}

TEST_F(SyncRulesTest, JoinSendsTheBalanceAsSequenceOneThenTheNextSyncSendsTwo) {
  auto wallet = open();
  wallet->give(Reward::ofGems(40));
  merge(*wallet, request(*wallet), reply(40));
  wallet->give(Reward::ofGems(5));

  const std::string joined = "tp_abcdefghjkmnpqrstvwxyz01";
  const SyncRequest join = request(*wallet, joined);
  // A join reports the whole balance, 40 already synced plus 5 new, and starts again at sequence
  // 1, because the joined account has not yet heard of any of it.
  EXPECT_EQ(join.delta, 45);
  EXPECT_EQ(join.seq, 1);
  EXPECT_EQ(join.body["join"], true);
  EXPECT_EQ(join.body["player"], joined);
  ASSERT_TRUE(merge(*wallet, join, reply(245)).has_value());
  EXPECT_EQ(store.values().at(kPlayerKeyStoreKey), joined);
  EXPECT_TRUE(isKeyActive(store));
  // The whole balance went into the joined account: nothing is left to report, nothing is taken back.
  EXPECT_EQ(wallet->record().pend, 0);
  EXPECT_EQ(wallet->record().gems, 245);

  const SyncRequest next = request(*wallet);
  EXPECT_EQ(next.seq, 2);
  EXPECT_EQ(next.delta, 0);
}

// A device with 100 gems, synced before, joins an account of 50: both end at 150, and gems given
// or spent while the join is in flight go with the next sync.
TEST_F(SyncRulesTest, JoinKeepsTheDevicesOwnGems) {
  const struct {
    const char* what;
    long long changedInFlight;
    long long gemsAfter, pendAfter;
  } cases[] = {
      {"nothing changed meanwhile", 0, 150, 0},
      {"10 gems given meanwhile", 10, 160, 10},
      {"30 gems spent meanwhile", -30, 120, -30},
  };
  for (const auto& c : cases) {
    store.remove("tavimo.tm.sproutle");
    auto wallet = open();
    wallet->give(Reward::ofGems(100));
    merge(*wallet, request(*wallet), reply(100));
    // With nothing pending, the 100 gems the join sends can come from the balance alone.
    ASSERT_EQ(wallet->record().pend, 0);

    long long account = 50;
    const SyncRequest join = request(*wallet, "tp_abcdefghjkmnpqrstvwxyz01");
    if (c.changedInFlight > 0) wallet->give(Reward::ofGems(c.changedInFlight));
    if (c.changedInFlight < 0) {
      ASSERT_TRUE(wallet->spend(-c.changedInFlight));
    }
    // The variable plays the server's account, which adds each delta it gets: 50 + 100 = 150. With
    // 30 spent meanwhile the device shows 120, and the next delta of -30 brings the account to 120
    // as well.
    account += join.delta;
    ASSERT_TRUE(merge(*wallet, join, reply(account)).has_value()) << c.what;
    EXPECT_EQ(account, 150) << c.what;
    EXPECT_EQ(wallet->record().gems, c.gemsAfter) << c.what;
    EXPECT_EQ(wallet->record().pend, c.pendAfter) << c.what;

    const SyncRequest next = request(*wallet);
    account += next.delta;
    ASSERT_TRUE(merge(*wallet, next, reply(account)).has_value()) << c.what;
    EXPECT_EQ(account, c.gemsAfter) << c.what;
    EXPECT_EQ(wallet->record().gems, c.gemsAfter) << c.what;
    EXPECT_EQ(wallet->record().pend, 0) << c.what;
  }
}

TEST_F(SyncRulesTest, ReplyWithoutNumericGemsOrListInventoryChangesNothing) {
  // In the fourth reply the nested braces make an object rather than a list, since nlohmann json
  // reads a list of pairs that begin with strings that way.
  const ordered_json replies[] = {
      {{"inv", ordered_json::array()}},
      {{"gems", "120"}, {"inv", ordered_json::array()}},
      {{"gems", 120}},
      {{"gems", 120}, {"inv", {{"a", 1}}}},
      ordered_json::array(),
      nullptr,
  };
  for (const auto& bad : replies) {
    auto wallet = open();
    wallet->give(Reward::ofGems(120));
    const std::string before = store.values().at("tavimo.tm.sproutle");
    // Sent as a join so that the check on the store below means something: a refused reply must
    // not switch the device to the new key either.
    EXPECT_FALSE(merge(*wallet, request(*wallet, "tp_abcdefghjkmnpqrstvwxyz01"), bad).has_value()) << bad.dump();
    EXPECT_EQ(wallet->record().gems, 120);
    EXPECT_EQ(wallet->record().pend, 120);
    EXPECT_FALSE(wallet->record().synced);
    EXPECT_EQ(store.values().at("tavimo.tm.sproutle"), before);
    EXPECT_FALSE(store.values().count(kPlayerKeyStoreKey));
    store.remove("tavimo.tm.sproutle");
  }
}

TEST_F(SyncRulesTest, DirtyUntilSyncedAndAgainAfterAChange) {
  auto wallet = open();
  EXPECT_TRUE(isDirty(wallet->record(), ""));
  wallet->give(Reward::ofGems(20));
  const auto signature = merge(*wallet, request(*wallet), reply(20));
  ASSERT_TRUE(signature.has_value());
  // The 20 gems do not appear in it: once they are settled, the balance by itself is nothing to
  // report.
  EXPECT_EQ(*signature, "0|0|{}|");
  EXPECT_FALSE(isDirty(wallet->record(), *signature));
  EXPECT_TRUE(isDirty(wallet->record(), ""));

  // Points change no gems, yet they alter the seasons part of the signature, and that is enough to
  // call for another sync.
  wallet->addPoints("winter-2026", 1);
  EXPECT_EQ(dirtySignature(wallet->record()), R"(0|0|{"winter-2026":{"pts":1,"free":[],"prem":[]}}|)");
  EXPECT_TRUE(isDirty(wallet->record(), *signature));
}

}  // namespace
}  // namespace sproutle::services
