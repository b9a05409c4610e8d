/*
 * Drives one update from check to handoff with a fake HTTP client but real keys, signatures and
 * setup file. The flow asks for the manifest, then the package, and the test answers each request
 * in turn. The finished work comes back as a mailbox task, so the last journal entries appear only
 * once the test runs that task.
 */
#include "update/program_updates.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "update/mailbox.h"
#include "update_fixtures.h"

namespace sproutle::update {
namespace {

using namespace testing;

class OneRequestAtATime : public host::HttpClient {
 public:
  void send(host::HttpRequest request, host::HttpDone done) override {
    urls.push_back(request.url);
    // One slot is enough while requests never overlap; a second send before an answer would
    // replace the waiting completion.
    this->done = std::move(done);
  }
  // The slot is emptied before the call, so a completion that sends the next request can store its
  // callback there without losing it.
  void answer(int status, const std::string& body) { std::exchange(done, nullptr)({status, body, ""}); }
  std::vector<std::string> urls;
  host::HttpDone done;
};

TEST(ProgramUpdates, ASignedUpdateIsRecordedWithTheExactCommandLineFromTheWorkerThread) {
  fs::path folder = freshFolder("program-updates");
  MinisignKey key = makeMinisignKey(folder, "program");
  fs::path setupPath = makeTinySetup(folder);
  std::string signature = signFile(key, setupPath, false);
  fs::path dataDir = folder / "data";
  fs::create_directories(dataDir);

  Mailbox mailbox;
  OneRequestAtATime http;
  std::vector<std::string> journal;
  {
    ProgramUpdates updates(http, [&](std::function<void()> task) { return mailbox.post(std::move(task)); },
                           std::make_unique<RecordedInstallerHandoff>(dataDir.string()),
                           UpdaterSettings{"https://service.test/updates/sproutle/windows.json", "0.2.4",
                                           key.publicKey, {"--headless", "--data-dir", dataDir.string()}});
    updates.flow().start("sproutle", {[&](const std::string& text) { journal.push_back(text); },
                                      [&] { journal.push_back("removed"); },
                                      [&](const std::string& status) { journal.push_back(status); },
                                      [&] { journal.push_back("exit"); }});
    http.answer(200, nlohmann::json{{"version", "0.2.5"},
                                    {"url", "https://cdn.test/sproutle-setup.exe"},
                                    {"signature", signature}}
                         .dump());
    ASSERT_EQ(http.urls.back(), "https://cdn.test/sproutle-setup.exe");
    http.answer(200, readFile(setupPath));
    // The result is still waiting in the mailbox, so neither "installing" nor "exit" may show yet.
    EXPECT_EQ(journal, (std::vector<std::string>{"Updating sproutle to version 0.2.5\u2026"}));
    ASSERT_TRUE(mailbox.runNext());
  }
  EXPECT_EQ(journal,
            (std::vector<std::string>{"Updating sproutle to version 0.2.5\u2026", "installing", "exit"}));

  nlohmann::json record = nlohmann::json::parse(readFile(dataDir / "handoff.json"));
  EXPECT_EQ(fs::path(record["installer"].get<std::string>()).filename(), "sproutle-setup.exe");
  // The program's own arguments follow /ARGS as separate entries, in the order the settings gave
  // them.
  EXPECT_EQ(record["arguments"],
            nlohmann::json({"/P", "/UPDATE", "/R", "/ARGS", "--headless", "--data-dir", dataDir.string()}));
  EXPECT_EQ(readFile(record["installer"].get<std::string>()), readFile(setupPath));
  // A SHA-256 digest has 32 bytes, which makes 64 hex digits.
  EXPECT_EQ(record["sha256"].get<std::string>().size(), 64u);
}

}  // namespace
}  // namespace sproutle::update
