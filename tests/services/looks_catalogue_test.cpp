/*
 * Checks the catalogue of looks that buildCatalogue makes from the garden's slots and a list of
 * seasons: its order, ids, names, prices and palettes. Each season adds a block of eight items,
 * then come the shop themes and at the end the supporter items. Tests reach items either by
 * position, which relies on that order, or through findItem, which relies on ids being unique.
 */
#include "services/looks_catalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace sproutle::services {
namespace {

std::vector<CatalogueItem> gardenCatalogue() { return buildCatalogue(gardenSlots(), builtInSeasonsFile().seasons); }

// Stops at the end of the list, so a catalogue that is too short gives fewer ids and a failed
// comparison, not a read past the end.
std::vector<std::string> idsOf(const std::vector<CatalogueItem>& items, size_t from, size_t count) {
  std::vector<std::string> ids;
  for (size_t i = from; i < from + count && i < items.size(); ++i) ids.push_back(items[i].id);
  return ids;
}

TEST(LooksCatalogue, EightItemsPerSeasonThenThemesThenSupporterItems) {
  const auto items = gardenCatalogue();
  // Nine seasons x 8 items, four themes x 2 and three supporter items make 72 + 8 + 3 = 83. The
  // check is fatal because fixed positions are read below; season n starts at 8 x n, so the ninth
  // starts at 64.
  ASSERT_EQ(items.size(), 83u);
  const std::vector<std::string> winter = {"winter-garden",   "winter-garden-night",   "winter-garden-deluxe",
                                           "winter-ornament", "winter-ornament-night", "winter-ornament-deluxe",
                                           "fx-winter",       "fx-winter-gold"};
  EXPECT_EQ(idsOf(items, 0, 8), winter);
  EXPECT_EQ(items[8].id, "spring-garden");
  EXPECT_EQ(items[64].id, "eidadha-garden");
  EXPECT_EQ(items[71].id, "fx-eidadha-gold");
  const std::vector<std::string> tail = {"aurora-garden",   "aurora-ornament",   "candy-garden",
                                         "candy-ornament",  "midnight-garden",   "midnight-ornament",
                                         "ember-garden",    "ember-ornament",    "supporter-garden",
                                         "supporter-ornament", "fx-supporter"};
  EXPECT_EQ(idsOf(items, 72, 11), tail);

  std::set<std::string> unique;
  for (const auto& item : items) unique.insert(item.id);
  EXPECT_EQ(unique.size(), items.size());
}

TEST(LooksCatalogue, NamesPricesNotesAndStyles) {
  const auto items = gardenCatalogue();
  struct Row {
    const char* id;
    const char* name;
    const char* slot;
    const char* style;
    std::optional<long long> gems;
    std::optional<std::string> note;
    std::optional<std::string> season;
  };
  // The style decides what is filled in: deluxe and supporter items have no price, and a note goes
  // with the priced season items alone. Theme and supporter items belong to no season.
  const Row rows[] = {
      {"winter-garden", "Winter garden", "garden", "season", 350, "Winter reward", "winter"},
      {"winter-ornament-night", "Winter night ornament", "ornament", "night", 350, "Winter reward", "winter"},
      {"winter-garden-deluxe", "Winter deluxe garden", "garden", "deluxe", {}, {}, "winter"},
      {"fx-winter", "Winter effect", "fx", "season", 250, "Keep this season's effect all year", "winter"},
      {"fx-winter-gold", "Golden winter effect", "fx", "deluxe", {}, {}, "winter"},
      {"fx-newyear-gold", "Golden new year effect", "fx", "deluxe", {}, {}, "newyear"},
      {"eid-garden-night", "Eid al-Fitr night garden", "garden", "night", 350, "Eid al-Fitr reward", "eid"},
      {"aurora-ornament", "Aurora ornament", "ornament", "shop", 300, {}, {}},
      {"midnight-garden", "Midnight garden", "garden", "shop", 400, {}, {}},
      {"supporter-garden", "Supporter garden", "garden", "supporter", {}, {}, {}},
      {"fx-supporter", "Supporter sparkle", "fx", "supporter", {}, {}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    const CatalogueItem* item = findItem(items, row.id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name, row.name);
    EXPECT_EQ(item->slot, row.slot);
    EXPECT_EQ(item->style, row.style);
    EXPECT_EQ(item->gems, row.gems);
    EXPECT_EQ(item->note, row.note);
    EXPECT_EQ(item->season, row.season);
    // An item without a price counts as always owned, so leaving the price out of a new item gives
    // it to everyone.
    EXPECT_EQ(isAlwaysOwned(*item), !row.gems.has_value());
  }
  EXPECT_EQ(findItem(items, "winter-hat"), nullptr);
}

TEST(LooksCatalogue, PalettesAndMotifsOfEachKindOfItem) {
  const auto items = gardenCatalogue();
  const Palette winter{"#5b8fd6", "#1c2f5c", "#e8f4ff", "#9fd8ff", "#ffffff"};
  // Returns a copy and dereferences the result of findItem unchecked, so it may be used only with
  // ids that are in the catalogue.
  auto item = [&](const char* id) { return *findItem(items, id); };

  EXPECT_EQ(item("winter-garden").palette, winter);
  EXPECT_EQ(item("winter-garden").motif, "snowflake");
  // The night style moves the colours along: winter's second colour becomes the base, a near-black
  // takes its place and the old base becomes the third. The extra parentheses keep the commas
  // inside the braces from splitting the macro's arguments.
  EXPECT_EQ(item("winter-ornament-night").palette, (Palette{"#1c2f5c", "#05060c", "#5b8fd6", "#9fd8ff", "#ffffff"}));
  // Deluxe changes the fourth colour alone, while the golden effect below changes the first as
  // well; both values are those of goldPalette().
  EXPECT_EQ(item("winter-garden-deluxe").palette, (Palette{"#5b8fd6", "#1c2f5c", "#e8f4ff", "#ffe48a", "#ffffff"}));
  EXPECT_EQ(item("fx-winter").palette, winter);
  EXPECT_EQ(item("fx-winter-gold").palette, (Palette{"#e0a225", "#1c2f5c", "#e8f4ff", "#ffe48a", "#ffffff"}));
  EXPECT_EQ(item("fx-halloween-gold").motif, "pumpkin");
  EXPECT_EQ(item("candy-garden").palette, (Palette{"#ff8fc8", "#4a1f3e", "#fff0f8", "#7fd7ff", "#ffe0f2"}));
  EXPECT_EQ(item("candy-garden").motif, "heart");
  EXPECT_EQ(item("ember-ornament").palette, (Palette{"#ff5a3c", "#2a0c06", "#ffe6dc", "#ffc23c", "#ff9a6b"}));
  EXPECT_EQ(item("ember-ornament").motif, "sun");
  EXPECT_EQ(item("supporter-ornament").palette, goldPalette());
  EXPECT_EQ(item("fx-supporter").motif, "star");
  EXPECT_EQ(goldPalette(), (Palette{"#e0a225", "#3a2606", "#fff4d6", "#ffe48a", "#fff1b8"}));
}

TEST(LooksCatalogue, ShopThemesInOrder) {
  const auto& themes = shopThemes();
  ASSERT_EQ(themes.size(), 4u);
  EXPECT_EQ(themes[0].id, "aurora");
  EXPECT_EQ(themes[0].palette, (Palette{"#3ad1b0", "#0e2a3a", "#e6fff8", "#8a7dff", "#b8fff0"}));
  EXPECT_EQ(themes[2].id, "midnight");
  EXPECT_EQ(themes[2].palette, (Palette{"#4a5bd6", "#0a0e26", "#e6e9ff", "#c9a8ff", "#9fb0ff"}));
  EXPECT_EQ(themes[2].motif, "crescent");
  EXPECT_EQ(themes[2].gems, 400);
}

TEST(LooksCatalogue, WithoutSeasonsOnlyThemesAndSupporterItems) {
  const auto items = buildCatalogue(gardenSlots(), {});
  // Four themes x 2 plus three supporter items, so the themes move up to the front.
  ASSERT_EQ(items.size(), 11u);
  EXPECT_EQ(items.front().id, "aurora-garden");
}

}  // namespace
}  // namespace sproutle::services
