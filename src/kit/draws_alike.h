#pragma once
// Whether two boxes of two builds of a tree draw the same, leaving their children aside: a new tree
// that matches the old one box for box needs only its changed boxes drawn again.
#include "kit/box.h"

namespace sproutle::kit {

// Same place, look, content, button state and identity. Drawings are functions and never compare
// equal; animated boxes never do either (they move on their own).
bool drawsAlike(const Box& a, const Box& b);

}  // namespace sproutle::kit
