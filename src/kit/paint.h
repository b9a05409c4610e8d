#pragma once
// Draws a laid-out tree: shadows, fill, highlight, border, content, children; opacity, transforms,
// clipping, scrolling and the hover/press/disabled looks.
#include "host/canvas.h"
#include "kit/box.h"
#include "kit/live_state.h"

namespace sproutle::kit {

// Draws `tree` as laid out, in its resting look, in the canvas's current transform.
void paint(const Box& tree, host::Canvas& canvas);
// Draws `tree` with hover, press, scroll, typed text and animations at `live.nowMs`.
void paint(const Box& tree, host::Canvas& canvas, const LiveState& live);

// Whether anything in the tree is still moving at `live.nowMs` (animations, hover, press, widths).
bool isMoving(const Box& tree, const LiveState& live);

// The area that drawing the box can touch (shadows and transforms included), in layer coordinates.
Rect inkBounds(const Box& box);
// The same for the box's own look alone (its children left out).
Rect ownInkBounds(const Box& box);

}  // namespace sproutle::kit
