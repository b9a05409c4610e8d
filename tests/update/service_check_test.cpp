// The updater against the local HTTPS test service, over real TLS.
#include <gtest/gtest.h>
#include "test_paths.h"

#include <nlohmann/json.hpp>

#include "host/http_curl.h"
#include "net/service_process.h"
#include "update/mailbox.h"
#include "update/updater.h"
#include "update_fixtures.h"

namespace sproutle::update {
namespace {

using namespace testing;
using sproutle::testing::ServiceProcess;

// Runs both halves on the calling thread, so when the HTTP completion returns, the verifying,
// unpacking and handoff it set off are finished too.
class InlineWork : public Background {
 public:
  void run(std::function<void()> work, std::function<void()> then) override {
    work();
    then();
  }
};

class ServiceCheck : public ::testing::Test {
 protected:
  void SetUp() override { http = std::make_unique<host::CurlHttpClient>(host::CurlHttpSettings{ServiceProcess::caFile()},
                                                                         [this](auto task) { return mailbox.post(std::move(task)); }); }

  // The client posts its completion to the mailbox, so the callback runs inside runNext on this
  // thread, while the local result it writes to is still alive. If no answer was stored, the
  // caller gets an error text in place of an empty result, which would look like "no update".
  CheckResult check(Updater& updater) {
    std::optional<CheckResult> result;
    updater.check([&](const CheckResult& r) { result = r; });
    EXPECT_TRUE(mailbox.runNext());
    return result.value_or(CheckResult{std::nullopt, "no answer"});
  }
  // The default empty key is enough for tests that stop after the check; a test that installs must
  // pass the key that signed its package.
  UpdaterSettings settings(const ServiceProcess& service, const std::string& publicKey = "") {
    return {updateEndpoint(service.url()), "0.2.4", publicKey, {"--service-url", service.url()}};
  }

  // Declared before the client, and so destroyed after it, because the client's posting function
  // uses this mailbox.
  Mailbox mailbox;
  std::unique_ptr<host::CurlHttpClient> http;
  InlineWork work;
  RecordedInstallerHandoff handoff{sproutle::test_paths::outDir()};
};

TEST_F(ServiceCheck, WithoutAnUpdateRouteTheCheckFailsWith404) {
  // Started without --updates, so the service has no route for the manifest and answers 404.
  ServiceProcess service;
  Updater updater(*http, work, handoff, settings(service));
  CheckResult result = check(updater);
  EXPECT_FALSE(result.update);
  EXPECT_EQ(result.error, "the update service answered with status 404");
}

TEST_F(ServiceCheck, NoContentMeansNoUpdate) {
  fs::path files = freshFolder("service-204");
  ServiceProcess service({"--updates", files.string()});
  Updater updater(*http, work, handoff, settings(service));
  CheckResult result = check(updater);
  EXPECT_FALSE(result.update);
  // No update together with an empty error means "nothing newer"; a failed check has a text here.
  EXPECT_EQ(result.error, "");
  nlohmann::ordered_json log = service.log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0]["path"], "/updates/sproutle/windows.json");
  EXPECT_EQ(log[0]["type"], "application/json");          // the Accept header
  EXPECT_EQ(log[0]["body"], "sproutle-updater/0.2.4");    // the User-Agent header
}

TEST_F(ServiceCheck, AnOfferedSetupIsDownloadedVerifiedAndHandedOff) {
  fs::path files = freshFolder("service-offer");
  MinisignKey key = makeMinisignKey(files, "service");
  fs::path setup = makeTinySetup(files);
  std::string signature = signFile(key, setup, false);
  ServiceProcess service({"--updates", files.string()});
  // Written only after the service has started, because the package address inside the manifest
  // needs the service's own URL.
  writeFile(files / "windows.json",
            nlohmann::json{{"version", "0.2.5"},
                           {"pub_date", "2026-12-16T12:00:00Z"},
                           {"platforms",
                            {{"windows-x86_64-nsis",
                              {{"url", service.url() + "/updates/files/sproutle-setup.exe"}, {"signature", signature}}}}}}
                .dump());
  fs::path dataDir = freshFolder("service-offer-data");
  RecordedInstallerHandoff recorder(dataDir.string());
  Updater updater(*http, work, recorder, settings(service, key.publicKey), freshFolder("service-offer-unpacked").string());

  CheckResult result = check(updater);
  ASSERT_TRUE(result.update) << result.error;
  EXPECT_EQ(result.update->version, "0.2.5");
  std::optional<std::string> error;
  updater.downloadAndInstall(*result.update, [&](const std::string& e) { error = e; });
  // One task covers the whole installation, since InlineWork does the background part within the
  // download's completion.
  ASSERT_TRUE(mailbox.runNext());
  // An empty string means success. A callback that never ran leaves the optional unset, which also
  // fails this comparison.
  ASSERT_EQ(error, "");
  nlohmann::json record = nlohmann::json::parse(readFile(dataDir / "handoff.json"));
  EXPECT_EQ(readFile(record["installer"].get<std::string>()), readFile(setup));
  EXPECT_EQ(record["arguments"], nlohmann::json({"/P", "/UPDATE", "/R", "/ARGS", "--service-url", service.url()}));
}

}  // namespace
}  // namespace sproutle::update
