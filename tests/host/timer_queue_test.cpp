#include "host/timer_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace sproutle::host {
namespace {

TEST(TimerQueue, ARepeatingTimerThatFellBehindFiresOnceAndKeepsItsInterval) {
  TimerQueue queue;
  std::vector<double> fired;
  double now = 0;
  queue.add(1, 60, 60, [&] { fired.push_back(now); });

  now = 61;  // a little late: the next run stays on the 60 ms grid
  while (queue.fireNext(now)) {
  }
  EXPECT_EQ(queue.nextDue(), 120);
  now = 185;  // a whole interval late: one run, then one interval from now
  while (queue.fireNext(now)) {
  }
  EXPECT_EQ(fired, (std::vector<double>{61, 185}));
  EXPECT_EQ(queue.nextDue(), 245);

  fired.clear();
  now = 10'000;  // the machine slept: one run, not a burst of 164
  while (queue.fireNext(now)) {
  }
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_EQ(queue.nextDue(), 10'060);
}

TEST(TimerQueue, SettingAnIdAgainReplacesTheTimer) {
  TimerQueue queue;
  int first = 0, second = 0;
  queue.add(7, 10, 0, [&] { ++first; });
  queue.add(7, 20, 0, [&] { ++second; });
  while (queue.fireNext(100)) {
  }
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(queue.empty());
}

}  // namespace
}  // namespace sproutle::host
