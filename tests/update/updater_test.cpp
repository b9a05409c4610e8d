/*
 * Tests the updater and the check flow on top of it without a network or a real installer start. A
 * test starts a check or a download, answers the queued request by hand, and then looks at the
 * callback's result, the recorded handoff and the unpack folder. Keys, signatures and packages are
 * made with the real tools once per suite, while the fakes and the unpack folder are new for each
 * test. In the flow tests the hooks write to a journal, so the order of notices, statuses and exit
 * can be compared exactly.
 */
#include "update/updater.h"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>

#include "update/update_check_flow.h"
#include "update_fixtures.h"

namespace sproutle::update {
namespace {

using namespace testing;

// Requests wait until the test answers them, as real completions come later, never inside send.
class FakeHttp : public host::HttpClient {
 public:
  struct Pending {
    host::HttpRequest request;
    host::HttpDone done;
  };
  void send(host::HttpRequest request, host::HttpDone done) override {
    pending.push_back({std::move(request), std::move(done)});
    // Copied from the queue because the parameter has already been moved from. This copy stays
    // after the request is answered, so tests can still inspect it.
    sent.push_back(pending.back().request);
  }
  // Answers the oldest waiting request.
  void answer(int status, std::string body = "", std::string error = "") {
    // A failed ASSERT only leaves this function; the calling test carries on.
    ASSERT_FALSE(pending.empty());
    // Taken off the queue before its completion runs, because that completion may send another
    // request and so change the queue.
    Pending next = std::move(pending.front());
    pending.pop_front();
    next.done({status, std::move(body), std::move(error)});
  }
  std::deque<Pending> pending;
  std::vector<host::HttpRequest> sent;
};

// Runs the work and then its completion before returning, so a test can check the outcome right
// after http.answer.
class InlineBackground : public Background {
 public:
  void run(std::function<void()> work, std::function<void()> then) override {
    work();
    then();
  }
};

// Records what it is asked to start and runs nothing. Setting possible to false stands for a
// platform without installers, and a text in failWith stands for a start that fails.
class FakeHandoff : public InstallerHandoff {
 public:
  bool canStartInstaller() const override { return possible; }
  std::string whyNot() const override { return possible ? "" : "no setup programs here"; }
  std::string start(const UnpackedInstaller& installer, const std::vector<std::string>& arguments) override {
    // Recorded before the failure check, so an empty list proves that no start was even tried.
    started.push_back(installer);
    passedArguments = arguments;
    if (!failWith.empty()) return failWith;
    // Read during the call, while the unpacked file is there, so the later comparison does not
    // depend on what happens to the folder.
    startedContent = readFile(installer.path);
    return "";
  }
  bool possible = true;
  std::string failWith;
  std::vector<UnpackedInstaller> started;
  std::vector<std::string> passedArguments;
  std::string startedContent;
};

// Compares names exactly, including case, and gives the first match. A missing header and an empty
// one both come back as "".
std::string header(const host::HttpRequest& request, const std::string& name) {
  for (const auto& [key, value] : request.headers)
    if (key == name) return value;
  return "";
}

constexpr const char* kEndpoint = "https://service.test/updates/sproutle/windows.json";

class UpdaterTest : public ::testing::Test {
 protected:
  // Runs the external tools once per suite, as they are too slow to repeat for every test.
  // UpdateFlowTest inherits this function, so its suite builds the fixtures again in a fresh
  // folder.
  static void SetUpTestSuite() {
    fixtures = freshFolder("updater");
    key = makeMinisignKey(fixtures, "updater");
    otherKey = makeMinisignKey(fixtures, "updater-other");
    setup = readFile(makeTinySetup(fixtures));
    makeZip(fixtures / "setup.zip", {{"sproutle_0.2.5_x64-setup.exe", setup}});
    zipped = readFile(fixtures / "setup.zip");
    zipSignature = signFile(key, fixtures / "setup.zip", false);
    // The bare setup gets a legacy signature over its bytes and the zip the default one over their
    // hash, so the two successful installs cover both forms.
    setupSignature = signFile(key, fixtures / "sproutle-setup.exe", true);
    byOtherKey = signFile(otherKey, fixtures / "setup.zip", false);
  }
  // Emptied for each test, since nothingUnpacked looks at the whole folder.
  void SetUp() override { unpackRoot = freshFolder("updater-unpacked"); }

  // Builds a new updater on each call and destroys the one before, so a reference from an earlier
  // call must not be used again. An empty argument selects the key that signed the fixtures.
  Updater& updater(const std::string& publicKey = "") {
    // The space in the path shows whether an argument stays in one piece on its way to the
    // handoff.
    UpdaterSettings settings{kEndpoint, "0.2.4", publicKey.empty() ? key.publicKey : publicKey,
                             {"--data-dir", "/home/ann/sprout data"}};
    updater_ = std::make_unique<Updater>(http, background, handoff, settings, unpackRoot.string());
    return *updater_;
  }

  static std::string manifest(const std::string& version, const std::string& url, const std::string& signature) {
    return nlohmann::json{{"version", version},
                          {"pub_date", "2026-12-10T08:00:00Z"},
                          {"platforms", {{"windows-x86_64-nsis", {{"url", url}, {"signature", signature}}}}}}
        .dump();
  }

  // Does one complete check with a fresh updater and insists that the callback runs on the answer
  // and not inside send. The updater stays in updater_, so a test can go on to download with the
  // same one.
  CheckResult checkWith(int status, const std::string& body, const std::string& error = "") {
    std::optional<CheckResult> result;
    updater().check([&](const CheckResult& r) { result = r; });
    EXPECT_FALSE(result) << "answered inside send";
    http.answer(status, body, error);
    EXPECT_TRUE(result);
    return result.value_or(CheckResult{});
  }

  bool nothingUnpacked() const { return fs::is_empty(unpackRoot); }

  static inline fs::path fixtures;
  static inline MinisignKey key, otherKey;
  static inline std::string setup, zipped, zipSignature, setupSignature, byOtherKey;
  FakeHttp http;
  InlineBackground background;
  FakeHandoff handoff;
  fs::path unpackRoot;
  // Declared last and so destroyed first, while the client, runner and handoff it was built with
  // still exist.
  std::unique_ptr<Updater> updater_;
};

TEST_F(UpdaterTest, AsksTheEndpointForJsonNamingItself) {
  checkWith(204, "");
  ASSERT_EQ(http.sent.size(), 1u);
  EXPECT_EQ(http.sent[0].method, "GET");
  EXPECT_EQ(http.sent[0].url, kEndpoint);
  EXPECT_EQ(header(http.sent[0], "Accept"), "application/json");
  EXPECT_EQ(header(http.sent[0], "User-Agent"), "sproutle-updater/0.2.4");
}

// Each row is one reply and either the version it must offer or a part of the error it must give.
// Rows with neither expect a quiet "no update".
TEST_F(UpdaterTest, RepliesAndVersions) {
  struct Case {
    int status;
    std::string body;
    std::string offered;  // the update's version; empty for none
    std::string error;    // a part of the failure; empty for none
  };
  // Serves the flat form of the manifest, where url and signature stand beside the version instead
  // of under platforms. The 299 row also gives the version as "name".
  std::string entry = R"("url": "https://e.test/s.zip", "signature": "c2ln")";
  // Statuses 200, 201 and 299 have their body read, 204 means no update whatever the body says,
  // and 304, 404 and 500 are errors even with a good manifest. Day 40 in pub_date spoils an
  // otherwise valid offer. The short signature text is accepted here because a check only passes
  // it on; verification comes with the download.
  for (const Case& c : std::vector<Case>{
           {204, "not even read", "", ""},
           {200, manifest("0.2.4", "https://e.test/s.zip", "c2ln"), "", ""},
           {200, manifest("0.2.5", "https://e.test/s.zip", "c2ln"), "0.2.5", ""},
           {201, manifest("0.3.0-beta.1", "https://e.test/s.zip", "c2ln"), "0.3.0-beta.1", ""},
           {200, manifest("0.2.4-rc.1", "https://e.test/s.zip", "c2ln"), "", ""},
           {200, manifest("0.2.3", "https://e.test/s.zip", "c2ln"), "", ""},
           {299, "{\"name\": \"1.0.0\", " + entry + "}", "1.0.0", ""},
           {404, "", "", "status 404"},
           {500, manifest("0.2.5", "https://e.test/s.zip", "c2ln"), "", "status 500"},
           {304, "", "", "status 304"},
           {0, "", "", "did not answer: connection refused"},
           {200, "<html>", "", "is not JSON"},
           {200, "{\"version\": \"0.2.5\", \"pub_date\": \"2026-12-40T00:00:00Z\", " + entry + "}", "", "pub_date"},
           {200, R"({"version": "0.2.5", "platforms": {"linux-x86_64": {"url": "u", "signature": "s"}}})", "",
            "no package for windows-x86_64"},
           // Nothing for this platform matters only when there is something newer.
           {200, R"({"version": "0.2.4", "platforms": {"linux-x86_64": {"url": "u", "signature": "s"}}})", "", ""},
       }) {
    // Status 0 stands for a request that got no response, the one case in which the client
    // supplies an error text.
    CheckResult result = checkWith(c.status, c.body, c.status == 0 ? "connection refused" : "");
    EXPECT_EQ(result.update ? result.update->version : "", c.offered) << c.status << " " << c.body;
    if (c.error.empty()) {
      EXPECT_EQ(result.error, "") << c.body;
    } else {
      EXPECT_NE(result.error.find(c.error), std::string::npos) << c.body << " gave: " << result.error;
    }
  }
}

// With an empty endpoint the callback runs inside check itself, as there is no request to wait
// for.
TEST_F(UpdaterTest, NoServiceMeansNothingIsAsked) {
  Updater quiet(http, background, handoff, UpdaterSettings{"", "0.2.4", key.publicKey, {}});
  std::optional<CheckResult> result;
  quiet.check([&](const CheckResult& r) { result = r; });
  ASSERT_TRUE(result);
  EXPECT_NE(result->error, "");
  EXPECT_TRUE(http.sent.empty());
}

TEST_F(UpdaterTest, SignedZipIsDownloadedVerifiedUnpackedAndHandedOver) {
  CheckResult check = checkWith(200, manifest("0.2.5", "https://cdn.test/sproutle.nsis.zip", zipSignature));
  ASSERT_TRUE(check.update);
  std::optional<std::string> error;
  // Uses the updater that made the check; calling updater() here would replace it.
  updater_->downloadAndInstall(*check.update, [&](const std::string& e) { error = e; });
  // The first request was the check and the second is the package download.
  ASSERT_EQ(http.sent.size(), 2u);
  EXPECT_EQ(http.sent[1].url, "https://cdn.test/sproutle.nsis.zip");
  EXPECT_EQ(header(http.sent[1], "User-Agent"), "sproutle-updater/0.2.4");
  http.answer(200, zipped);
  ASSERT_EQ(error, "");
  ASSERT_EQ(handoff.started.size(), 1u);
  EXPECT_EQ(handoff.started[0].kind, InstallerKind::nsis);
  // The setup keeps the name it had inside the archive.
  EXPECT_EQ(fs::path(handoff.started[0].path).filename(), "sproutle_0.2.5_x64-setup.exe");
  EXPECT_EQ(handoff.startedContent, setup);
  EXPECT_EQ(handoff.passedArguments, (std::vector<std::string>{"--data-dir", "/home/ann/sprout data"}));
}

// A package that is the setup program itself needs no archive around it; the updater accepts both
// forms.
TEST_F(UpdaterTest, SignedBareSetupIsHandedOver) {
  Update update{"0.2.5", "", "", {"https://cdn.test/sproutle-setup.exe", setupSignature}};
  std::optional<std::string> error;
  updater().downloadAndInstall(update, [&](const std::string& e) { error = e; });
  http.answer(200, setup);
  ASSERT_EQ(error, "");
  ASSERT_EQ(handoff.started.size(), 1u);
  EXPECT_EQ(handoff.startedContent, setup);
}

TEST_F(UpdaterTest, RefusedPackagesAreNeitherUnpackedNorStarted) {
  std::string flipped = zipped;
  // Changes one bit in the middle and keeps the length, so only the signature can reveal it.
  flipped[flipped.size() / 2] ^= 0x01;
  struct Case {
    const char* name;
    int status;
    std::string body, signature, reason;
  };
  // The reasons keep the causes apart: a signature by a different key is reported as such, while
  // altered or shortened bytes under the right key "do not match". Cutting 10 bytes off the end is
  // caught in the same way as the flipped bit.
  for (const Case& c : std::vector<Case>{
           {"another key", 200, zipped, byOtherKey, "another key"},
           {"flipped byte", 200, flipped, zipSignature, "does not match"},
           {"truncated download", 200, zipped.substr(0, zipped.size() - 10), zipSignature, "does not match"},
           {"bad base64", 200, zipped, "%%" + zipSignature, "not valid base64"},
           {"download error status", 404, "", zipSignature, "status 404"},
           {"download failure", 0, "", zipSignature, "download failed"},
       }) {
    Update update{"0.2.5", "", "", {"https://cdn.test/sproutle.nsis.zip", c.signature}};
    std::optional<std::string> error;
    updater().downloadAndInstall(update, [&](const std::string& e) { error = e; });
    http.answer(c.status, c.body, c.status == 0 ? "timed out" : "");
    ASSERT_TRUE(error) << c.name;
    EXPECT_NE(error->find(c.reason), std::string::npos) << c.name << " gave: " << *error;
    // The handoff is shared by all rows, so this also shows that no earlier row started anything.
    EXPECT_TRUE(handoff.started.empty()) << c.name;
    EXPECT_TRUE(nothingUnpacked()) << c.name;
  }
}

// The handoff's message must reach the callback unchanged, and the setup unpacked for the attempt
// must be removed again.
TEST_F(UpdaterTest, AnInstallerThatCannotStartLeavesNothingBehind) {
  handoff.failWith = "the installer could not be started: access denied";
  Update update{"0.2.5", "", "", {"https://cdn.test/sproutle.nsis.zip", zipSignature}};
  std::optional<std::string> error;
  updater().downloadAndInstall(update, [&](const std::string& e) { error = e; });
  http.answer(200, zipped);
  EXPECT_EQ(error, "the installer could not be started: access denied");
  EXPECT_TRUE(nothingUnpacked());
}

// Destroys the updater while its background work may still be running, then runs the posted
// completion. The work itself must finish, but the caller must no longer be told.
TEST_F(UpdaterTest, WorkOffTheInterfaceThreadReportsBackThroughThePostedTask) {
  std::vector<std::function<void()>> posted;
  std::mutex postedMutex;
  std::optional<std::string> error;
  {
    // Declared before the updater so that it is destroyed after it; its destructor waits for the
    // work, which makes the later reads of posted valid without the lock.
    ThreadBackground threads([&](std::function<void()> task) {
      // The task is posted from the worker thread, so the list needs a lock.
      std::lock_guard lock(postedMutex);
      posted.push_back(std::move(task));
      return true;
    });
    Updater threaded(http, threads, handoff, UpdaterSettings{kEndpoint, "0.2.4", key.publicKey, {}},
                     unpackRoot.string());
    threaded.downloadAndInstall({"0.2.5", "", "", {"https://cdn.test/s.zip", zipSignature}},
                                [&](const std::string& e) { error = e; });
    http.answer(200, zipped);
    EXPECT_FALSE(error);  // nothing runs on this thread until the posted task does
  }  // the background runner waits for its work; the updater is gone first
  ASSERT_EQ(posted.size(), 1u);
  posted[0]();
  EXPECT_FALSE(error) << "a completion after the updater is gone does nothing";
  // The package was still verified and handed over on the worker; only the report was dropped.
  EXPECT_EQ(handoff.started.size(), 1u);
}

// The check flow as the services controller runs it.
class UpdateFlowTest : public UpdaterTest {
 protected:
  // Every hook adds one line to the same journal, so a comparison checks the order across hooks as
  // well as their texts. The hooks point into the fixture and must not outlive the test.
  UpdateFlowHooks hooks() {
    return {[this](const std::string& text) { journal.push_back("notice " + text); },
            [this] { journal.push_back("remove notice"); },
            [this](const std::string& status) { journal.push_back("status " + status); },
            [this] { journal.push_back("exit"); }};
  }
  std::vector<std::string> journal;
};

TEST_F(UpdateFlowTest, NothingNewerIsCurrent) {
  UpdateCheckFlow flow(updater());
  flow.start("sproutle", hooks());
  http.answer(200, manifest("0.2.4", "https://cdn.test/s.zip", zipSignature));
  EXPECT_EQ(journal, (std::vector<std::string>{"status current"}));
  // The second start sends nothing, so the request count stays at 1.
  flow.start("sproutle", hooks());  // one check per run
  EXPECT_EQ(http.sent.size(), 1u);
}

TEST_F(UpdateFlowTest, AFailedCheckShowsNothing) {
  UpdateCheckFlow flow(updater());
  flow.start("sproutle", hooks());
  http.answer(404);
  EXPECT_EQ(journal, (std::vector<std::string>{"status error: the update service answered with status 404"}));
}

TEST_F(UpdateFlowTest, AnUpdateCoversTheWindowInstallsAndExits) {
  UpdateCheckFlow flow(updater());
  flow.start("sproutle", hooks());
  http.answer(200, manifest("0.2.5", "https://cdn.test/sproutle.nsis.zip", zipSignature));
  // The notice is up while the download still waits for its answer.
  EXPECT_EQ(journal, (std::vector<std::string>{"notice Updating sproutle to version 0.2.5\u2026"}));
  http.answer(200, zipped);
  EXPECT_EQ(journal, (std::vector<std::string>{"notice Updating sproutle to version 0.2.5\u2026", "status installing",
                                               "exit"}));
  EXPECT_EQ(handoff.started.size(), 1u);
}

TEST_F(UpdateFlowTest, ARefusedPackageTakesTheNoticeAwayAgain) {
  UpdateCheckFlow flow(updater());
  flow.start("sproutle", hooks());
  // The check accepts this offer because the signature is only verified after the download; that
  // is why the notice appears first and has to be removed.
  http.answer(200, manifest("0.2.5", "https://cdn.test/sproutle.nsis.zip", byOtherKey));
  http.answer(200, zipped);
  EXPECT_EQ(journal, (std::vector<std::string>{"notice Updating sproutle to version 0.2.5\u2026", "remove notice",
                                               "status error: the package was signed with another key"}));
  EXPECT_TRUE(handoff.started.empty());
  EXPECT_TRUE(nothingUnpacked());
}

TEST_F(UpdateFlowTest, WhereNoInstallerCanStartNothingIsDownloadedOrShown) {
  // The flow asks the handoff before it shows the notice or downloads, and reports whyNot as the
  // error.
  handoff.possible = false;
  UpdateCheckFlow flow(updater());
  flow.start("sproutle", hooks());
  http.answer(200, manifest("0.2.5", "https://cdn.test/sproutle.nsis.zip", zipSignature));
  EXPECT_EQ(journal, (std::vector<std::string>{"status error: no setup programs here"}));
  EXPECT_EQ(http.sent.size(), 1u);
  EXPECT_TRUE(http.pending.empty());
}

TEST_F(UpdateFlowTest, ABuildWithoutAnUpdateKeyRefusesBeforeDownloading) {
  // Any text that is not empty replaces the fixture key. The key is examined before the notice, so
  // the journal holds the error alone and the only request is the check.
  UpdateCheckFlow flow(updater("not a key"));
  flow.start("sproutle", hooks());
  http.answer(200, manifest("0.2.5", "https://cdn.test/sproutle.nsis.zip", zipSignature));
  EXPECT_EQ(journal, (std::vector<std::string>{"status error: the update public key is not a minisign public key"}));
  EXPECT_EQ(http.sent.size(), 1u);
}

}  // namespace
}  // namespace sproutle::update
