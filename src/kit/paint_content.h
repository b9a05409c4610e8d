#pragma once
// What a box holds, drawn into its content area: text, image, drawing or text field.
#include "host/canvas.h"
#include "kit/box.h"
#include "kit/live_state.h"

namespace sproutle::kit {

void paintContent(host::Canvas& canvas, const Box& box, Rect content, const LiveState* live);

}  // namespace sproutle::kit
