#pragma once
// A box's own look: its shadows, fill, highlight and border, in painter's order.
#include <optional>
#include <vector>

#include "host/canvas.h"
#include "kit/box.h"
#include "kit/shape.h"

namespace sproutle::kit {

// `shadows` instead of the look's own (a pressed button's); the highlight is left out when asked.
void paintLook(host::Canvas& canvas, const Look& look, Rect rect, const std::vector<Shadow>& shadows,
               bool withHighlight);

// A fill as a host paint over `r`; none for no fill.
std::optional<host::Paint> paintOf(const Fill& fill, Rect r);
// The first colour of a fill (its colour, or its first stop).
Color firstColorOf(const Fill& fill);

}  // namespace sproutle::kit
