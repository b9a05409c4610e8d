#pragma once
// The splash on its own, drawn as soon as the window is open: the player sees it while the rest of
// the game (the garden, the menu, the sounds, the network) is still being set up. The game's own
// first frame then shows the same splash over the menu.
#include "host/canvas.h"
#include "host/platform.h"

namespace sproutle::app {

// A whole frame for a window of `size`, at the resolution the game's frames start at.
host::Image drawSplashFrame(const host::WindowSize& size);

}  // namespace sproutle::app
