/*
 * Sends JSON request lines to an AutomationDriver and compares the JSON answers as exact text, so
 * field order counts as well. The driver acts on a headless platform, which passes window and
 * input events to a recorder, and tests check the answers against those events and the platform's
 * clock. Most requests go straight to answer, one at a time; run is tested with streams and must
 * stop once the window has been closed. Commands can also be added by a test, next to those from
 * addWindowCommands.
 */
#include "app/automation.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "host/headless_platform.h"
#include "host/memory_store.h"

namespace sproutle::app {
namespace {

struct RecordingEvents : host::PlatformEvents {
  std::vector<std::string> seen;
  // Coordinates are cut to whole numbers, so a pointer at y 200.5 is recorded as 200.
  void onPointerDown(double x, double y) override { seen.push_back("down " + std::to_string(int(x)) + "," + std::to_string(int(y))); }
  void onPointerUp(double, double) override { seen.push_back("up"); }
  void onKeyDown(const std::string& key) override { seen.push_back("key " + key); }
  void onTextInput(const std::string& text) override { seen.push_back("text " + text); }
  // The height is left out of the record; a test that needs it has to ask the platform for its
  // window size.
  void onResize(const host::WindowSize& s) override { seen.push_back("resize " + std::to_string(int(s.width)) + "@" + std::to_string(int(s.scale))); }
  void onHidden() override { seen.push_back("hidden"); }
  void onVisible() override { seen.push_back("visible"); }
  void onClosing() override { seen.push_back("closing"); }
};

class AutomationTest : public ::testing::Test {
 protected:
  host::MemoryStore store;
  // The platform is built from the store, and members are initialised in the order they are
  // declared, so the store has to stay above it.
  host::HeadlessPlatform platform{store};
  RecordingEvents events;
  AutomationDriver driver;

  void SetUp() override {
    platform.setEvents(&events);
    platform.startTextInput();
    addWindowCommands(driver, platform);
  }
};

TEST_F(AutomationTest, AnswersOneLinePerRequest) {
  // All rows run in order against the same driver and platform, so their effects add up. Time is
  // counted in 60 frames a second: 1000 ms answers 60. Nothing is presented in this test, which is
  // why a screenshot with a valid path is refused as well.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"cmd":"advance","ms":1000})", R"({"ok":true,"frames":60})"},
      {R"({"cmd":"advance","ms":0})", R"({"ok":true,"frames":0})"},
      {R"({"cmd":"pointer","x":100,"y":200.5})", R"({"ok":true})"},
      {R"({"cmd":"key","key":"Escape"})", R"({"ok":true})"},
      {R"({"cmd":"text","text":"ab✿"})", R"({"ok":true})"},
      {R"({"cmd":"resize","w":360,"h":520,"scale":2})", R"({"ok":true})"},
      {R"({"cmd":"window","event":"hide"})", R"({"ok":true})"},
      {R"({"cmd":"window","event":"show"})", R"({"ok":true})"},
      {"this is not json", R"({"ok":false,"error":"malformed line: not JSON"})"},
      {R"({"cmd":"advance","ms":1000)", R"({"ok":false,"error":"malformed line: not JSON"})"},
      {"[1,2]", R"({"ok":false,"error":"malformed line: not a JSON object"})"},
      {R"({"ms":5})", R"({"ok":false,"error":"missing cmd"})"},
      {R"({"cmd":7})", R"({"ok":false,"error":"missing cmd"})"},
      {R"({"cmd":"fly"})", R"({"ok":false,"error":"unknown command: fly"})"},
      {R"({"cmd":"advance","ms":"10"})", R"({"ok":false,"error":"advance needs a number ms >= 0"})"},
      {R"({"cmd":"advance","ms":-1})", R"({"ok":false,"error":"advance needs a number ms >= 0"})"},
      {R"({"cmd":"pointer","x":1})", R"({"ok":false,"error":"pointer needs numbers x and y"})"},
      {R"({"cmd":"key"})", R"({"ok":false,"error":"key needs a key name"})"},
      {R"({"cmd":"window","event":"explode"})", R"({"ok":false,"error":"window needs an event: hide, show or close"})"},
      {R"({"cmd":"resize","w":0,"h":520})", R"({"ok":false,"error":"resize needs numbers w and h >= 1"})"},
      {R"({"cmd":"resize","w":360,"h":520,"scale":"2"})", R"({"ok":false,"error":"resize needs a scale > 0 and <= 8"})"},
      {R"({"cmd":"screenshot"})", R"({"ok":false,"error":"screenshot needs a path"})"},
      {R"({"cmd":"screenshot","path":"/tmp/x.png"})", R"({"ok":false,"error":"no frame has been presented yet"})"},
      {R"({"cmd":"firstFrame"})", R"({"ok":false,"error":"no frame has been presented yet"})"},
  };
  for (const auto& [request, expected] : cases) EXPECT_EQ(driver.answer(request), expected) << request;
  // One pointer request gives both a press and a release. Refused requests must leave no entry, so
  // the list is compared as a whole.
  EXPECT_EQ(events.seen, (std::vector<std::string>{"down 100,200", "up", "key Escape", "text ab✿", "resize 360@2",
                                                   "hidden", "visible"}));
  // Only the first row moves the clock; the advance by 0 and the refused ones add nothing.
  EXPECT_EQ(platform.monotonicMs(), 1000);
}

TEST_F(AutomationTest, ResizeWithoutScaleKeepsTheScale) {
  // The scale is set to 2 first, so a resize that fell back to 1 would be noticed.
  platform.resize(560, 900, 2);
  EXPECT_EQ(driver.answer(R"({"cmd":"resize","w":400,"h":600})"), R"({"ok":true})");
  EXPECT_EQ(platform.windowSize(), (host::WindowSize{400, 600, 2}));
}

TEST_F(AutomationTest, ACommandIsOneRegistration) {
  int calls = 0;
  driver.add("state", [&](const Json& request) {
    ++calls;
    // The handler's own "ok" must not override the driver's: the answer below says true and
    // carries the other fields in the order given here.
    return Answer::success({{"mode", "menu"}, {"echo", request.value("n", 0)}, {"ok", false}});
  });
  // at throws on a missing key. The driver has to catch that and answer, rather than let the
  // exception end the session.
  driver.add("boom", [](const Json& request) -> Answer { return Answer::success({{"n", request.at("missing")}}); });
  EXPECT_EQ(driver.answer(R"({"cmd":"state","n":3})"), R"({"ok":true,"mode":"menu","echo":3})");
  EXPECT_EQ(calls, 1);
  std::string thrown = driver.answer(R"({"cmd":"boom"})");
  // Searching from position 0 tests the start of the text only, since the rest is the exception's
  // own message.
  EXPECT_EQ(thrown.rfind(R"({"ok":false,"error":"command failed: )", 0), 0u) << thrown;
}

TEST_F(AutomationTest, RunAnswersEachLineAndStopsAfterClose) {
  // The blank line gets no answer, and the last request is never carried out: the clock below
  // stays at 100, not 200.
  std::istringstream in(
      "{\"cmd\":\"advance\",\"ms\":100}\n"
      "\n"
      "garbage\n"
      "{\"cmd\":\"window\",\"event\":\"close\"}\n"
      "{\"cmd\":\"advance\",\"ms\":100}\n");
  std::ostringstream out;
  driver.run(in, out);
  EXPECT_EQ(out.str(),
            "{\"ok\":true,\"frames\":6}\n"
            "{\"ok\":false,\"error\":\"malformed line: not JSON\"}\n"
            "{\"ok\":true}\n");
  EXPECT_TRUE(driver.finished());
  EXPECT_TRUE(platform.closed());
  EXPECT_EQ(events.seen.back(), "closing");
  EXPECT_EQ(platform.monotonicMs(), 100);
}

TEST_F(AutomationTest, ScreenshotWritesThePresentedFrame) {
  platform.resize(560, 900, 2);
  // The frame is in device pixels: 560 by 900 at scale 2.
  host::Image frame(1120, 1800);
  platform.present(frame);
  std::string path = sproutle::test_paths::outDir() + "/automation-screenshot.png";
  // A picture left from an earlier run would satisfy the exists check even if nothing were
  // written.
  std::filesystem::remove(path);
  EXPECT_EQ(driver.answer(R"({"cmd":"screenshot","path":")" + path + "\"}"), R"({"ok":true})");
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(AutomationTest, FirstFrameTellsWhenTheFirstFrameWasShownNotTheLatest) {
  platform.advance(250);
  const double shownAt = platform.wallClockMs();
  platform.present(host::Image(56, 90));
  platform.advance(500);
  platform.present(host::Image(56, 90));
  // The expected line is dumped by the same JSON library, so the time is formatted alike on both
  // sides. The second frame comes 500 ms later and must not replace shownAt.
  const std::string expected = Json{{"ok", true}, {"wallMs", shownAt}}.dump();
  EXPECT_EQ(driver.answer(R"({"cmd":"firstFrame"})"), expected);
}

}  // namespace
}  // namespace sproutle::app
