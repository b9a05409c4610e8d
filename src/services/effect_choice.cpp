#include "services/effect_choice.h"

namespace sproutle::services {

namespace {

const SeasonEntry* entryNamed(const SeasonsFile& file, const std::string& id) {
  for (const SeasonEntry& entry : file.seasons)
    if (entry.id == id) return &entry;
  return nullptr;
}

EffectChoice seasonsOwn(const std::optional<CurrentSeason>& season) {
  if (!season) return {};
  return {season->particles, season->palette, season->motif, false};
}

}  // namespace

EffectChoice chooseEffect(const std::string& mode, const std::vector<CatalogueItem>& items,
                          const std::function<bool(const std::string& itemId)>& owns, const SeasonsFile& file,
                          const std::optional<CurrentSeason>& season) {
  if (mode == "off") return {};
  const CatalogueItem* item = findItem(items, mode);
  if (item && owns && owns(item->id)) {
    if (item->season) {
      if (const SeasonEntry* entry = entryNamed(file, *item->season))
        return {entry->particles, entry->palette, entry->motif, item->style == "deluxe"};
    } else if (item->id == kSupporterSparkle) {
      return {"stars", item->palette, "star", true};
    }
  }
  // "auto", or an effect the player does not own, the catalogue does not know, or whose season
  // has left the seasons file.
  return seasonsOwn(season);
}

}  // namespace sproutle::services
