// Cloud sync against the local test service over real HTTPS: devices sharing a key, requests in
// flight, and every kind of failure leaving the wallet record as it was.
#include "services/cloud_sync.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/network_commands.h"
#include "host/http_curl.h"
#include "host/memory_store.h"
#include "host/task_mailbox.h"
#include "net/service_process.h"
#include "services/looks_catalogue.h"
#include "services/player_key.h"

namespace sproutle::services {
namespace {

using nlohmann::ordered_json;
using sproutle::testing::ServiceProcess;

// The store key under which a WalletStore made for "sproutle" keeps its record. If it stopped
// matching, storedWallet would answer "" before and after, and the tests that compare the two
// would hold for nothing.
constexpr const char* kWalletKey = "tavimo.tm.sproutle";

// One device: its own store, wallet and sync, on the shared client.
struct Device {
  // The hooks hold this, so a Device must stay where it was built. They look into items, which the
  // initialiser list fills before the wallet and the sync exist.
  Device(host::HttpClient& http, const std::string& url, int seed)
      : items(buildCatalogue(gardenSlots(), builtInSeasonsFile().seasons)) {
    WalletHooks hooks;
    hooks.isAlwaysOwned = [this](const std::string& id) {
      const CatalogueItem* item = findItem(items, id);
      return item != nullptr && isAlwaysOwned(*item);
    };
    wallet = std::make_unique<WalletStore>(store, "sproutle", hooks);
    CloudSyncHooks syncHooks;
    syncHooks.inCatalogue = [this](const std::string& id) { return findItem(items, id) != nullptr; };
    syncHooks.merged = [this] { ++merges; };
    // A fixed source instead of a random one: n goes on counting from call to call, so seed 1
    // gives the bytes 20, 33, 46 and seed 2 gives 27, 40, 53. Devices meant to have different keys
    // need different seeds.
    sync = std::make_unique<CloudSync>(
        store, *wallet,
        [seed, n = 0](std::uint8_t* out, std::size_t count) mutable {
          for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(seed * 7 + ++n * 13);
        },
        CloudSyncSettings{&http, url, "sproutle"}, std::move(syncHooks));
  }

  std::string key() const { return store.values().count(kPlayerKeyStoreKey) ? store.values().at(kPlayerKeyStoreKey) : ""; }
  std::string storedWallet() const { return store.values().count(kWalletKey) ? store.values().at(kWalletKey) : ""; }

  host::MemoryStore store;
  std::vector<CatalogueItem> items;
  std::unique_ptr<WalletStore> wallet;
  std::unique_ptr<CloudSync> sync;
  int merges = 0;
};

class CloudSyncTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { service_ = new ServiceProcess(); }
  static void TearDownTestSuite() {
    delete service_;
    service_ = nullptr;
  }
  // One service process serves the whole suite, and a test may leave it slow or failing, as
  // OneSyncAtATime does with its 800 ms.
  void SetUp() override { service_->setMode("normal"); }

  std::unique_ptr<host::CurlHttpClient> client(const std::string& caFile = ServiceProcess::caFile()) {
    host::CurlHttpSettings settings;
    settings.caFile = caFile;
    // The callback shares ownership of the mailbox, so the mailbox lives as long as the client may
    // still post to it.
    return std::make_unique<host::CurlHttpClient>(
        settings, [mailbox = mailbox_](std::function<void()> task) { return mailbox->post(std::move(task)); });
  }

  // Starts a sync; the result arrives with settle().
  void start(Device& device, std::optional<std::string> join = std::nullopt, bool keepAlive = false) {
    // Cleared before the call because sync can answer at once, inside it, when it sends nothing;
    // clearing afterwards would lose that answer.
    result_.reset();
    device.sync->sync(std::move(join), keepAlive, [this](SyncResult result) { result_ = result; });
  }
  void settle() { ASSERT_EQ(app::settleNetwork(http_.get(), *mailbox_, 20000), 0); }
  SyncResult syncNow(Device& device, std::optional<std::string> join = std::nullopt) {
    start(device, std::move(join));
    settle();
    EXPECT_TRUE(result_.has_value());
    return result_.value_or(SyncResult::offline);
  }
  // A device whose key is active, as after "Get my tavimo key".
  Device& activeDevice(Device& device) {
    turnKeyActiveOn(device.store);
    return device;
  }
  ordered_json syncBodies() const {
    ordered_json bodies = ordered_json::array();
    for (const auto& entry : service_->log()) {
      if (entry["path"] == "/api/sync") bodies.push_back(ordered_json::parse(entry["body"].get<std::string>()));
    }
    return bodies;
  }

  static inline ServiceProcess* service_ = nullptr;
  std::shared_ptr<host::TaskMailbox> mailbox_ = std::make_shared<host::TaskMailbox>([] {});
  // Built from mailbox_, so it has to be declared after it.
  std::unique_ptr<host::CurlHttpClient> http_ = client();
  std::optional<SyncResult> result_;
};

TEST_F(CloudSyncTest, TwoDevicesShareOneKey) {
  Device a(*http_, service_->url(), 1), b(*http_, service_->url(), 2);
  activeDevice(a).wallet->give(Reward::ofGems(30));
  a.wallet->give(Reward::ofItem("candy-garden"));
  a.wallet->addPoints("winter-2026", 40);
  a.wallet->season("winter-2026").free = {0};
  ASSERT_EQ(syncNow(a), SyncResult::ok);
  EXPECT_EQ(service_->account(a.key())["gems"], 30);

  // The second device brings its own 20 gems and claims into the account.
  b.wallet->give(Reward::ofGems(20));
  // Points for one season merge to the higher value, 55 and not 40 + 55 = 95, while the claims {0}
  // and {1} are joined.
  b.wallet->addPoints("winter-2026", 55);
  b.wallet->season("winter-2026").free = {1};
  ASSERT_EQ(syncNow(b, a.key()), SyncResult::ok);
  EXPECT_EQ(b.key(), a.key());
  EXPECT_TRUE(isKeyActive(b.store));
  EXPECT_EQ(b.wallet->record().gems, 50);
  EXPECT_EQ(b.wallet->record().inv, std::vector<std::string>{"candy-garden"});

  // Gems earned on each arrive on both, counted once.
  a.wallet->give(Reward::ofGems(5));
  b.wallet->give(Reward::ofGems(7));
  // Three syncs are needed: a sends its 5 and the account holds 55, b sends its 7 and sees 62, and
  // a learns of b's 7 only when it asks again.
  ASSERT_EQ(syncNow(a), SyncResult::ok);
  ASSERT_EQ(syncNow(b), SyncResult::ok);
  ASSERT_EQ(syncNow(a), SyncResult::ok);
  for (Device* device : {&a, &b}) {
    EXPECT_EQ(device->wallet->record().gems, 62);
    EXPECT_EQ(device->wallet->record().pend, 0);
    const SeasonProgress& winter = device->wallet->record().seasons.at("winter-2026");
    EXPECT_EQ(winter.pts, 55);
    EXPECT_THAT(winter.free, ::testing::UnorderedElementsAre(0, 1));
  }
  EXPECT_EQ(service_->account(a.key())["gems"], 62);
  EXPECT_EQ(b.wallet->record().seq, 2);  // a join starts the device's count again
}

TEST_F(CloudSyncTest, GemsGivenAndSpentInFlightAreNeitherLostNorCountedTwice) {
  Device a(*http_, service_->url(), 3);
  activeDevice(a).wallet->give(Reward::ofGems(100));
  ASSERT_EQ(syncNow(a), SyncResult::ok);

  // The delay keeps the request open while the wallet changes. The reply is merged only when
  // settle runs the mailbox on this thread.
  service_->setMode("normal", 1500);
  a.wallet->give(Reward::ofGems(20));
  start(a);
  EXPECT_TRUE(a.sync->running());
  a.wallet->give(Reward::ofGems(10));  // in flight
  // The wallet now holds 100 + 20 + 10 - 125 = 5, but the request carries only the 20.
  ASSERT_TRUE(a.wallet->spend(125));
  EXPECT_EQ(a.wallet->record().gems, 5);
  settle();
  ASSERT_EQ(result_, SyncResult::ok);
  EXPECT_FALSE(a.sync->running());
  EXPECT_EQ(service_->account(a.key())["gems"], 120);
  // The reply settles just the 20 that were sent. What came later stays to be sent, 10 - 125 =
  // -115, and the balance is the account's 120 with that on top: 5.
  EXPECT_EQ(a.wallet->record().pend, -115);
  EXPECT_EQ(a.wallet->record().gems, 5);

  service_->setMode("normal");
  ASSERT_EQ(syncNow(a), SyncResult::ok);
  EXPECT_EQ(service_->account(a.key())["gems"], 5);
  EXPECT_EQ(a.wallet->record().gems, 5);
  EXPECT_EQ(a.wallet->record().pend, 0);
}

TEST_F(CloudSyncTest, BalanceNeverNegativeWhenAnotherDeviceSpentMeanwhile) {
  Device a(*http_, service_->url(), 4), b(*http_, service_->url(), 5);
  activeDevice(a).wallet->give(Reward::ofGems(100));
  ASSERT_EQ(syncNow(a), SyncResult::ok);
  ASSERT_EQ(syncNow(b, a.key()), SyncResult::ok);
  ASSERT_TRUE(b.wallet->spend(90));
  ASSERT_EQ(syncNow(b), SyncResult::ok);  // the account holds 10
  ASSERT_TRUE(a.wallet->spend(60));       // before a hears of it
  // The account holds 10 and a sends -60. The sum would be -50, so the balance stops at 0.
  ASSERT_EQ(syncNow(a), SyncResult::ok);
  EXPECT_EQ(a.wallet->record().gems, 0);
}

TEST_F(CloudSyncTest, UnknownJoinKeyChangesNothing) {
  Device a(*http_, service_->url(), 6);
  activeDevice(a).wallet->give(Reward::ofGems(15));
  const std::string ownKey = a.key();
  const std::string before = a.storedWallet();
  // The 15 gems have never been sent, so the stored record holds unsent work. A refused join may
  // not touch it, nor swap or switch off the device's own key.
  EXPECT_EQ(syncNow(a, "tp_nosuchkey0nosuchkey0abc"), SyncResult::unknown);
  EXPECT_EQ(a.key(), ownKey);
  EXPECT_TRUE(isKeyActive(a.store));
  EXPECT_EQ(a.storedWallet(), before);

  Device fresh(*http_, service_->url(), 7);
  EXPECT_EQ(syncNow(fresh, "tp_nosuchkey0nosuchkey0abc"), SyncResult::unknown);
  EXPECT_FALSE(isKeyActive(fresh.store));
  EXPECT_NE(fresh.key(), "tp_nosuchkey0nosuchkey0abc");
}

TEST_F(CloudSyncTest, OneSyncAtATime) {
  Device a(*http_, service_->url(), 8);
  activeDevice(a);
  service_->setMode("normal", 800);
  const size_t before = syncBodies().size();
  start(a);
  std::optional<SyncResult> second;
  // Refused while the first sync runs, through its own callback, so result_ still belongs to the
  // first. The join key given here is dropped, not queued.
  a.sync->sync("tp_abcdefghjkmnpqrstvwxyz01", false, [&](SyncResult result) { second = result; });
  EXPECT_EQ(second, SyncResult::offline);  // at once, without a request
  settle();
  EXPECT_EQ(result_, SyncResult::ok);
  EXPECT_EQ(syncBodies().size(), before + 1);
}

TEST_F(CloudSyncTest, NothingSentWithoutAnActiveKeyOrAService) {
  Device inactive(*http_, service_->url(), 9);
  Device noService(*http_, "", 10);
  activeDevice(noService);
  const size_t before = syncBodies().size();
  for (Device* device : {&inactive, &noService}) {
    // The answer comes inside sync, so it is there before settle. The settle after the loop then
    // gives a request sent by mistake the chance to show up in the log.
    start(*device);
    EXPECT_EQ(result_, SyncResult::offline);
  }
  settle();
  EXPECT_EQ(syncBodies().size(), before);
  EXPECT_TRUE(inactive.key().empty());
  EXPECT_TRUE(isPlayerKey(noService.key()));  // the key tab shows a key even without a service
}

// Whatever goes wrong, the wallet record stays byte for byte as it was and the next sync sends the
// same pend; a reply lost after the service applied it is not counted twice.
TEST_F(CloudSyncTest, FailuresLeaveTheRecordAsItWas) {
  // The last two are replies that look like a success but lack a field. They must count as a
  // failure as a whole, with nothing merged from the rest.
  const struct {
    const char* what;
    const char* mode;
  } cases[] = {
      {"a 500", "fail"},
      {"a dropped connection", "drop"},
      {"broken JSON", "broken"},
      {"a success without gems", "nogems"},
      {"a success without inv", "noinv"},
  };
  int seed = 20;
  for (const auto& c : cases) {
    Device a(*http_, service_->url(), ++seed);
    activeDevice(a).wallet->give(Reward::ofGems(40));
    ASSERT_EQ(syncNow(a), SyncResult::ok) << c.what;
    a.wallet->give(Reward::ofGems(12));
    // Taken with 12 gems still unsent, so the comparison also shows that the pend survives.
    const std::string before = a.storedWallet();
    const int merges = a.merges;

    service_->setMode(c.mode);
    EXPECT_EQ(syncNow(a), SyncResult::offline) << c.what;
    EXPECT_EQ(a.storedWallet(), before) << c.what;
    EXPECT_EQ(a.merges, merges) << c.what;
    EXPECT_TRUE(a.sync->dirty()) << c.what;

    service_->setMode("normal");
    ASSERT_EQ(syncNow(a), SyncResult::ok) << c.what;
    // The last two logged bodies are the failed try and its repeat. With the same seq the service
    // can tell a repeat, so the account ends at 40 + 12 = 52 and not 64, even if the first try was
    // applied.
    const ordered_json bodies = syncBodies();
    const ordered_json& failed = bodies[bodies.size() - 2];
    const ordered_json& retried = bodies[bodies.size() - 1];
    EXPECT_EQ(retried["delta"], 12) << c.what;
    EXPECT_EQ(retried["delta"], failed["delta"]) << c.what;
    EXPECT_EQ(retried["seq"], failed["seq"]) << c.what;
    EXPECT_EQ(service_->account(a.key())["gems"], 52) << c.what;
    EXPECT_EQ(a.wallet->record().gems, 52) << c.what;
  }
}

TEST_F(CloudSyncTest, ServiceDownOrUntrustedLeavesTheRecordAsItWas) {
  // Started and stopped only to get an address where nothing listens any more.
  ServiceProcess gone;
  const std::string goneUrl = gone.url();
  gone.stop();
  auto untrusting = client(ServiceProcess::otherCaFile());
  const struct {
    const char* what;
    host::HttpClient* http;
    std::string url;
  } cases[] = {
      {"service down", http_.get(), goneUrl},
      {"certificate not trusted", untrusting.get(), service_->url()},
  };
  for (const auto& c : cases) {
    // The client differs from case to case, while start and settle work with http_, so the sync is
    // started and settled by hand with c.http.
    Device a(*c.http, c.url, 40);
    activeDevice(a).wallet->give(Reward::ofGems(9));
    const std::string before = a.storedWallet();
    result_.reset();
    a.sync->sync(std::nullopt, false, [this](SyncResult result) { result_ = result; });
    ASSERT_EQ(app::settleNetwork(c.http, *mailbox_, 20000), 0) << c.what;
    EXPECT_EQ(result_, SyncResult::offline) << c.what;
    EXPECT_EQ(a.storedWallet(), before) << c.what;
    EXPECT_FALSE(a.wallet->record().synced) << c.what;
    EXPECT_FALSE(a.sync->running()) << c.what;
  }
}

TEST_F(CloudSyncTest, DirtyUntilTheFirstSyncThenOnlyAfterAChange) {
  Device a(*http_, service_->url(), 50);
  activeDevice(a);
  // Dirty without any gems given: a device counts as changed until its first successful sync.
  EXPECT_TRUE(a.sync->dirty());
  ASSERT_EQ(syncNow(a), SyncResult::ok);
  EXPECT_FALSE(a.sync->dirty());
  a.wallet->give(Reward::ofGems(1));
  EXPECT_TRUE(a.sync->dirty());
  ASSERT_EQ(syncNow(a), SyncResult::ok);
  EXPECT_FALSE(a.sync->dirty());
}

}  // namespace
}  // namespace sproutle::services
