#pragma once
// The game flow's actions that the interface's buttons reach, by their names in the game flow.
// The interface calls them after its own click sound; an action left empty does nothing.
#include <cstdint>
#include <functional>
#include <string>

namespace sproutle::ui {

struct GameActions {
  std::function<void()> enter;     // garden mode, HUD, music, first-seed hint
  std::function<void()> menu;      // leaves garden mode, saves, shows the menu screen
  std::function<void()> gift;      // pays the fairy gift at most once a day
  std::function<void()> persist;   // saves and applies the sound and music settings
  std::function<void()> resetAll;  // a new garden, saved, then the menu screen
  std::function<void(int plot, const std::string& plantId)> plantAt;
  std::function<void(const std::string& plantId)> plantAll;
  std::function<void()> harvestAll;
  std::function<void()> waterAll;
  std::function<void()> buyPlot;
  std::function<void(const std::string& upgradeId)> buyUpgrade;
  std::function<void(const std::string& decorationId)> buyDecor;
  std::function<void(std::int64_t requestId)> claim;
  std::function<void(std::int64_t requestId)> skip;
  // Unlocks audio and plays the "ui" click (silent when sound effects are off).
  std::function<void()> clickSound;
};

}  // namespace sproutle::ui
