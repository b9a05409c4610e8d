/*
 * Checks the short texts made from numbers, durations and dates, mostly as tables of a value and
 * its exact text. The rows sit close to the limits where the format switches or rounding tips
 * over. Digit grouping is passed to shortNumber as a function, so one test can swap in its own and
 * count the calls.
 */
#include "ui/format.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host/platform.h"

namespace sproutle::ui {
namespace {

TEST(ShortNumber, EnglishTable) {
  struct Case {
    double value;
    const char* text;
  };
  // The format is chosen from the value before rounding: 99950 still gets one decimal and reads
  // 100.0k, and 999999 stays in thousands as 1000k. Decimals end at 100000 for k and at 10000000
  // for M.
  const Case cases[] = {
      {0, "0"},           {9999, "9,999"},       {10000, "10.0k"},    {12250, "12.3k"},   {12345, "12.3k"},
      {99949, "99.9k"},   {99950, "100.0k"},     {100000, "100k"},    {999999, "1000k"},  {1000000, "1.0M"},
      {1050000, "1.1M"},  {1234567, "1.2M"},     {9999999, "10.0M"},  {10000000, "10M"},  {123456789, "123M"},
      {12350, "12.3k"},   {1250000, "1.3M"},     {10500000, "11M"},   {150000, "150k"},   {100500, "101k"},
  };
  for (const Case& k : cases) EXPECT_EQ(shortNumber(k.value, host::groupEnUS), k.text) << k.value;
}

TEST(ShortNumber, HalvesAreJudgedOnTheExactQuotient) {
  // 1.15 and 12.35 are stored just below the half, so they round down; 1.25 is exactly a half.
  EXPECT_EQ(shortNumber(1150000, host::groupEnUS), "1.1M");
  EXPECT_EQ(shortNumber(1250000, host::groupEnUS), "1.3M");
  EXPECT_EQ(shortNumber(12350, host::groupEnUS), "12.3k");
  EXPECT_EQ(shortNumber(99950, host::groupEnUS), "100.0k") << "99.95 is stored just above the half";
}

TEST(ShortNumber, GroupingComesFromTheLocaleOnlyBelowTenThousand) {
  int calls = 0;
  auto german = [&](long long v) {
    ++calls;
    return v == 9999 ? std::string("9.999") : std::to_string(v);
  };
  EXPECT_EQ(shortNumber(9999, german), "9.999");
  EXPECT_EQ(shortNumber(12345, german), "12.3k") << "the decimal point is always a point";
  EXPECT_EQ(shortNumber(2500000, german), "2.5M");
  EXPECT_EQ(calls, 1);
}

// The menu's statistics line groups counts that a damaged save may have made huge.
TEST(GroupableWhole, HugeAndOddValuesStayWithinWhatGroupingTakes) {
  // This is 2^53 - 1, the end of the range in which a double holds every whole number exactly.
  EXPECT_EQ(groupableWhole(1e308), 9007199254740991LL);
  EXPECT_EQ(groupableWhole(-1e308), -9007199254740991LL);
  EXPECT_EQ(groupableWhole(INFINITY), 9007199254740991LL);
  EXPECT_EQ(groupableWhole(NAN), 0);
  EXPECT_EQ(groupableWhole(41.5), 42);
}

TEST(ShortDuration, Table) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Part seconds round up first, so 59.2 becomes 60 and reads 1m. Seconds are dropped from ten
  // minutes on: 599 shows them, 659 reads 10m. Hours are not turned into days.
  const Case cases[] = {
      {0, "0s"},       {0.2, "1s"},     {59, "59s"},        {59.2, "1m"},       {61, "1m 1s"},
      {599, "9m 59s"}, {600, "10m"},    {659, "10m"},       {3599, "59m"},      {3600, "1h"},
      {3659, "1h"},    {3660, "1h 1m"}, {5400, "1h 30m"},   {28800, "8h"},      {86399, "23h 59m"},
      {120, "2m"},     {90000, "25h"},
  };
  for (const Case& k : cases) EXPECT_EQ(shortDuration(k.seconds), k.text) << k.seconds;
}

TEST(GiftDay, LocalDateWithoutLeadingZeros) {
  host::LocalTime date;
  date.year = 2026;
  date.month = 1;
  date.day = 5;
  EXPECT_EQ(giftDay(date), "2026-1-5");
  date.month = 12;
  date.day = 31;
  EXPECT_EQ(giftDay(date), "2026-12-31");
}

}  // namespace
}  // namespace sproutle::ui
