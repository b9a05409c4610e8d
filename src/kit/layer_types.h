#pragma once
// What the layer stack answers: input rules, clicks, and the listings for automation.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/canvas.h"

namespace sproutle::kit {

struct Rect;

enum class InputRule {
  None,     // presses pass through everywhere
  Buttons,  // takes presses only on its buttons
  Content,  // takes presses on what it draws (fills, borders, texts, images, buttons, solid boxes)
  Window,   // takes every press over the whole window
};

struct Click {
  int layer = 0;
  std::string action;
  std::string arg;
};

struct PointerResult {
  bool taken = false;  // a layer took the press; nothing below it sees it
  int layer = -1;      // the layer that took it
  std::optional<Click> click;  // an enabled button was pressed
};

struct KeyResult {
  bool consumed = false;  // a focused text field used the key
  std::optional<Click> click;  // Enter in a field with a submit action
};

struct ButtonInfo {
  int layer = 0;
  std::string action, arg;
  std::string label;  // the visible text lines, joined by "\n"
  std::string name;   // the accessible name given to the button, when it has one
  bool enabled = true;
  double x = 0, y = 0, w = 0, h = 0;
};

struct TextInfo {
  int layer = 0;
  std::string text;  // as displayed: capitals applied, bold runs as plain text
  double x = 0, y = 0, w = 0, h = 0;
};

using Painter = std::function<void(host::Canvas& canvas, double nowMs)>;
// Appends the window areas (logical pixels) where a painter's drawing changed since it was last
// asked.
using PainterDamage = std::function<void(std::vector<Rect>& areas)>;

}  // namespace sproutle::kit
