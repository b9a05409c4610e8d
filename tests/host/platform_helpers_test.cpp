/*
 * Checks digit grouping and the conversion between wall-clock milliseconds and calendar fields.
 * Grouping is tested in its fixed en-US form, with explicit locale shapes and with the shape taken
 * from the environment. The tests that set LC_ALL or TZ change the whole process, so they restore
 * or clear the variable before they end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>

#include "host/digit_grouping.h"
#include "host/local_time.h"
#include "host/platform.h"

namespace sproutle::host {
namespace {

TEST(GroupEnUS, Table) {
  const std::pair<long long, const char*> cases[] = {
      {0, "0"},          {7, "7"},
      {999, "999"},      {1000, "1,000"},
      {9999, "9,999"},   {100000, "100,000"},
      {1234567, "1,234,567"}, {-1234, "-1,234"},
      {-999, "-999"},    {LLONG_MIN, "-9,223,372,036,854,775,808"},
  };
  // LLONG_MIN has no positive counterpart in long long, so plain negation would overflow. The sign
  // is no digit: -999 gets no comma.
  for (const auto& [value, text] : cases) EXPECT_EQ(groupEnUS(value), text) << value;
}

TEST(GroupDigits, LocaleShapes) {
  struct Case {
    DigitGrouping grouping;
    long long value;
    const char* text;
  };
  // Sizes apply from the right and the last one repeats: "\3\2" splits 123456789 into 789, then
  // 56, 34 and 12.
  const Case cases[] = {
      {{".", "\3"}, 1234567, "1.234.567"},           // de-DE
      {{"\u202f", "\3"}, 12345, "12\u202f345"},     // fr-FR narrow no-break space
      {{",", "\3\2"}, 123456789, "12,34,56,789"},   // en-IN
      {{",", "\3\0"}, 1234567, "1,234,567"},        // 0 repeats the previous size
      {{",", std::string("\3\x7f", 2)}, 1234567, "1234,567"},  // CHAR_MAX stops grouping
      {{"", "\3"}, 1234567, "1234567"},
      {{",", ""}, 1234567, "1234567"},
  };
  for (const Case& c : cases) EXPECT_EQ(groupDigits(c.value, c.grouping), c.text) << c.text;
}

TEST(UserDigitGrouping, LocalesWithoutGroupingFallBackToEnUS) {
  const char* saved = std::getenv("LC_ALL");
  // Copied, because the setenv calls below may invalidate the pointer from getenv.
  std::string previous = saved ? saved : "";
  for (const char* locale : {"C", "POSIX", "xx_NOWHERE.UTF-8"}) {
    setenv("LC_ALL", locale, 1);
    EXPECT_EQ(groupDigits(1234567, userDigitGrouping()), "1,234,567") << locale;
  }
  if (saved) {
    setenv("LC_ALL", previous.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

TEST(LocalTime, ConvertsBothWaysInTheZone) {
  setenv("TZ", "Europe/Berlin", 1);
  // Makes the C library take up the new TZ value.
  tzset();
  // 2026-07-01 12:30:15 in Berlin is summer time, 10:30:15 UTC.
  double wall = wallMsOfLocal(2026, 7, 1, 12, 30, 15);
  EXPECT_EQ(wall, 1782901815000.0);
  // The extra 999 ms are cut off, not rounded up, so the second stays 15.
  LocalTime local = localTimeOf(wall + 999);
  EXPECT_EQ(local.year, 2026);
  EXPECT_EQ(local.month, 7);
  EXPECT_EQ(local.day, 1);
  EXPECT_EQ(local.hour, 12);
  EXPECT_EQ(local.minute, 30);
  EXPECT_EQ(local.second, 15);
  EXPECT_EQ(local.weekday, 3);  // a Wednesday
  EXPECT_EQ(utcTimeOf(wall).hour, 10);
  // Winter: one hour ahead of UTC; out-of-range days roll into the next month.
  EXPECT_EQ(wallMsOfLocal(2026, 1, 32, 1), wallMsOfLocal(2026, 2, 1, 0) + 3600000.0);
  EXPECT_EQ(utcTimeOf(wallMsOfLocal(2026, 2, 1, 0)).hour, 23);
  // Just before 1970 rounds down to the previous second, not towards zero.
  EXPECT_EQ(utcTimeOf(-1).second, 59);
  unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace sproutle::host
