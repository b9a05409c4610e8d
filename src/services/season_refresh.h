#pragma once
// What re-evaluating the season produces: the season in force, the looks catalogue built from every
// entry of the file, the track of the season, and the interface's season colours.
#include <optional>
#include <string>
#include <vector>

#include "services/calendar.h"
#include "services/looks_catalogue.h"
#include "services/track.h"

namespace sproutle::services {

// The colours the services bar and panels take from the season. Before the first season they are
// winter's; a day without a season keeps the last ones.
struct SeasonColours {
  std::string base = "#5b8fd6";
  std::string deep = "#1c2f5c";
  std::string light = "#e8f4ff";
  std::string accent = "#9fd8ff";
  bool operator==(const SeasonColours&) const = default;
};

struct SeasonState {
  std::optional<CurrentSeason> season;
  std::vector<CatalogueItem> items;
  Track track;
  SeasonColours colours;
};

SeasonState evaluateSeason(const SeasonsFile& file, double nowMs, const std::vector<Slot>& slots,
                           const std::string& coinName, const SeasonColours& previousColours);

}  // namespace sproutle::services
