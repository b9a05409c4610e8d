#pragma once
// The eight garden decorations, each drawn with its foot at the canvas's current origin and its
// sizes in multiples of n.
#include <string_view>

#include "host/canvas.h"

namespace sproutle::scene {

// Draws nothing for an unknown id. The phase t turns the windmill's sails and shapes the
// fountain's jets. State restored.
void drawDecor(host::Canvas& canvas, std::string_view id, double n, double t);

}  // namespace sproutle::scene
