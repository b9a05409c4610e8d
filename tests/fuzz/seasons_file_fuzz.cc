// libFuzzer harness for the seasons file, as cached in the store or fetched from the service: read
// it, and when it is valid find the season and the next event on a few days around the year.
#include <cstdint>
#include <string>

#include "services/calendar.h"
#include "services/seasons_file.h"

using namespace sproutle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = services::parseSeasonsFile(std::string(reinterpret_cast<const char*>(data), size));
  if (!file) return 0;
  services::isLaterEdition(*file, services::builtInSeasonsFile());
  for (const double wallMs : {1.7989e12, 1.8e12, 1.82e12, 1.835e12, 1.86e12}) {
    services::currentSeason(*file, wallMs);
    services::nextEvent(*file, wallMs);
  }
  return 0;
}
