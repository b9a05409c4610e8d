#include "app/resolution.h"

#include <gtest/gtest.h>

namespace sproutle::app {
namespace {

struct ScaleCase {
  double display;
  double step0, step1, step2;
};

TEST(Resolution, DeviceScaleByDisplayAndQuality) {
  const ScaleCase cases[] = {
      {1, 1, 1, 1},       {1.25, 1.25, 1, 1}, {1.5, 1.5, 1.125, 1},
      {2, 2, 1.5, 1},     {3, 2, 1.5, 1},     {0, 1, 1, 1},  // no scale from the display reads as 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display);
    EXPECT_DOUBLE_EQ(deviceScaleFor(c.display, 0), c.step0);
    EXPECT_DOUBLE_EQ(deviceScaleFor(c.display, 1), c.step1);
    EXPECT_DOUBLE_EQ(deviceScaleFor(c.display, 2), c.step2);
  }
}

TEST(QualityMeter, SlowFramesDropTheQualityTwiceAtMost) {
  QualityMeter meter;
  int drops = 0;
  // 20 frames per second for 10 s: a drop at the end of each 2 s window while steps remain.
  for (int i = 0; i < 200; ++i) drops += meter.measure(0.05);
  EXPECT_EQ(drops, 2);
  EXPECT_EQ(meter.step(), 2);
}

TEST(QualityMeter, FastFramesAndStallsKeepTheQuality) {
  QualityMeter meter;
  for (int i = 0; i < 600; ++i) meter.measure(1.0 / 60);
  EXPECT_EQ(meter.step(), 0);
  // Stalls longer than a quarter second are not measured at all.
  for (int i = 0; i < 20; ++i) meter.measure(3);
  EXPECT_EQ(meter.step(), 0);
}

TEST(QualityMeter, RateIsJudgedOverTheWholeWindow) {
  QualityMeter meter;
  // 1.9 s of fast frames and then one 0.2 s frame: 115 frames in 2.1 s is still above 40.
  for (int i = 0; i < 114; ++i) meter.measure(1.9 / 114);
  EXPECT_FALSE(meter.measure(0.2));
  EXPECT_EQ(meter.step(), 0);
}

}  // namespace
}  // namespace sproutle::app
