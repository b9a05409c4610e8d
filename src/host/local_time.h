#pragma once
// The local calendar, from the system's time zone (TZ). Wall times are milliseconds since 1970 UTC.
#include <cstdint>

namespace sproutle::host {

struct LocalTime {
  int year = 1970;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;
  int weekday = 4;  // 0 = Sunday
};

LocalTime localTimeOf(double wallMs);
LocalTime utcTimeOf(double wallMs);
// Wall time of a local date and time (the usual normalisation of out-of-range fields applies).
double wallMsOfLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

}  // namespace sproutle::host
