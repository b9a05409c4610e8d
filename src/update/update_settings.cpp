/*
 * Builds the updater's request texts; trailing slashes are dropped first, so a base of slashes
 * alone counts as no service.
 */
#include "update/update_settings.h"

namespace sproutle::update {

std::string updateEndpoint(std::string_view serviceBaseUrl) {
  while (!serviceBaseUrl.empty() && serviceBaseUrl.back() == '/') serviceBaseUrl.remove_suffix(1);
  if (serviceBaseUrl.empty()) return "";
  return std::string(serviceBaseUrl) + "/updates/sproutle/windows.json";
}

std::string updaterUserAgent(std::string_view ownVersion) {
  return "sproutle-updater/" + std::string(ownVersion);
}

}  // namespace sproutle::update
