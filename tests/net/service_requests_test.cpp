// The seasons refresh and the daily hello against the local test service over real HTTPS.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>

#include "app/network_commands.h"
#include "host/http_curl.h"
#include "host/local_time.h"
#include "host/memory_store.h"
#include "host/task_mailbox.h"
#include "net/service_process.h"
#include "services/day_key.h"
#include "services/hello.h"
#include "services/scoped_time_zone.h"
#include "services/seasons_file.h"
#include "services/seasons_fetch.h"

namespace sproutle::services {
namespace {

using nlohmann::ordered_json;
using sproutle::testing::ServiceProcess;

// The service is started with this path and the tests rewrite the file between requests, so what
// is served changes without a restart.
std::string seasonsFilePath() { return (sproutle::testing::testCertificates() / "seasons.json").string(); }

class ServiceRequestsTest : public ::testing::Test {
 protected:
  // One service runs for the whole suite, so its log carries over from test to test. Tests
  // therefore compare with a count taken beforehand, not with zero.
  static void SetUpTestSuite() { service_ = new ServiceProcess({"--seasons", seasonsFilePath()}); }
  static void TearDownTestSuite() {
    delete service_;
    service_ = nullptr;
  }
  // A test may end in "fail" or "drop" mode, which would otherwise leak into the next one.
  void SetUp() override { service_->setMode("normal"); }

  // A failed ASSERT leaves this helper but not the test that called it, so the caller's later
  // checks still run.
  void settle() { ASSERT_EQ(app::settleNetwork(http_.get(), *mailbox_, 20000), 0); }
  ordered_json hellos() const {
    ordered_json found = ordered_json::array();
    for (const auto& entry : service_->log()) {
      if (entry["path"] == "/api/hello") found.push_back(entry);
    }
    return found;
  }

  static inline ServiceProcess* service_ = nullptr;
  std::shared_ptr<host::TaskMailbox> mailbox_ = std::make_shared<host::TaskMailbox>([] {});
  // This member must stay below the mailbox, which its initializer reads. The lambda holds its own
  // share of the mailbox, so a task can still be posted while the client is being destroyed.
  std::unique_ptr<host::CurlHttpClient> http_ = std::make_unique<host::CurlHttpClient>(
      host::CurlHttpSettings{ServiceProcess::caFile()},
      [mailbox = mailbox_](std::function<void()> task) { return mailbox->post(std::move(task)); });
};

// A seasons file of a given edition: the built-in one with `updated` changed.
std::string editionOf(const std::string& updated) {
  // Starting from the built-in text keeps the file valid. The changed name of the first season
  // then shows which edition is in use.
  ordered_json file = ordered_json::parse(builtInSeasonsText());
  file["updated"] = updated;
  file["seasons"][0]["name"] = "Fetched " + updated;
  return file.dump();
}

TEST_F(ServiceRequestsTest, SeasonsRefreshTakesOnlyANewerValidEdition) {
  const SeasonsFile& builtIn = builtInSeasonsFile();
  const struct {
    const char* what;
    std::string served;  // empty: no file (404)
    const char* mode;
    bool taken;
  } cases[] = {
      {"a newer edition", editionOf("2026-12-10"), "normal", true},
      {"the same edition", editionOf("2026-11-28"), "normal", false},
      {"an older edition", editionOf("2026-10-01"), "normal", false},
      {"not JSON", "{\"v\":1,", "normal", false},
      {"not a valid file", R"({"v":2,"updated":"2027-01-01","seasons":[]})", "normal", false},
      {"no file", "", "normal", false},
      {"a failing service", editionOf("2026-12-10"), "fail", false},
      {"a dropped connection", editionOf("2026-12-10"), "drop", false},
  };
  for (const auto& c : cases) {
    // Without this, the "no file" case would still be served the edition left by the case before
    // it.
    std::remove(seasonsFilePath().c_str());
    // The temporary stream closes at the end of the statement, so the whole text is written before
    // the fetch starts.
    if (!c.served.empty()) std::ofstream(seasonsFilePath()) << c.served;
    service_->setMode(c.mode);
    // A fresh store for each case keeps the first case's accepted edition from counting in the
    // later ones.
    host::MemoryStore store;
    std::optional<SeasonsFile> taken;
    bool answered = false;
    fetchSeasonsFile(http_.get(), service_->url(), [&](std::optional<std::string> body) {
      // Set apart from the body, because the callback has to come after a failed request as well.
      answered = true;
      if (body) taken = takeFetchedSeasonsFile(store, builtIn, *body);
    });
    settle();
    EXPECT_TRUE(answered) << c.what;
    EXPECT_EQ(taken.has_value(), c.taken) << c.what;
    // A refused edition must leave no key behind, or the next start could pick it up.
    EXPECT_EQ(store.values().count("tavimo.seasons") == 1, c.taken) << c.what;
    if (taken) {
      EXPECT_EQ(taken->seasons.at(0).name, "Fetched 2026-12-10");
      EXPECT_EQ(store.values().at("tavimo.seasons"), c.served);
      EXPECT_EQ(chooseSeasonsFileAtStart(store).seasons.at(0).name, "Fetched 2026-12-10");  // used next start too
    }
  }
  EXPECT_EQ(service_->log().back()["type"], "no-cache");
}

TEST_F(ServiceRequestsTest, NoServiceNoRequest) {
  const size_t before = service_->log().size();
  bool answered = false;
  // Each call lacks one of the two things a request needs: first the address, then the client.
  fetchSeasonsFile(http_.get(), "", [&](std::optional<std::string>) { answered = true; });
  fetchSeasonsFile(nullptr, service_->url(), [&](std::optional<std::string>) { answered = true; });
  host::MemoryStore store;
  sendDailyHello(store, http_.get(), "", "sproutle", host::wallMsOfLocal(2027, 1, 10, 12));
  sendDailyHello(store, nullptr, service_->url(), "sproutle", host::wallMsOfLocal(2027, 1, 10, 12));
  // Gives a request sent by mistake the time to reach the log before the count is compared.
  settle();
  EXPECT_FALSE(answered);
  // No day may be stored when nothing could be sent, since a stored day would hold back the hello
  // of a later start that has a service.
  EXPECT_TRUE(store.values().empty());
  EXPECT_EQ(service_->log().size(), before);
}

// Starts of the game, each a moment in UTC, and the pings they send.
TEST_F(ServiceRequestsTest, HelloOncePerUtcDay) {
  host::MemoryStore store;
  const size_t before = hellos().size();
  const auto start = [&](double wallMs) {
    sendDailyHello(store, http_.get(), service_->url(), "sproutle", wallMs);
    settle();
  };
  constexpr double kHour = 3'600'000;
  const double jan10 = 1'799'539'200'000;  // 2027-01-10T00:00:00Z
  start(jan10 + 9 * kHour);
  EXPECT_EQ(store.values().at("tavimo.hello.sproutle"), "2027-01-10");
  // 23.9 hours is 23:54 on the 10th, so nothing is sent. The next start, at exactly 24 hours, is
  // already the 11th, which makes two pings from three starts.
  start(jan10 + 23.9 * kHour);  // same UTC day
  start(jan10 + 24 * kHour);    // the next one
  const ordered_json pings = hellos();
  ASSERT_EQ(pings.size(), before + 2);
  // The first hello from an empty store carries n as 1. The next day's carries 0, because a day is
  // stored by then.
  EXPECT_EQ(pings[before]["body"], R"({"g":"sproutle","p":"windows","n":1})");
  EXPECT_EQ(pings[before]["type"], "text/plain");
  EXPECT_EQ(pings[before + 1]["body"], R"({"g":"sproutle","p":"windows","n":0})");
  EXPECT_EQ(store.values().at("tavimo.hello.sproutle"), "2027-01-11");
}

TEST_F(ServiceRequestsTest, HelloWestOfGreenwichCountsUtcDays) {
  // Must be in force before the local times below are converted. New York is five hours behind UTC
  // in January, so 20:00 on the 10th becomes 01:00 on the 11th, and 00:30 on the 11th becomes
  // 05:30 the same day: two local dates, but one hello.
  testing::ScopedTimeZone newYork("America/New_York");
  host::MemoryStore store;
  const size_t before = hellos().size();
  // 20:00 on the 10th and 00:30 on the 11th in New York: both 11 January in UTC.
  for (double wallMs : {host::wallMsOfLocal(2027, 1, 10, 20), host::wallMsOfLocal(2027, 1, 11, 0, 30)}) {
    sendDailyHello(store, http_.get(), service_->url(), "sproutle", wallMs);
    settle();
  }
  EXPECT_EQ(hellos().size(), before + 1);
  EXPECT_EQ(store.values().at("tavimo.hello.sproutle"), "2027-01-11");
}

TEST_F(ServiceRequestsTest, HelloDayStoredFirstAndNotRetried) {
  host::MemoryStore store;
  service_->setMode("fail");
  // A second service gives a real address at which nothing answers once it has been stopped.
  ServiceProcess gone;
  const std::string goneUrl = gone.url();
  gone.stop();
  const double day = host::wallMsOfLocal(2027, 3, 1, 12);
  sendDailyHello(store, http_.get(), goneUrl, "sproutle", day);
  settle();
  // The day is used up although the hello went nowhere. The expected key is computed because noon
  // local time can fall on another UTC day: at UTC+13 it is 23:00 on 28 February.
  EXPECT_EQ(store.values().at("tavimo.hello.sproutle"), services::utcDayKeyOf(day));
  const size_t before = hellos().size();
  sendDailyHello(store, http_.get(), service_->url(), "sproutle", day + 1000);
  settle();
  EXPECT_EQ(hellos().size(), before);

  // A store that cannot keep the day must stop the hello altogether, otherwise every start would
  // send one.
  host::MemoryStore broken;
  broken.setFailing(true);
  sendDailyHello(broken, http_.get(), service_->url(), "sproutle", day);
  settle();
  EXPECT_EQ(hellos().size(), before);
}

}  // namespace
}  // namespace sproutle::services
