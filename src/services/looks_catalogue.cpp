/*
 * Builds the flat list of looks and effects from the slots and seasons it is given, plus the fixed
 * themes and supporter items. Item ids are joined from the season or theme id and the slot id, and
 * findItem looks them up again by that text. The style set while building decides later whether an
 * item is always owned, so price and style have to be kept in step. The fixed tables are built on
 * first use and shared by reference for the rest of the run.
 */
#include "services/looks_catalogue.h"

#include <cctype>

namespace sproutle::services {

namespace {

constexpr const char* kGoldAccent = "#ffe48a";
constexpr const char* kGoldBase = "#e0a225";
constexpr long long kSeasonLookPrice = 350;
constexpr long long kEffectPrice = 250;

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which bytes outside ASCII can be.
std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Takes the palette by value, so the season's own colours stay as they were.
Palette withAccent(Palette palette, const std::string& accent) {
  palette.accent = accent;
  return palette;
}

// The initialisers are positional and follow the field order of CatalogueItem; a new field in the
// middle of that struct would shift the values here. For a season "spring" and the slot "garden"
// the ids are spring-garden, spring-garden-night and spring-garden-deluxe.
void addSeasonItems(std::vector<CatalogueItem>& items, const std::vector<Slot>& slots,
                    const SeasonEntry& season) {
  const std::string& s = season.id;
  const std::string& n = season.name;
  const std::string reward = n + " reward";
  for (const auto& slot : slots) {
    items.push_back({s + "-" + slot.id, slot.id, n + " " + slot.one, season.palette, season.motif,
                     "season", s, kSeasonLookPrice, reward});
    items.push_back({s + "-" + slot.id + "-night", slot.id, n + " night " + slot.one,
                     nightPaletteOf(season.palette), season.motif, "night", s, kSeasonLookPrice, reward});
    // No price and no note: isAlwaysOwned recognises the deluxe style, so there is nothing to buy.
    items.push_back({s + "-" + slot.id + "-deluxe", slot.id, n + " deluxe " + slot.one,
                     withAccent(season.palette, kGoldAccent), season.motif, "deluxe", s, std::nullopt,
                     std::nullopt});
  }
  // Outside the slot loop, as effects share the one slot kEffectSlot: a season adds two of them
  // however many slots the game has.
  items.push_back({"fx-" + s, kEffectSlot, n + " effect", season.palette, season.motif, "season", s,
                   kEffectPrice, "Keep this season's effect all year"});
  // Only accent and base turn gold; deep, light and glow stay the season's.
  Palette golden = withAccent(season.palette, kGoldAccent);
  golden.base = kGoldBase;
  items.push_back({"fx-" + s + "-gold", kEffectSlot, "Golden " + lowerCase(n) + " effect", golden,
                   season.motif, "deluxe", s, std::nullopt, std::nullopt});
}

}  // namespace

const std::vector<Slot>& gardenSlots() {
  static const std::vector<Slot> slots = {{"garden", "Garden colours", "garden"},
                                          {"ornament", "Ornaments", "ornament"}};
  return slots;
}

const Palette& goldPalette() {
  static const Palette gold{"#e0a225", "#3a2606", "#fff4d6", "#ffe48a", "#fff1b8"};
  return gold;
}

// The old base moves to light, so the season's main colour still shows against the dark ones.
Palette nightPaletteOf(const Palette& palette) {
  return {palette.deep, "#05060c", palette.base, palette.accent, palette.glow};
}

const std::vector<ShopTheme>& shopThemes() {
  static const std::vector<ShopTheme> themes = {
      {"aurora", "Aurora", {"#3ad1b0", "#0e2a3a", "#e6fff8", "#8a7dff", "#b8fff0"}, "star", 300},
      {"candy", "Candy", {"#ff8fc8", "#4a1f3e", "#fff0f8", "#7fd7ff", "#ffe0f2"}, "heart", 300},
      {"midnight", "Midnight", {"#4a5bd6", "#0a0e26", "#e6e9ff", "#c9a8ff", "#9fb0ff"}, "crescent", 400},
      {"ember", "Ember", {"#ff5a3c", "#2a0c06", "#ffe6dc", "#ffc23c", "#ff9a6b"}, "sun", 400},
  };
  return themes;
}

// With two slots each season gives 3 x 2 + 2 = 8 items, the four themes give 8 and the supporter
// items 3, so one season makes 19.
std::vector<CatalogueItem> buildCatalogue(const std::vector<Slot>& slots,
                                          const std::vector<SeasonEntry>& seasons) {
  std::vector<CatalogueItem> items;
  for (const auto& season : seasons) addSeasonItems(items, slots, season);
  for (const auto& theme : shopThemes()) {
    for (const auto& slot : slots) {
      items.push_back({theme.id + "-" + slot.id, slot.id, theme.name + " " + slot.one, theme.palette,
                       theme.motif, "shop", std::nullopt, theme.gems, std::nullopt});
    }
  }
  for (const auto& slot : slots) {
    items.push_back({"supporter-" + slot.id, slot.id, "Supporter " + slot.one, goldPalette(), "star",
                     "supporter", std::nullopt, std::nullopt, std::nullopt});
  }
  items.push_back({"fx-supporter", kEffectSlot, "Supporter sparkle", goldPalette(), "star", "supporter",
                   std::nullopt, std::nullopt, std::nullopt});
  return items;
}

// The pointer points into the given list and is valid only while that list lives and is not
// changed. Ids are not checked for duplicates, so the earlier item wins.
const CatalogueItem* findItem(const std::vector<CatalogueItem>& items, const std::string& id) {
  for (const auto& item : items) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

bool isAlwaysOwned(const CatalogueItem& item) {
  return item.style == "deluxe" || item.style == "supporter";
}

}  // namespace sproutle::services
