#pragma once
// Sets the process time zone for one test and puts the previous one back afterwards.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace sproutle::services::testing {

class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const std::string& tz) {
    if (const char* previous = std::getenv("TZ")) previous_ = previous;
    setenv("TZ", tz.c_str(), 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> previous_;
};

// Time zones the calendar must agree in: no daylight saving, central European summer time
// (changes at 02:00/03:00), and a zone whose summer time starts and ends at midnight.
inline const char* const kTimeZones[] = {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3",
                                         "<-03>3<-02>,M10.3.0/0,M2.3.0/0"};

}  // namespace sproutle::services::testing
