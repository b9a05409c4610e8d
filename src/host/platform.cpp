#include <algorithm>
#include <array>
#include <cctype>

#include "host/platform.h"

namespace sproutle::host {

bool isOpenableLink(std::string_view url) {
  std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == url.size()) return false;
  std::string scheme;
  // The unsigned char cast matters because tolower is undefined for negative values other than
  // EOF.
  for (char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static constexpr std::array<std::string_view, 4> openable = {"http", "https", "mailto", "tel"};
  return std::find(openable.begin(), openable.end(), scheme) != openable.end();
}

}  // namespace sproutle::host
