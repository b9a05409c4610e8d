/*
 * Finds the season in force and the next event by comparing day keys as text, which works because
 * zero-padded year-month-day strings sort in date order. windowOf turns an entry and a day into
 * the dated window around that day, and currentSeason and nextEvent run it over the entries in
 * file order. Both take the time as an argument, so a pinned ServicesClock can steer them.
 */
#include "services/calendar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "services/day_key.h"

namespace sproutle::services {

namespace {

std::string yearOf(const std::string& dayKey) { return dayKey.substr(0, 4); }
std::string monthDayOf(const std::string& dayKey) {
  // The last five characters of "2026-12-30" are "12-30", the form that yearly ranges use.
  return dayKey.size() >= 5 ? dayKey.substr(dayKey.size() - 5) : dayKey;
}

std::string yearText(int year) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", year);
  return text;
}

std::optional<DateWindow> datedWindowOf(const std::vector<DateWindow>& dates, const std::string& dayKey) {
  for (const auto& window : dates) {
    if (window.first <= dayKey && window.last >= dayKey) return window;
  }
  return std::nullopt;
}

std::optional<DateWindow> yearlyWindowOf(const std::string& from, const std::string& to,
                                         const std::string& dayKey) {
  const int year = std::atoi(yearOf(dayKey).c_str());
  const std::string monthDay = monthDayOf(dayKey);
  const auto on = [](int y, const std::string& md) { return yearText(y) + "-" + md; };
  if (from <= to) {
    if (monthDay >= from && monthDay <= to) return DateWindow{on(year, from), on(year, to)};
    return std::nullopt;
  }
  // The window runs over the new year.
  if (monthDay >= from) return DateWindow{on(year, from), on(year + 1, to)};
  // The early part of the year belongs to a window opened the year before: for 12-30 to 01-06, the
  // day 2027-01-03 gives 2026-12-30 to 2027-01-06.
  if (monthDay <= to) return DateWindow{on(year - 1, from), on(year, to)};
  return std::nullopt;
}

bool isEvent(const SeasonEntry& entry) { return entry.kind == "event"; }
bool isBase(const SeasonEntry& entry) { return entry.kind == "base"; }

}  // namespace

std::optional<DateWindow> windowOf(const SeasonEntry& entry, const std::string& dayKey) {
  // Listed dates shut out the yearly range, even when none of them contains the day.
  if (entry.dates) return datedWindowOf(*entry.dates, dayKey);
  if (!entry.from || !entry.to) return std::nullopt;
  return yearlyWindowOf(*entry.from, *entry.to, dayKey);
}

std::optional<CurrentSeason> currentSeason(const SeasonsFile& file, double wallMs) {
  const std::string today = dayKeyOf(wallMs);
  for (const auto& kindInForce : {isEvent, isBase}) {
    for (const auto& entry : file.seasons) {
      if (!kindInForce(entry)) continue;
      auto window = windowOf(entry, today);
      if (!window) continue;
      CurrentSeason season;
      static_cast<SeasonEntry&>(season) = entry;
      season.start = window->first;
      season.end = window->last;
      // Taking the year from the start keeps the key steady over the new year: on 2027-01-03 the
      // New Year event is still newyear-2026.
      season.key = entry.id + "-" + yearOf(window->first);
      season.days = dayCount(window->first, window->last);
      season.daysLeft = std::max(1, dayCount(today, window->last));
      return season;
    }
  }
  return std::nullopt;
}

std::optional<NextEvent> nextEvent(const SeasonsFile& file, double wallMs) {
  for (int n = 1; n <= 120; ++n) {
    const std::string day = dayKeyOf(wallMs + n * kMsPerDay);
    for (const auto& entry : file.seasons) {
      if (!isEvent(entry)) continue;
      auto window = windowOf(entry, day);
      // Only a window's first day counts, so an event already running is passed over until it
      // starts again.
      if (window && window->first == day) return NextEvent{entry, n};
    }
  }
  return std::nullopt;
}

bool ServicesClock::pinTo(const std::string& dayKey) {
  auto noon = localNoonOf(dayKey);
  if (!noon) return false;
  pinnedMs_ = noon;
  return true;
}

}  // namespace sproutle::services
