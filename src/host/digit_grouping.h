#pragma once
// Digit grouping of whole numbers, as a locale describes it.
#include <string>

namespace sproutle::host {

struct DigitGrouping {
  std::string separator = ",";
  // Group sizes from the right, as in C's lconv::grouping: the last size repeats;
  // a size of 0 repeats the previous one, CHAR_MAX (or a negative size) stops grouping.
  std::string sizes = "\3";
};

DigitGrouping enUSGrouping();
std::string groupDigits(long long value, const DigitGrouping& grouping);
// The grouping of the user's numeric locale (LC_ALL, LC_NUMERIC, LANG); en-US when that locale
// is missing or groups nothing (the C locale).
DigitGrouping userDigitGrouping();

}  // namespace sproutle::host
