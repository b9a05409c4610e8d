/*
 * Converts between wall times, calendar dates and day keys, and measures spans between keys.
 * Reading is strict in parseDayKey, which localNoonOf passes on as none, while dayCount falls back
 * to whatever digits a bad key holds.
 */
#include "services/day_key.h"

#include <cmath>
#include <cstdio>

#include "host/local_time.h"

namespace sproutle::services {

// Zero padding keeps every field at a fixed width, which the text order of keys relies on:
// 2024-03-05 sorts before 2024-10-01.
std::string dayKeyOfDate(int year, int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

std::string dayKeyOf(double wallMs) {
  const auto local = host::localTimeOf(wallMs);
  return dayKeyOfDate(local.year, local.month, local.day);
}

std::string utcDayKeyOf(double wallMs) {
  const auto utc = host::utcTimeOf(wallMs);
  return dayKeyOfDate(utc.year, utc.month, utc.day);
}

namespace {

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, as it indexes the table unchecked.
int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// The caller makes sure the text reaches `at + count`. On failure `out` keeps the digits read so
// far: "2x" leaves 2, "x2" leaves 0.
bool readDigits(const std::string& text, size_t at, size_t count, int& out) {
  out = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

std::optional<CalendarDate> parseDayKey(const std::string& key) {
  if (key.size() != 10 || key[4] != '-' || key[7] != '-') return std::nullopt;
  CalendarDate date;
  if (!readDigits(key, 0, 4, date.year) || !readDigits(key, 5, 2, date.month) ||
      !readDigits(key, 8, 2, date.day)) {
    return std::nullopt;
  }
  // The month is checked first because daysInMonth indexes with it.
  if (date.month < 1 || date.month > 12) return std::nullopt;
  if (date.day < 1 || date.day > daysInMonth(date.year, date.month)) return std::nullopt;
  return date;
}

namespace {
// Local midnight of a day key. Keys are produced by the calendar rules themselves, so a malformed
// one only comes from a damaged seasons file; it is read as far as its digits go.
double localMidnightOf(const std::string& key) {
  // A key shorter than ten characters keeps this date.
  int year = 1970, month = 1, day = 1;
  if (auto date = parseDayKey(key)) {
    year = date->year, month = date->month, day = date->day;
  } else if (key.size() >= 10) {
    readDigits(key, 0, 4, year);
    readDigits(key, 5, 2, month);
    readDigits(key, 8, 2, day);
  }
  return host::wallMsOfLocal(year, month, day);
}
}  // namespace

int dayCount(const std::string& from, const std::string& to) {
  const double span = localMidnightOf(to) - localMidnightOf(from);
  // A 23-hour day gives 0.958, which rounds to 1, plus 1 makes 2. If `to` is the day before
  // `from`, the result is 0.
  return static_cast<int>(std::floor(span / kMsPerDay + 0.5)) + 1;
}

std::optional<double> localNoonOf(const std::string& dayKey) {
  auto date = parseDayKey(dayKey);
  if (!date) return std::nullopt;
  return host::wallMsOfLocal(date->year, date->month, date->day, 12);
}

}  // namespace sproutle::services
