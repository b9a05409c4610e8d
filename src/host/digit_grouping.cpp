/*
 * Writes integers with their digits split into groups, following a rule made of a separator and a
 * string of group sizes in the C library's lconv form. The rule is either the fixed one, commas
 * between threes, or the one read from the user's numeric locale, which gives way to the fixed one
 * when it cannot be loaded or groups nothing.
 */
#include "host/digit_grouping.h"

#include <climits>
#include <clocale>

#ifndef _WIN32
#include <locale.h>
#endif

#include "host/platform.h"

namespace sproutle::host {

DigitGrouping enUSGrouping() { return {",", "\3"}; }

std::string groupDigits(long long value, const DigitGrouping& grouping) {
  // Work on the magnitude as unsigned so that the smallest long long keeps its digits.
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(magnitude);

  std::string grouped;
  std::size_t end = digits.size();
  std::size_t sizeIndex = 0;
  int groupSize = grouping.sizes.empty() ? 0 : grouping.sizes[0];
  bool grouping_applies = !grouping.separator.empty() && groupSize > 0 && groupSize != CHAR_MAX;
  // Groups are cut from the right: 1234567 by threes gives ",567", then ",234", and the "1" left
  // over goes in front. The strict comparison keeps 123 from becoming ",123".
  while (grouping_applies && end > static_cast<std::size_t>(groupSize)) {
    grouped = grouping.separator + digits.substr(end - groupSize, groupSize) + grouped;
    end -= groupSize;
    // The last size repeats; sizes 3 then 2 turn 12345678 into 1,23,45,678.
    if (sizeIndex + 1 < grouping.sizes.size()) {
      int next = grouping.sizes[++sizeIndex];
      if (next < 0 || next == CHAR_MAX) break;
      if (next > 0) groupSize = next;  // 0 keeps the previous size
    }
  }
  grouped = digits.substr(0, end) + grouped;
  return value < 0 ? "-" + grouped : grouped;
}

DigitGrouping userDigitGrouping() {
#ifdef _WIN32
  // GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STHOUSAND / LOCALE_SGROUPING) on Windows.
  return enUSGrouping();
#else
  locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return enUSGrouping();
  // Switches this thread only; `conv` points into locale data, so it is read before the switch
  // back and the free.
  locale_t previous = uselocale(user);
  const std::lconv* conv = std::localeconv();
  DigitGrouping grouping{conv->thousands_sep ? conv->thousands_sep : "", conv->grouping ? conv->grouping : ""};
  uselocale(previous);
  freelocale(user);
  bool groupsNothing = grouping.separator.empty() || grouping.sizes.empty() ||
                       grouping.sizes[0] <= 0 || grouping.sizes[0] == CHAR_MAX;
  return groupsNothing ? enUSGrouping() : grouping;
#endif
}

std::string groupEnUS(long long value) { return groupDigits(value, enUSGrouping()); }

}  // namespace sproutle::host
