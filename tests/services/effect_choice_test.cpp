/*
 * Checks how the effect mode, the owned items and the current season together decide which
 * particles are shown, and how a reward is worded in a toast. The built-in seasons file supplies
 * both the catalogue and the season, so the expected palettes are taken from the same data that
 * chooseEffect reads. Ownership is passed in as a function, which lets each case own exactly the
 * ids it lists.
 */
#include "services/effect_choice.h"

#include <gtest/gtest.h>

#include "host/local_time.h"
#include "services/reward_text.h"

namespace sproutle::services {
namespace {

struct Case {
  const char* name;
  std::string mode;
  std::vector<std::string> owned;
  bool withSeason;
  EffectChoice expected;
};

TEST(EffectChoice, ModeOwnershipAndSeasonDecideTheParticles) {
  const SeasonsFile& file = builtInSeasonsFile();
  const auto items = buildCatalogue(gardenSlots(), file.seasons);
  const auto winter = currentSeason(file, host::wallMsOfLocal(2026, 12, 29, 12));
  ASSERT_TRUE(winter.has_value());
  // Relies on spring being the second entry of the built-in file.
  const Palette& spring = file.seasons[1].palette;
  const Palette gold = goldPalette();
  const EffectChoice snow{"snow", winter->palette, "snowflake", false};
  const EffectChoice none{};
  // An effect that can't be used falls back to what "auto" would show, here snow. A golden season
  // effect keeps the season's own palette and differs in the last field alone, while the supporter
  // sparkle takes the gold palette as well.
  const Case cases[] = {
      {"auto follows the season", "auto", {}, true, snow},
      {"auto without a season shows nothing", "auto", {}, false, none},
      {"off shows nothing", "off", {"fx-spring"}, true, none},
      {"an owned effect shows its season", "fx-spring", {"fx-spring"}, true, {"petals", spring, "blossom", false}},
      {"an owned effect shows without a season", "fx-spring", {"fx-spring"}, false,
       {"petals", spring, "blossom", false}},
      {"an effect not owned falls back", "fx-spring", {}, true, snow},
      {"a golden effect is gold", "fx-spring-gold", {"fx-spring-gold"}, true, {"petals", spring, "blossom", true}},
      {"the supporter sparkle", "fx-supporter", {"fx-supporter"}, true, {"stars", gold, "star", true}},
      {"an unknown effect falls back", "fx-unknown", {"fx-unknown"}, true, snow},
  };
  for (const Case& c : cases) {
    const auto owns = [&c](const std::string& id) {
      return std::find(c.owned.begin(), c.owned.end(), id) != c.owned.end();
    };
    EXPECT_EQ(chooseEffect(c.mode, items, owns, file, c.withSeason ? winter : std::nullopt), c.expected) << c.name;
  }
}

TEST(EffectChoice, AnEffectWhoseSeasonLeftTheFileShowsTheCurrentSeasons) {
  SeasonsFile file = builtInSeasonsFile();
  const auto items = buildCatalogue(gardenSlots(), file.seasons);  // the catalogue still has fx-spring
  std::erase_if(file.seasons, [](const SeasonEntry& entry) { return entry.id == "spring"; });
  const auto winter = currentSeason(file, host::wallMsOfLocal(2026, 12, 29, 12));
  // Everything counts as owned, so the missing season is the one reason left for the fallback to
  // snow.
  const auto owns = [](const std::string&) { return true; };
  EXPECT_EQ(chooseEffect("fx-spring", items, owns, file, winter).kind, "snow");
}

TEST(RewardText, GemsCoinsAndItems) {
  // Gems are written without a thousands separator, coins with one, and coins take the name the
  // caller passes.
  EXPECT_EQ(rewardToastText(Reward::ofGems(1500), "coins", ""), "+1500 gems");
  EXPECT_EQ(rewardToastText(Reward::ofCoins(1000), "coins", ""), "+1,000 coins");
  EXPECT_EQ(rewardToastText(Reward::ofCoins(1234567), "stars", ""), "+1,234,567 stars");
  EXPECT_EQ(rewardToastText(Reward::ofItem("winter-garden"), "coins", "Winter garden"), "New: Winter garden");
}

}  // namespace
}  // namespace sproutle::services
