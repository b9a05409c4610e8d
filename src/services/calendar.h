#pragma once
// Which season or event is in force on a day, how long it runs and which event comes next.
#include <functional>
#include <optional>
#include <string>

#include "services/seasons_file.h"

namespace sproutle::services {

// The window of an entry that contains a day: first and last day, both included.
std::optional<DateWindow> windowOf(const SeasonEntry& entry, const std::string& dayKey);

// The season in force: every field of its entry, plus its window and the days around today.
struct CurrentSeason : SeasonEntry {
  std::string key;    // id "-" year of `start`: the winter that starts in December 2026 is winter-2026
  std::string start;  // first day of the window containing today
  std::string end;    // last day of that window
  int days = 0;       // length of the window
  int daysLeft = 0;   // from today to `end`, both counted; 1 on the last day
};

// An event in force beats any base season; ties go to the entry earlier in the file.
std::optional<CurrentSeason> currentSeason(const SeasonsFile& file, double wallMs);

struct NextEvent {
  SeasonEntry entry;
  int inDays = 0;  // 1 to 120
};

// The first event to begin on one of the next 120 days.
std::optional<NextEvent> nextEvent(const SeasonsFile& file, double wallMs);

// The services clock: the system clock, unless developer tools have pinned it to a day.
class ServicesClock {
 public:
  explicit ServicesClock(std::function<double()> systemNowMs) : systemNowMs_(std::move(systemNowMs)) {}

  double nowMs() const { return pinnedMs_ ? *pinnedMs_ : systemNowMs_(); }
  // Pins the clock to 12:00:00 local time of the day; false (and no change) for a malformed key.
  bool pinTo(const std::string& dayKey);
  bool pinned() const { return pinnedMs_.has_value(); }

 private:
  std::function<double()> systemNowMs_;
  std::optional<double> pinnedMs_;
};

}  // namespace sproutle::services
