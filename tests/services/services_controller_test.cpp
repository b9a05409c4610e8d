// The services controller on the headless platform with virtual time: the first sync after start,
// the sync when the window is hidden, the daily gift's day cells, tiles kept between builds, and the
// key copied or, without a clipboard, selected.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/headless_platform.h"
#include "host/http.h"
#include "host/local_time.h"
#include "host/memory_store.h"
#include "kit/layers.h"
#include "services/player_key.h"
#include "services/services_controller.h"
#include "services/services_look.h"
#include "view_fixture.h"

namespace sproutle::services::testing {
namespace {

// Requests are kept; the test answers them when it likes.
struct HeldHttp : host::HttpClient {
  struct Sent {
    host::HttpRequest request;
    host::HttpDone done;
  };
  // Does not call done, so a sync stays unanswered until the test calls it or answerLast().
  void send(host::HttpRequest request, host::HttpDone done) override {
    sent.push_back({std::move(request), std::move(done)});
  }
  // Answers the last request as the service would: the balance it was sent, nothing else.
  void answerLast() {
    const auto body = nlohmann::json::parse(sent.back().request.body);
    sent.back().done({200, nlohmann::json{{"gems", body["delta"]}, {"inv", body["inv"]}}.dump(), ""});
  }
  std::vector<Sent> sent;
};

// A device whose clipboard cannot be written.
struct NoClipboardPlatform : host::HeadlessPlatform {
  using HeadlessPlatform::HeadlessPlatform;
  // Reports failure, which sends copyKey() down its other path of selecting the key on screen.
  bool writeClipboard(const std::string&) override { return false; }
};

// Holds what a controller needs and starts it on request, so a test can fill the store first. The
// controller is declared last and so destroyed first, while the platform, layers and HTTP client
// it was given still exist.
struct ControllerRig {
  explicit ControllerRig(int year = 2027, int month = 1, int day = 10, bool clipboard = true) {
    host::HeadlessOptions options;
    options.scale = 2;
    // Ten in the morning, local time, on the given day; the daily gift tests depend on this date.
    options.wallStartMs = host::wallMsOfLocal(year, month, day, 10);
    platform = clipboard ? std::make_unique<host::HeadlessPlatform>(store, options)
                         : std::make_unique<NoClipboardPlatform>(store, options);
    layers.resize(560, 900, 2);
  }

  // Sets the flag that isKeyActive() reads; the tests call it before start().
  void keyActive() { store.write(kKeyOnStoreKey, "1"); }

  ServicesController& start(HostRecord host = {}) {
    ServicesSettings settings;
    settings.sync = CloudSyncSettings{&http, "https://service.test", "sproutle"};
    controller = std::make_unique<ServicesController>(*platform, layers, settings);
    controller->init(std::move(host));
    return *controller;
  }

  // Draws into an image that is thrown away. What matters is that composing makes the tiles paint,
  // which the preview counter relies on. The frame is 560 by 900 at scale 2.
  void compose() {
    host::Image frame(1120, 1800);
    host::Canvas canvas(frame);
    layers.compose(canvas);
  }

  // Needs an open panel, since the layer's tree is dereferenced without a check.
  const kit::Box& panel() const { return *layers.tree(kPanelLayer); }
  std::string lastToast() const { return controller->toasts().empty() ? "" : controller->toasts().back().text; }
  // The key in the form the player sees. at() throws if no key has been stored yet.
  std::string shownKey() const { return keyDisplayForm(store.values().at(kPlayerKeyStoreKey)); }

  host::MemoryStore store;
  std::unique_ptr<host::HeadlessPlatform> platform;
  // The clock reads the platform through this rig and gives 0 until the constructor has made one.
  // It captures this, so a rig has to stay where it was built.
  kit::Layers layers{[this] { return platform ? platform->monotonicMs() : 0.0; }};
  HeldHttp http;
  std::unique_ptr<ServicesController> controller;
};

TEST(ServicesController, TheFirstSyncGoes1200MsAfterStartOnlyWithTheKeyActive) {
  for (const bool active : {true, false}) {
    ControllerRig rig;
    if (active) rig.keyActive();
    rig.start();
    // 1150 ms is just short of the 1200 ms delay, and the 100 ms that follow carry the clock to
    // 1250, just past it.
    rig.platform->advance(1150);
    EXPECT_TRUE(rig.http.sent.empty()) << "too early";
    rig.platform->advance(100);
    if (!active) {
      rig.platform->advance(10000);
      EXPECT_TRUE(rig.http.sent.empty()) << "no key: nothing is sent";
      continue;
    }
    ASSERT_EQ(rig.http.sent.size(), 1u);
    const host::HttpRequest& request = rig.http.sent[0].request;
    EXPECT_EQ(request.url, "https://service.test/api/sync");
    EXPECT_FALSE(request.keepAlive);
    const auto body = nlohmann::json::parse(request.body);
    EXPECT_EQ(body["join"], false);
    EXPECT_EQ(body["player"], rig.store.values().at(kPlayerKeyStoreKey));
    rig.platform->advance(10000);
    EXPECT_EQ(rig.http.sent.size(), 1u) << "no periodic sync";
  }
}

TEST(ServicesController, HidingTheWindowSyncsWithKeepAliveWhileTheRecordIsDirty) {
  ControllerRig rig;
  rig.keyActive();
  ServicesController& controller = rig.start();

  // Before the first successful sync of the run every hide syncs.
  controller.onHidden();
  ASSERT_EQ(rig.http.sent.size(), 1u);
  EXPECT_TRUE(rig.http.sent[0].request.keepAlive);
  // Status 0 with an error text stands for a request that got no answer.
  rig.http.sent[0].done({0, "", "offline"});
  controller.onHidden();
  ASSERT_EQ(rig.http.sent.size(), 2u) << "a failed sync leaves the record dirty";
  rig.http.answerLast();

  // Synced and unchanged: a hide sends nothing, and the first sync at 1200 ms still goes.
  controller.onHidden();
  EXPECT_EQ(rig.http.sent.size(), 2u);
  // Carries the clock past 1200 ms. The scheduled first sync does not depend on the record being
  // dirty, so it goes although nothing has changed.
  rig.platform->advance(1300);
  ASSERT_EQ(rig.http.sent.size(), 3u);
  rig.http.answerLast();

  // Gems earned since make it dirty again.
  controller.act("take-daily", "");
  controller.onHidden();
  ASSERT_EQ(rig.http.sent.size(), 4u);
  EXPECT_TRUE(rig.http.sent[3].request.keepAlive);
  // The first daily gift gives 10 gems, and the delta carries just what was earned since the last
  // answered sync.
  EXPECT_EQ(nlohmann::json::parse(rig.http.sent[3].request.body)["delta"], 10);
}

TEST(ServicesController, HidingTheWindowSendsNothingWithoutAnActiveKey) {
  ControllerRig rig;
  ServicesController& controller = rig.start();
  controller.onHidden();
  EXPECT_TRUE(rig.http.sent.empty());
}

// Day cells as the controller builds them: a done cell is dimmed, today's has a gold border.
struct Marks {
  std::vector<int> done;
  // 0 means that no cell is marked as today's.
  int today = 0;
};

// Reads the state back from the look of the cells, so it follows the styles the controller sets. A
// missing cell is reported and skipped, and a second gold border is reported as well.
Marks marksOf(const kit::Box& panel) {
  Marks marks;
  for (int day = 1; day <= 7; ++day) {
    const kit::Box* cell = findId(panel, "svc:day:" + std::to_string(day));
    EXPECT_NE(cell, nullptr) << "day " << day;
    if (!cell) continue;
    if (cell->style.opacity < 1) marks.done.push_back(day);
    if (cell->style.border.top == kit::rgba(look::kGold)) {
      EXPECT_EQ(marks.today, 0) << "two cells marked today";
      marks.today = day;
    }
  }
  return marks;
}

TEST(ServicesController, TheDayCellsFollowTheGiftsTaken) {
  ControllerRig rig(2027, 1, 10);
  // The last gift was taken the day before the rig's date, so the run of three goes on: days 1 to
  // 3 are done and day 4 is open.
  rig.store.write("tavimo.tm.sproutle", R"({"v":1,"daily":{"last":"2027-01-09","step":3,"total":3}})");
  ServicesController& controller = rig.start();
  controller.open("daily");
  Marks marks = marksOf(rig.panel());
  EXPECT_EQ(marks.done, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(marks.today, 4);

  controller.act("take-daily", "");
  ASSERT_EQ(controller.panel(), "daily");
  marks = marksOf(rig.panel());
  EXPECT_EQ(marks.done, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(marks.today, 0);
  EXPECT_TRUE(hasText(rig.panel(), "Claimed today. Come back tomorrow!"));
}

// Taking the seventh gift leaves the whole week dimmed for the rest of that day. The second rig
// gets the first one's record and starts a day later, where the same record gives an empty week
// with day 1 open.
TEST(ServicesController, AfterDaySevenEveryCellIsDoneThenTheWeekStartsAgain) {
  ControllerRig today(2027, 1, 10);
  today.store.write("tavimo.tm.sproutle", R"({"v":1,"daily":{"last":"2027-01-09","step":6,"total":6}})");
  today.start().open("daily");
  today.controller->act("take-daily", "");
  EXPECT_EQ(marksOf(today.panel()).done, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));

  ControllerRig tomorrow(2027, 1, 11);
  tomorrow.store.write("tavimo.tm.sproutle", today.store.values().at("tavimo.tm.sproutle"));
  tomorrow.start().open("daily");
  const Marks marks = marksOf(tomorrow.panel());
  EXPECT_TRUE(marks.done.empty());
  EXPECT_EQ(marks.today, 1);
}

TEST(ServicesController, TilesShownOnceAreNotPaintedAgainWhenAPanelOpensAgain) {
  ControllerRig rig;
  // Counts calls to the host's preview, so an unchanged count after the second opening means the
  // kept tiles were used.
  int painted = 0;
  HostRecord host;
  host.preview = [&painted](const std::string&, const CatalogueItem&, host::Canvas&, double, double) {
    ++painted;
    return false;
  };
  ServicesController& controller = rig.start(host);
  controller.open("shop");
  rig.compose();
  const int firstOpening = painted;
  EXPECT_GT(firstOpening, 0);
  controller.close();
  controller.open("shop");
  rig.compose();
  EXPECT_EQ(painted, firstOpening);

  // A finer display paints its own tiles.
  rig.layers.resize(560, 900, 1);
  // The size stays 560 by 900 and the scale alone goes from 2 to 1, so the further painting comes
  // from the change of scale.
  controller.onResize();
  rig.compose();
  EXPECT_GT(painted, firstOpening);
}

TEST(ServicesController, CopyKeyWritesTheClipboardAndSelectsNothing) {
  ControllerRig rig;
  rig.keyActive();
  ServicesController& controller = rig.start();
  controller.act("shop", "");
  controller.act("tab", "key");
  controller.copyKey();
  EXPECT_EQ(rig.lastToast(), "Key copied. Keep it somewhere safe.");
  // The clipboard gets the grouped TAV- form, not the stored text with its tk_ prefix.
  EXPECT_EQ(rig.platform->clipboard(), rig.shownKey());
  EXPECT_EQ(rig.layers.selectedText(), "");
}

TEST(ServicesController, WithoutAClipboardCopyKeySelectsTheKeyWhereItShows) {
  ControllerRig rig(2027, 1, 10, false);
  rig.keyActive();
  ServicesController& controller = rig.start();
  controller.act("shop", "");
  controller.act("tab", "key");
  controller.copyKey();
  EXPECT_EQ(rig.lastToast(), "Key selected: copy it with your device.");
  EXPECT_EQ(rig.layers.selectedText(), rig.shownKey());

  // On another tab the key is not on screen: the same words, and nothing selected.
  controller.act("tab", "looks");
  // Leaving the key's tab drops the selection, so the empty result after the next copyKey() is not
  // left over from the first.
  EXPECT_EQ(rig.layers.selectedText(), "");
  controller.copyKey();
  EXPECT_EQ(rig.lastToast(), "Key selected: copy it with your device.");
  EXPECT_EQ(rig.layers.selectedText(), "");
}

TEST(ServicesController, OneClickOnTheKeySelectsItWhole) {
  ControllerRig rig;
  rig.keyActive();
  ServicesController& controller = rig.start();
  controller.act("shop", "");
  controller.act("tab", "key");
  const kit::Box* key = findId(rig.panel(), kKeyTextId);
  ASSERT_NE(key, nullptr);
  // Pressing and releasing at one point, 4 units in from the left edge and halfway down, makes a
  // plain click with no drag, so the selection cannot come from pointer movement.
  rig.layers.pointerDown(key->frame.x + 4, key->frame.y + key->frame.h / 2);
  rig.layers.pointerUp(key->frame.x + 4, key->frame.y + key->frame.h / 2);
  EXPECT_EQ(rig.layers.selectedText(), rig.shownKey());
}

}  // namespace
}  // namespace sproutle::services::testing
