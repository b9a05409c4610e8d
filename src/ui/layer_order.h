#pragma once
// Where the interface's surfaces lie in the window's stack of layers (the scene is 0; the player
// services use 12, 30 and 40; the update notice 60).
namespace sproutle::ui::layer {

inline constexpr int hud = 5;
inline constexpr int sheet = 7;
inline constexpr int toasts = 8;
inline constexpr int overlay = 10;
inline constexpr int splash = 50;

}  // namespace sproutle::ui::layer
