/*
 * Checks which season is in force and which event comes next on given days, along with day keys,
 * day counts and a clock that can be pinned to a day. Tests that need local time set a zone first
 * and then build the moment in it, because one instant can fall on different dates in two zones.
 * The dated table runs once per zone with the built-in seasons file, so its keys and counts must
 * hold in each zone of the list.
 */
#include "services/calendar.h"

#include <gtest/gtest.h>

#include "host/local_time.h"
#include "services/day_key.h"
#include "services/scoped_time_zone.h"

namespace sproutle::services {
namespace {

using testing::ScopedTimeZone;

// Reads the time zone in force at the call, so the ScopedTimeZone has to exist before this is
// used.
double localNoon(int year, int month, int day) { return host::wallMsOfLocal(year, month, day, 12); }

struct DatedCase {
  int year, month, day;
  const char* key;  // "" when no season is current
  const char* start;
  const char* end;
  int days;
  int daysLeft;
  const char* nextEventId;  // "" when there is none
  int inDays;
};

// daysLeft counts today, inDays does not: on 2026-12-29 winter has 3 + 31 + 28 = 62 days left and
// the event of the 30th is 1 day away. A dated event hides the longer season around it, so winter
// is back on 2027-01-07. On 2027-06-15 Halloween is 127 days off and not reported, while at 111
// days on 2027-07-01 it is, so the look-ahead ends somewhere between.
const DatedCase kDatedCases[] = {
    {2026, 12, 29, "winter-2026", "2026-12-01", "2027-02-28", 90, 62, "newyear", 1},
    {2026, 12, 30, "newyear-2026", "2026-12-30", "2027-01-06", 8, 8, "ramadan", 40},
    {2027, 1, 3, "newyear-2026", "2026-12-30", "2027-01-06", 8, 4, "ramadan", 36},
    {2027, 1, 6, "newyear-2026", "2026-12-30", "2027-01-06", 8, 1, "ramadan", 33},
    {2027, 1, 7, "winter-2026", "2026-12-01", "2027-02-28", 90, 53, "ramadan", 32},
    {2027, 2, 28, "ramadan-2027", "2027-02-08", "2027-03-08", 29, 9, "eid", 9},
    {2027, 3, 8, "ramadan-2027", "2027-02-08", "2027-03-08", 29, 1, "eid", 1},
    {2028, 2, 29, "eid-2028", "2028-02-26", "2028-03-02", 6, 3, "eidadha", 65},
    {2032, 2, 29, "", "", "", 0, 0, "", 0},
    {2027, 10, 25, "halloween-2027", "2027-10-20", "2027-11-02", 14, 9, "newyear", 66},
    {2027, 11, 2, "halloween-2027", "2027-10-20", "2027-11-02", 14, 1, "newyear", 58},
    {2027, 7, 1, "summer-2027", "2027-06-01", "2027-08-31", 92, 62, "halloween", 111},
    {2027, 6, 15, "summer-2027", "2027-06-01", "2027-08-31", 92, 78, "", 0},
    // After May 2028 the dated events never come back.
    {2029, 2, 20, "winter-2028", "2028-12-01", "2029-02-28", 90, 9, "", 0},
};

class DatedCalendar : public ::testing::TestWithParam<const char*> {};

TEST_P(DatedCalendar, SeasonInForceAndNextEventWithTheBuiltInFile) {
  ScopedTimeZone zone(GetParam());
  for (const auto& c : kDatedCases) {
    const double moment = localNoon(c.year, c.month, c.day);
    SCOPED_TRACE(dayKeyOf(moment));
    const auto season = currentSeason(builtInSeasonsFile(), moment);
    if (*c.key == '\0') {
      EXPECT_FALSE(season.has_value());
    } else {
      ASSERT_TRUE(season.has_value());
      EXPECT_EQ(season->key, c.key);
      EXPECT_EQ(season->start, c.start);
      EXPECT_EQ(season->end, c.end);
      EXPECT_EQ(season->days, c.days);
      EXPECT_EQ(season->daysLeft, c.daysLeft);
    }
    const auto next = nextEvent(builtInSeasonsFile(), moment);
    if (*c.nextEventId == '\0') {
      // The message is evaluated only when the check fails, which is when next does hold a value.
      EXPECT_FALSE(next.has_value()) << next->entry.id;
    } else {
      ASSERT_TRUE(next.has_value());
      EXPECT_EQ(next->entry.id, c.nextEventId);
      EXPECT_EQ(next->inDays, c.inDays);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TimeZones, DatedCalendar, ::testing::ValuesIn(testing::kTimeZones));

TEST(CalendarSeason, CarriesTheEntryItIsMadeOf) {
  ScopedTimeZone zone("UTC0");
  const auto season = currentSeason(builtInSeasonsFile(), localNoon(2027, 10, 25));
  ASSERT_TRUE(season.has_value());
  EXPECT_EQ(season->name, "Halloween");
  EXPECT_EQ(season->tagline, "Spooky season is here");
  EXPECT_EQ(season->motif, "pumpkin");
  EXPECT_EQ(season->particles, "bats");
  EXPECT_EQ(season->palette.base, "#ff7a1a");
}

TEST(DayKeys, LocalAndUtcDatesDifferAcrossTheDateLine) {
  // POSIX zone strings count westwards, so -14 means 14 hours ahead of UTC: 11:00 plus 14 hours is
  // 01:00 on the next day.
  ScopedTimeZone zone("<+14>-14");
  const double elevenUtc = 1798801200000.0;  // 2027-01-01 11:00 UTC, 2027-01-02 01:00 local
  EXPECT_EQ(utcDayKeyOf(elevenUtc), "2027-01-01");
  EXPECT_EQ(dayKeyOf(elevenUtc), "2027-01-02");
}

TEST(DayKeys, DayCountIsInclusiveAndIgnoresSummerTimeChanges) {
  for (const char* tz : testing::kTimeZones) {
    ScopedTimeZone zone(tz);
    SCOPED_TRACE(tz);
    EXPECT_EQ(dayCount("2027-03-09", "2027-03-09"), 1);
    // With the change on 28 March the midnights of the 27th and the 29th lie 47 hours apart;
    // cutting that down to whole days would give 1 + 1 = 2 instead of 3.
    EXPECT_EQ(dayCount("2027-03-27", "2027-03-29"), 3);  // over the March change in Europe
    EXPECT_EQ(dayCount("2027-10-16", "2027-10-18"), 3);  // over a change at midnight
    EXPECT_EQ(dayCount("2027-01-01", "2027-12-31"), 365);
  }
}

TEST(DayKeys, ParsesOnlyRealDates) {
  EXPECT_TRUE(parseDayKey("2028-02-29").has_value());
  for (const char* bad : {"2027-02-29", "2027-13-01", "2027-1-01", "27-01-01", "2027/01/01", "", "2027-01-0x"}) {
    EXPECT_FALSE(parseDayKey(bad).has_value()) << bad;
  }
}

TEST(ServicesClock, PinnedToNoonOfADayAndStill) {
  ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  double system = 1.0e12;
  ServicesClock clock([&] { return system; });
  EXPECT_EQ(clock.nowMs(), 1.0e12);
  // A refused date must leave the clock following its source.
  EXPECT_FALSE(clock.pinTo("2027-02-30"));
  EXPECT_FALSE(clock.pinned());
  ASSERT_TRUE(clock.pinTo("2027-10-25"));
  // The source moves on by about 58 days, which the pinned clock has to ignore.
  system += 5.0e9;
  EXPECT_EQ(clock.nowMs(), localNoon(2027, 10, 25));
  const auto local = host::localTimeOf(clock.nowMs());
  EXPECT_EQ(local.hour, 12);
  EXPECT_EQ(dayKeyOf(clock.nowMs()), "2027-10-25");
}

}  // namespace
}  // namespace sproutle::services
