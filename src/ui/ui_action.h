#pragma once
// What the interface's buttons do. A button carries its action as a name ("enter", "buy-up", ...):
// the automation clicks by that name, so the names never change. The views name actions by this
// enum, and a press turns the name back into it once, through one table.
#include <optional>
#include <string>
#include <string_view>

namespace sproutle::ui {

enum class UiAction {
  Enter,       // "enter": garden mode
  Menu,        // "menu": back to the menu screen
  Gift,        // "gift": takes the fairy gift
  How,         // "how": the how-to-play screen
  Settings,    // "settings": the settings screen
  Toggle,      // "toggle": flips the setting named by the argument ("sound" or "music")
  Reset,       // "reset": arms, then erases the garden
  Close,       // "close": closes the note or screen
  CloseSheet,  // "close-sheet"
  Seed,        // "seed": plants the argument's plant in the sheet's plot
  SeedAll,     // "seed-all": plants it in every empty plot
  HarvestAll,  // "harvest-all"
  WaterAll,    // "water-all"
  PlantAll,    // "plant-all": the seed sheet for every empty plot
  Shop,        // "shop": the shop at the argument's tab
  Orders,      // "orders": the requests sheet
  BuyPlot,     // "buy-plot"
  BuyUpgrade,  // "buy-up": the argument's upgrade
  BuyDecor,    // "buy-decor": the argument's decoration
  Claim,       // "claim": the argument's request
  Skip,        // "skip": swaps the argument's request
  Link,        // "link": opens the maker's site (the brand line)
};

// The name a button carries for the action.
std::string actionText(UiAction action);
// The action a button's name stands for; none for a name no button carries.
std::optional<UiAction> uiActionNamed(std::string_view name);

}  // namespace sproutle::ui
