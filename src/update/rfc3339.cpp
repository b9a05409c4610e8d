/*
 * Checks a date-time in one pass from left to right, with `at` as the shared position that the
 * helpers move past what they accept. Any mismatch ends the check, and the text must be used up
 * exactly at the end.
 */
#include "update/rfc3339.h"

namespace sproutle::update {
namespace {

// Reads exactly `digits` decimal digits at `at`, moving past them.
bool readNumber(std::string_view text, size_t& at, int digits, int& value) {
  // Tested before the loop, so the indexing stays in range. On failure `at` has not moved, but
  // `value` may hold a partial number.
  if (at + digits > text.size()) return false;
  value = 0;
  for (int i = 0; i < digits; ++i) {
    char c = text[at + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  at += digits;
  return true;
}

bool expect(std::string_view text, size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2024 and 2000 are leap years, 1900 is not.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool isRfc3339DateTime(std::string_view text) {
  size_t at = 0;
  int year, month, day, hour, minute, second;
  if (!readNumber(text, at, 4, year) || !expect(text, at, '-') || !readNumber(text, at, 2, month) ||
      !expect(text, at, '-') || !readNumber(text, at, 2, day))
    return false;
  // The month is checked before daysInMonth runs, because it indexes a twelve-entry table with
  // month - 1.
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return false;
  if (at >= text.size() || (text[at] != 'T' && text[at] != 't')) return false;
  ++at;
  if (!readNumber(text, at, 2, hour) || !expect(text, at, ':') || !readNumber(text, at, 2, minute) ||
      !expect(text, at, ':') || !readNumber(text, at, 2, second))
    return false;
  if (hour > 23 || minute > 59 || second > 60) return false;
  if (at < text.size() && text[at] == '.') {
    size_t start = ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    // A point needs at least one digit after it: "10:00:00.Z" is refused.
    if (at == start) return false;
  }
  if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) return at + 1 == text.size();
  if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return false;
  ++at;
  int offsetHours, offsetMinutes;
  if (!readNumber(text, at, 2, offsetHours) || !expect(text, at, ':') || !readNumber(text, at, 2, offsetMinutes))
    return false;
  return offsetHours <= 23 && offsetMinutes <= 59 && at == text.size();
}

}  // namespace sproutle::update
