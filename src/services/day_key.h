#pragma once
// Day keys: a date as YYYY-MM-DD text. They compare as text, which is calendar order.
#include <optional>
#include <string>

namespace sproutle::services {

constexpr double kMsPerDay = 86'400'000.0;

struct CalendarDate {
  int year = 1970;
  int month = 1;
  int day = 1;
};

std::string dayKeyOfDate(int year, int month, int day);
// The local date of a wall time (milliseconds since 1970 UTC).
std::string dayKeyOf(double wallMs);
// The UTC date of a wall time; the daily hello counts days this way.
std::string utcDayKeyOf(double wallMs);

// Reads "YYYY-MM-DD" with a real calendar date; anything else is none.
std::optional<CalendarDate> parseDayKey(const std::string& key);

// Days from day key `from` to day key `to`, both counted: from local midnight to local midnight,
// rounded so that a daylight-saving hour does not matter. A day to itself is 1.
int dayCount(const std::string& from, const std::string& to);

// Wall time of 12:00:00 local time on that day, or none for a malformed key.
std::optional<double> localNoonOf(const std::string& dayKey);

}  // namespace sproutle::services
