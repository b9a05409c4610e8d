/*
 * Translates between actions and the names buttons carry, both ways through one table, so the two
 * directions can't disagree. Each lookup is a linear scan that stops at the first match.
 */
#include "ui/ui_action.h"

#include <array>
#include <utility>

namespace sproutle::ui {

namespace {

// The size must equal the number of rows: too small fails to compile, while too large adds blank
// rows that pair an empty name with Enter, the enum's zero value.
constexpr std::array<std::pair<UiAction, std::string_view>, 22> names{{
    {UiAction::Enter, "enter"},
    {UiAction::Menu, "menu"},
    {UiAction::Gift, "gift"},
    {UiAction::How, "how"},
    {UiAction::Settings, "settings"},
    {UiAction::Toggle, "toggle"},
    {UiAction::Reset, "reset"},
    {UiAction::Close, "close"},
    {UiAction::CloseSheet, "close-sheet"},
    {UiAction::Seed, "seed"},
    {UiAction::SeedAll, "seed-all"},
    {UiAction::HarvestAll, "harvest-all"},
    {UiAction::WaterAll, "water-all"},
    {UiAction::PlantAll, "plant-all"},
    {UiAction::Shop, "shop"},
    {UiAction::Orders, "orders"},
    {UiAction::BuyPlot, "buy-plot"},
    {UiAction::BuyUpgrade, "buy-up"},
    {UiAction::BuyDecor, "buy-decor"},
    {UiAction::Claim, "claim"},
    {UiAction::Skip, "skip"},
    {UiAction::Link, "link"},
}};

}  // namespace

std::string actionText(UiAction action) {
  for (const auto& [known, name] : names)
    if (known == action) return std::string(name);
  // Reached just for an action without a row in the table.
  return {};
}

std::optional<UiAction> uiActionNamed(std::string_view name) {
  for (const auto& [action, known] : names)
    if (known == name) return action;
  return std::nullopt;
}

}  // namespace sproutle::ui
