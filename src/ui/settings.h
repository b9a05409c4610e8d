#pragma once
// The player's settings record, shared by the game flow (which saves it) and the interface (which
// flips it on the settings screen).
namespace sproutle::ui {

struct Settings {
  bool sound = true;  // sound effects
  bool music = true;
  bool operator==(const Settings&) const = default;
};

}  // namespace sproutle::ui
