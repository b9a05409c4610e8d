/*
 * Turns an SDL keycode and its modifier state into a key string. The tests run from the most
 * specific to the most general: a fixed table, function keys, letters, other printable ASCII, and
 * last SDL's own name for the key.
 */
#include "host/sdl_keys.h"

#include <SDL_keyboard.h>

#include <cctype>
#include <map>

namespace sproutle::host {

std::string keyName(SDL_Keycode key, Uint16 modifiers) {
  static const std::map<SDL_Keycode, const char*> named = {
      {SDLK_ESCAPE, "Escape"},    {SDLK_RETURN, "Enter"},       {SDLK_RETURN2, "Enter"},
      {SDLK_KP_ENTER, "Enter"},   {SDLK_BACKSPACE, "Backspace"}, {SDLK_TAB, "Tab"},
      {SDLK_DELETE, "Delete"},    {SDLK_INSERT, "Insert"},      {SDLK_SPACE, " "},
      {SDLK_LEFT, "ArrowLeft"},   {SDLK_RIGHT, "ArrowRight"},   {SDLK_UP, "ArrowUp"},
      {SDLK_DOWN, "ArrowDown"},   {SDLK_HOME, "Home"},          {SDLK_END, "End"},
      {SDLK_PAGEUP, "PageUp"},    {SDLK_PAGEDOWN, "PageDown"},  {SDLK_LSHIFT, "Shift"},
      {SDLK_RSHIFT, "Shift"},     {SDLK_LCTRL, "Control"},      {SDLK_RCTRL, "Control"},
      {SDLK_LALT, "Alt"},         {SDLK_RALT, "Alt"},           {SDLK_LGUI, "Meta"},
      {SDLK_RGUI, "Meta"},        {SDLK_CAPSLOCK, "CapsLock"},
  };
  if (auto found = named.find(key); found != named.end()) return found->second;
  // SDL numbers F1 to F12 in sequence, so the distance from F1 gives the number: SDLK_F5 is 4 away
  // and becomes "F5".
  if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(key - SDLK_F1 + 1);
  if (key >= 'a' && key <= 'z') {
    // A letter with Control held is a command ("Control+c" copies), not a character.
    if ((modifiers & KMOD_CTRL) != 0) return std::string("Control+") + static_cast<char>(key);
    // The inequality acts as an exclusive or, so Shift and Caps Lock cancel out: either alone
    // gives "A", both give "a".
    bool upper = ((modifiers & KMOD_SHIFT) != 0) != ((modifiers & KMOD_CAPS) != 0);
    return std::string(1, static_cast<char>(upper ? std::toupper(key) : key));
  }
  if (key > ' ' && key < 0x7f) return std::string(1, static_cast<char>(key));
  const char* name = SDL_GetKeyName(key);
  return name && *name ? name : "Unidentified";
}

}  // namespace sproutle::host
