#include "ui/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sproutle::ui {

namespace {

// A quotient rounded to `decimals` places by its exact binary value, an exact half going up, with
// "." as the decimal point whatever the locale.
std::string roundedText(double value, int decimals) {
  // A double of 1 or more has at most 52 binary fraction digits, so its decimal expansion ends
  // within 52 places: 64 places are the exact value, which rounds correctly at an exact half.
  char buffer[400];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 64).ptr;
  std::string exact(buffer, end);
  const auto point = exact.find('.');
  if (point == std::string::npos) return exact;  // inf or nan: nothing to round
  const char firstDropped = exact[point + 1 + decimals];
  std::string kept = exact.substr(0, decimals == 0 ? point : point + 1 + decimals);
  if (firstDropped >= '5') {
    // Carry the one upward through the kept digits.
    int i = static_cast<int>(kept.size()) - 1;
    for (; i >= 0; --i) {
      if (kept[i] == '.') continue;
      if (kept[i] != '9') {
        ++kept[i];
        break;
      }
      kept[i] = '0';
    }
    if (i < 0) kept.insert(kept.begin(), '1');
  }
  return kept;
}

std::string wholeText(double value) { return roundedText(value, 0); }

}  // namespace

long long groupableWhole(double value) {
  constexpr double largest = 9007199254740991.0;  // 2^53 - 1
  if (std::isnan(value)) return 0;
  return static_cast<long long>(std::round(std::clamp(value, -largest, largest)));
}

std::string shortNumber(double value, const DigitGrouping& grouping) {
  if (value >= 1'000'000) return roundedText(value / 1'000'000, value < 10'000'000 ? 1 : 0) + "M";
  if (value >= 10'000) return roundedText(value / 1'000, value < 100'000 ? 1 : 0) + "k";
  return grouping(groupableWhole(std::max(0.0, value)));
}

std::string shortDuration(double seconds) {
  const double s = seconds > 0 ? std::ceil(seconds) : 0;
  if (s < 60) return wholeText(s) + "s";
  const double minutes = std::floor(s / 60);
  if (minutes < 60) {
    const double rest = s - minutes * 60;
    return wholeText(minutes) + "m" + (minutes < 10 && rest > 0 ? " " + wholeText(rest) + "s" : "");
  }
  const double hours = std::floor(minutes / 60);
  const double rest = minutes - hours * 60;
  return wholeText(hours) + "h" + (rest > 0 ? " " + wholeText(rest) + "m" : "");
}

std::string giftDay(const host::LocalTime& date) {
  return std::to_string(date.year) + "-" + std::to_string(date.month) + "-" + std::to_string(date.day);
}

}  // namespace sproutle::ui
