/*
 * Maps a button's name to its action through one fixed table, so callers switch on an enum instead
 * of comparing text.
 */
#include "services/services_action.h"

#include <array>
#include <utility>

#include "services/services_view.h"

namespace sproutle::services {

std::optional<ServicesAction> servicesActionNamed(std::string_view name) {
  // Keep the size equal to the number of pairs: too small does not compile, and too large adds
  // pairs with an empty name that would match "" as Season.
  static constexpr std::array<std::pair<std::string_view, ServicesAction>, 16> names{{
      {"season", ServicesAction::Season},
      {"shop", ServicesAction::Shop},
      {"daily", ServicesAction::Daily},
      {"close", ServicesAction::Close},
      {kBackdropAction, ServicesAction::Backdrop},
      {"claim", ServicesAction::Claim},
      {"claim-all", ServicesAction::ClaimAll},
      {"take-daily", ServicesAction::TakeDaily},
      {"tab", ServicesAction::Tab},
      {"buy", ServicesAction::Buy},
      {"equip", ServicesAction::Equip},
      {"unequip", ServicesAction::Unequip},
      {"fx", ServicesAction::Fx},
      {"makekey", ServicesAction::MakeKey},
      {"copykey", ServicesAction::CopyKey},
      {"usekey", ServicesAction::UseKey},
  }};
  // The match is exact and case counts, so "Claim" finds nothing.
  for (const auto& [known, action] : names)
    if (known == name) return action;
  return std::nullopt;
}

}  // namespace sproutle::services
