#pragma once
// What the player services' buttons do. A button carries its action as a name ("claim-all",
// "usekey", ...) that the automation clicks by; a press turns the name into this enum once, here.
#include <optional>
#include <string_view>

namespace sproutle::services {

enum class ServicesAction {
  Season,     // "season": the season panel
  Shop,       // "shop": the shop panel
  Daily,      // "daily": the daily gift panel
  Close,      // "close": closes the panel
  Backdrop,   // "backdrop": a press outside the panel closes it
  Claim,      // "claim": one tier's reward ("3:f")
  ClaimAll,   // "claim-all"
  TakeDaily,  // "take-daily"
  Tab,        // "tab": the shop at the argument's tab
  Buy,        // "buy": the argument's item
  Equip,      // "equip": wears the argument's item
  Unequip,    // "unequip": empties the argument's slot
  Fx,         // "fx": the effect mode ("auto" or "off")
  MakeKey,    // "makekey"
  CopyKey,    // "copykey"
  UseKey,     // "usekey"
};

// The action a button's name stands for; none for a name no services button carries.
std::optional<ServicesAction> servicesActionNamed(std::string_view name);

}  // namespace sproutle::services
