#include <string>

#include "services/services_view.h"

namespace sproutle::services {

std::string groupedEnUS(long long value) {
  const bool negative = value < 0;
  // Work on the magnitude as unsigned so the smallest value does not overflow.
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
  const std::string digits = std::to_string(magnitude);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return negative ? "-" + grouped : grouped;
}

}  // namespace sproutle::services
