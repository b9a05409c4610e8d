#pragma once
// The looks catalogue: every cosmetic the player services know. Looks are worn in one of the game's
// slots; effects (slot "fx") are the particles that fall over the window.
#include <optional>
#include <string>
#include <vector>

#include "services/palette.h"
#include "services/seasons_file.h"

namespace sproutle::services {

inline constexpr const char* kEffectSlot = "fx";

struct Slot {
  std::string id;
  std::string name;  // heading of the slot's section in the shop
  std::string one;   // the word for one look of the slot, used in item names
};

struct CatalogueItem {
  std::string id;
  std::string slot;
  std::string name;
  Palette palette;
  std::string motif;
  std::string style;  // "season", "night", "deluxe", "shop" or "supporter"
  std::optional<std::string> season;
  std::optional<long long> gems;  // price; absent on always-owned items
  std::optional<std::string> note;
};

struct ShopTheme {
  std::string id;
  std::string name;
  Palette palette;
  std::string motif;
  long long gems = 0;
};

// This game's slots: the garden's colours and an ornament.
const std::vector<Slot>& gardenSlots();

const Palette& goldPalette();
// A season palette turned to night: its deep colour becomes the base over a near-black deep.
Palette nightPaletteOf(const Palette& palette);
const std::vector<ShopTheme>& shopThemes();

// Per season: each slot's season, night and deluxe look, then its effect and golden effect; then
// the theme looks, the supporter looks and the supporter sparkle.
std::vector<CatalogueItem> buildCatalogue(const std::vector<Slot>& slots,
                                          const std::vector<SeasonEntry>& seasons);

// The first item with the identifier, or none.
const CatalogueItem* findItem(const std::vector<CatalogueItem>& items, const std::string& id);

// Deluxe and supporter items belong to every player from the start.
bool isAlwaysOwned(const CatalogueItem& item);

}  // namespace sproutle::services
