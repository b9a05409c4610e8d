/*
 * Drives a platform whose clock moves only when a test calls advance, and checks the order and
 * virtual times at which timers, frame listeners, input events and mailbox tasks run. The fixture
 * gives each test a fresh in-memory store, a platform built on it and a journal. Callbacks made by
 * note() append to that journal while advance runs, and the test compares the result afterwards.
 * The mailbox test stands outside the fixture because it has to destroy its platform midway.
 */
#include "host/headless_platform.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "host/memory_store.h"

namespace sproutle::host {
namespace {

// Writes down what happened, with the virtual time at which it happened.
struct Journal {
  std::vector<std::pair<std::string, double>> entries;
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : entries) out.push_back(entry.first);
    return out;
  }
};

class HeadlessTest : public ::testing::Test {
 protected:
  // Declared before the platform, which is built on it: members are constructed in this order and
  // destroyed in reverse, so the store outlives its user.
  MemoryStore store;
  HeadlessPlatform platform{store};
  Journal journal;

  // The returned callback reads the clock when it runs, not when it is made. It captures this, so
  // it must not run after the fixture is gone.
  std::function<void()> note(const std::string& name) {
    return [this, name] { journal.entries.emplace_back(name, platform.monotonicMs()); };
  }
};

TEST_F(HeadlessTest, TimersAndFramesRunInTimeOrder) {
  platform.addFrameListener([&](double t) { journal.entries.emplace_back("frame", t); });
  platform.setTimeout(40, note("t40"));
  platform.setTimeout(10, note("t10"));
  platform.setInterval(20, note("every20"));
  platform.setTimeout(20, note("t20"));  // due with the interval's first run, set after it

  // The result counts frames, not timer runs: they fall due at 16.67, 33.33 and 50, and one due
  // exactly at the end of the window is included. At 40 the single timer precedes the interval's
  // second run.
  EXPECT_EQ(platform.advance(50), 3);
  std::vector<std::pair<std::string, double>> expected = {
      {"t10", 10},          {"frame", 1000.0 / 60}, {"every20", 20}, {"t20", 20},
      {"frame", 2000.0 / 60}, {"t40", 40},          {"every20", 40}, {"frame", 50},
  };
  // The pairs compare their doubles exactly, so the frame times have to match 1000.0 / 60 and
  // 2000.0 / 60 to the last bit.
  EXPECT_EQ(journal.entries, expected);
  EXPECT_EQ(platform.monotonicMs(), 50);
}

TEST_F(HeadlessTest, ClocksMoveOnlyOnAdvanceAndTogether) {
  HeadlessPlatform later(store, {.wallStartMs = 1'000'000});
  EXPECT_EQ(later.monotonicMs(), 0);
  EXPECT_EQ(later.wallClockMs(), 1'000'000);
  later.advance(2500.5);
  EXPECT_EQ(later.monotonicMs(), 2500.5);
  EXPECT_EQ(later.wallClockMs(), 1'002'500.5);
  // A negative step must not turn the clock back.
  later.advance(-5);
  EXPECT_EQ(later.monotonicMs(), 2500.5);
}

TEST_F(HeadlessTest, OneSecondRunsSixtyFramesAtExactTimes) {
  std::vector<double> stamps;
  platform.addFrameListener([&](double t) { stamps.push_back(t); });
  EXPECT_EQ(platform.advance(1000), 60);
  ASSERT_EQ(stamps.size(), 60u);
  EXPECT_DOUBLE_EQ(stamps.front(), 1000.0 / 60);
  EXPECT_DOUBLE_EQ(stamps.back(), 1000.0);
  // Many small steps land on the same frame times as one big one.
  for (int i = 0; i < 100; ++i) platform.advance(10);
  // No single 10 ms step spans a frame period of 16.67 ms, so the count reaches 120 only if the
  // part of a period left by one call carries over to the next.
  EXPECT_EQ(stamps.size(), 120u);
  EXPECT_DOUBLE_EQ(stamps.back(), 2000.0);
}

TEST_F(HeadlessTest, TimersSetDuringAdvanceFireWhenDueInsideTheWindow) {
  platform.setTimeout(10, [&] {
    note("outer")();
    platform.setTimeout(15, note("inner"));   // due at 25: inside
    platform.setTimeout(100, note("late"));  // due at 110: outside
  });
  platform.advance(30);
  EXPECT_EQ(journal.names(), (std::vector<std::string>{"outer", "inner"}));
  // 10 + 15: inside a callback the clock stands at the timer's due time, not at the window's end
  // of 30, so new delays count from there.
  EXPECT_EQ(journal.entries[1].second, 25);
  // Moves the clock from 30 to exactly 110, which is enough for a timer due at 110.
  platform.advance(80);
  EXPECT_EQ(journal.names().back(), "late");
}

TEST_F(HeadlessTest, ClearedTimersAndARepeatingTimerThatClearsItself) {
  TimerId gone = platform.setTimeout(5, note("gone"));
  platform.clearTimer(gone);
  int runs = 0;
  // Captured by reference, because the id is known only once setInterval has returned; the first
  // run comes later, inside advance.
  TimerId repeating = 0;
  repeating = platform.setInterval(60, [&] {
    if (++runs == 3) platform.clearTimer(repeating);
  });
  // Runs fall at 60, 120 and 180. The third clears the timer from within its own callback, and the
  // remaining 820 ms must bring no other.
  platform.advance(1000);
  EXPECT_TRUE(journal.entries.empty());
  EXPECT_EQ(runs, 3);
}

TEST_F(HeadlessTest, HidingStopsFramesButNotTimers) {
  int frames = 0;
  int ticks = 0;
  platform.addFrameListener([&](double) { ++frames; });
  platform.setInterval(100, [&] { ++ticks; });

  platform.hide();
  EXPECT_FALSE(platform.shown());
  EXPECT_EQ(platform.advance(1000), 0);
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(ticks, 10);

  platform.show();
  // Frames missed while hidden are not made up: this second brings 60, not 120.
  EXPECT_EQ(platform.advance(1000), 60);
  EXPECT_EQ(frames, 60);
  EXPECT_EQ(ticks, 20);
}

TEST_F(HeadlessTest, FrameListenersCanRemoveThemselves) {
  int first = 0, second = 0;
  TimerId once = 0;
  once = platform.addFrameListener([&](double) {
    ++first;
    // Removing a listener in the middle of a frame must not disturb the other one. 100 ms hold 6
    // frames, the last due at exactly 100.
    platform.removeFrameListener(once);
  });
  platform.addFrameListener([&](double) { ++second; });
  platform.advance(100);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 6);
}

// Turns events into short strings, so that a whole sequence compares as one vector. The int casts
// drop any fraction of coordinates and sizes.
struct RecordingEvents : PlatformEvents {
  std::vector<std::string> seen;
  void onPointerDown(double x, double y) override { seen.push_back("down " + std::to_string(int(x)) + "," + std::to_string(int(y))); }
  void onPointerUp(double, double) override { seen.push_back("up"); }
  void onKeyDown(const std::string& key) override { seen.push_back("key " + key); }
  void onTextInput(const std::string& text) override { seen.push_back("text " + text); }
  void onResize(const WindowSize& s) override {
    seen.push_back("resize " + std::to_string(int(s.width)) + "x" + std::to_string(int(s.height)) + "@" + std::to_string(int(s.scale)));
  }
  void onHidden() override { seen.push_back("hidden"); }
  void onVisible() override { seen.push_back("visible"); }
  void onFocus() override { seen.push_back("focus"); }
  void onClosing() override { seen.push_back("closing"); }
};

TEST_F(HeadlessTest, InputAndLifetimeEventsReachTheGameOnce) {
  RecordingEvents events;
  platform.setEvents(&events);
  platform.pointerDown(12, 34);
  platform.pointerUp(12, 34);
  platform.keyDown("Escape");
  platform.textInput("ignored");  // no field takes text
  platform.startTextInput();
  platform.textInput("ab");
  platform.hide();
  // Already hidden, so no second "hidden" is reported; the repeated close() below is silent in the
  // same way.
  platform.hide();
  platform.show();
  platform.focus();
  platform.resize(360, 520, 2);
  platform.close();
  platform.close();
  // Input after closing is dropped, which leaves "closing" as the last entry.
  platform.keyDown("Enter");
  EXPECT_EQ(events.seen, (std::vector<std::string>{"down 12,34", "up", "key Escape", "text ab", "hidden", "visible",
                                                   "focus", "resize 360x520@2", "closing"}));
  EXPECT_EQ(platform.windowSize(), (WindowSize{360, 520, 2}));
  EXPECT_TRUE(platform.closed());
  int frames = 0;
  platform.addFrameListener([&](double) { ++frames; });
  EXPECT_EQ(platform.advance(100), 0);
  EXPECT_EQ(frames, 0);
}

TEST_F(HeadlessTest, RandomIsRepeatablePerSeedAndInRange) {
  HeadlessPlatform a(store, {.seed = 7}), b(store, {.seed = 7}), c(store, {.seed = 8});
  std::set<double> seen;
  for (int i = 0; i < 1000; ++i) {
    // One draw from each per round keeps the two equal sequences in step.
    double x = a.random();
    EXPECT_EQ(x, b.random());
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, 1.0);
    seen.insert(x);
  }
  EXPECT_EQ(seen.size(), 1000u);
  EXPECT_NE(a.random(), c.random());
}

TEST_F(HeadlessTest, ScreenshotWritesTheLastPresentedFrame) {
  std::string path = sproutle::test_paths::outDir() + "/headless-screenshot.png";
  // The result is an error text, empty on success. Before the first present() there is no frame to
  // write, so this has to fail.
  EXPECT_FALSE(platform.writeScreenshot(path).empty());
  Image frame(1120, 1800);
  Canvas canvas(frame);
  canvas.setFillStyle("#131824");
  canvas.fillRect(0, 0, 1120, 1800);
  platform.present(frame);
  EXPECT_EQ(platform.writeScreenshot(path), "");
  EXPECT_NE(platform.writeScreenshot("/nonexistent-folder/x.png"), "");
}

TEST_F(HeadlessTest, ServicesAreRecordedForTests) {
  EXPECT_EQ(platform.audio(), nullptr);
  EXPECT_EQ(&platform.store(), &store);
  EXPECT_TRUE(platform.writeClipboard("SPRT-KEY"));
  EXPECT_EQ(platform.clipboard(), "SPRT-KEY");
  EXPECT_TRUE(platform.openLink("https://tavimo.com"));
  EXPECT_FALSE(platform.openLink("file:///etc/passwd"));
  EXPECT_EQ(platform.openedLinks(), std::vector<std::string>{"https://tavimo.com"});
  EXPECT_EQ(platform.groupLocale(1234567), "1,234,567");
  // Affects groupLocale but not groupEnUSNumber. The sizes are byte values: "\3" means groups of
  // three, not the character 3.
  platform.setDigitGrouping({".", "\3"});
  EXPECT_EQ(platform.groupLocale(1234567), "1.234.567");
  EXPECT_EQ(platform.groupEnUSNumber(1234567), "1,234,567");
}

}  // namespace
}  // namespace sproutle::host

namespace sproutle::host {
namespace {

TEST(HeadlessMailbox, WorkPostedFromAnotherThreadRunsOnTheNextAdvance) {
  MemoryStore store;
  std::vector<std::string> ran;
  std::shared_ptr<TaskMailbox> mailbox;
  {
    // The platform ends with this block while the shared pointer keeps the mailbox alive, so the
    // post() after it meets a platform that is gone and must return false.
    HeadlessPlatform platform(store);
    mailbox = platform.mailbox();
    std::thread worker([&] { mailbox->post([&] { ran.push_back("reply at " + std::to_string(int(platform.monotonicMs()))); }); });
    worker.join();
    // The worker has finished by now, so an empty list shows that post() only queued the task.
    EXPECT_TRUE(ran.empty());
    platform.advance(10);
    // Posted tasks run before the clock moves: the reply reads 0, not 10.
    EXPECT_EQ(ran, std::vector<std::string>{"reply at 0"});
  }
  EXPECT_FALSE(mailbox->post([&] { ran.push_back("too late"); }));
}

}  // namespace
}  // namespace sproutle::host
