#pragma once
// Key names as the game reads them ("Escape", "Enter", "Backspace", "ArrowLeft", "a", "A", ...).
#include <SDL_keycode.h>

#include <string>

namespace sproutle::host {

std::string keyName(SDL_Keycode key, Uint16 modifiers);

}  // namespace sproutle::host
