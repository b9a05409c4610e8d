/*
 * Converts between wall milliseconds and calendar fields by way of std::time_t and std::tm, so the
 * results are in whole seconds.
 */
#include "host/local_time.h"

#include <cmath>
#include <ctime>

namespace sproutle::host {
namespace {

LocalTime fromTm(const std::tm& tm) {
  // std::tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

// Rounds down before 1970 too: -500 ms gives second -1, where the cast alone would give 0.
std::time_t secondsOf(double wallMs) { return static_cast<std::time_t>(std::floor(wallMs / 1000.0)); }

}  // namespace

LocalTime localTimeOf(double wallMs) {
  std::time_t seconds = secondsOf(wallMs);
  std::tm tm{};
#ifdef _WIN32
  localtime_s(&tm, &seconds);
#else
  localtime_r(&seconds, &tm);
#endif
  return fromTm(tm);
}

LocalTime utcTimeOf(double wallMs) {
  std::time_t seconds = secondsOf(wallMs);
  std::tm tm{};
#ifdef _WIN32
  gmtime_s(&tm, &seconds);
#else
  gmtime_r(&seconds, &tm);
#endif
  return fromTm(tm);
}

double wallMsOfLocal(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;  // let the time zone decide whether summer time applies
  // mktime carries overflowing fields: month 13 of 2024 is tm_mon 12, January 2025.
  return static_cast<double>(std::mktime(&tm)) * 1000.0;
}

}  // namespace sproutle::host
