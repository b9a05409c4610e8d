#pragma once
// The three plot tiles, each drawn into a t x t image.
#include "host/canvas.h"

namespace sproutle::scene {

host::Image makeSoilTile(int t);
host::Image makeWetTile(int t);
// Only a dashed outline: the garden bed shows through.
host::Image makeLockedTile(int t);

}  // namespace sproutle::scene
