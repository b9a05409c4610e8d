#pragma once
// Which particles fall over the window: the effect mode picks an owned effect, "off" stops them,
// and everything else shows the current season's own effect (or nothing without a season).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/calendar.h"
#include "services/looks_catalogue.h"
#include "services/seasons_file.h"

namespace sproutle::services {

inline constexpr const char* kSupporterSparkle = "fx-supporter";

struct EffectChoice {
  std::string kind = "none";  // particle kind, or "none"
  Palette palette;
  std::string motif;
  bool gold = false;
  bool operator==(const EffectChoice&) const = default;
};

EffectChoice chooseEffect(const std::string& mode, const std::vector<CatalogueItem>& items,
                          const std::function<bool(const std::string& itemId)>& owns, const SeasonsFile& file,
                          const std::optional<CurrentSeason>& season);

}  // namespace sproutle::services
