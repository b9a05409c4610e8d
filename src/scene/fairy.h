#pragma once
// The fairy helpers: their drawing and their flight around the garden.
#include "host/canvas.h"

namespace sproutle::scene {

// One fairy of size r centred on (x, y); the phase sets how far its wings are spread.
void drawFairy(host::Canvas& canvas, double x, double y, double r, double phase);

struct FairyPlace {
  double x = 0, y = 0;  // centre, logical px
  int frame = 0;        // wing frame, 0 or 1
};

// Where fairy number e flies at Scene time `time`, for a grid of cell c at (ox, oy): a 1 : 1.7
// figure around the grid's centre, higher numbers faster, the wings beating twelve times a second.
FairyPlace fairyPlace(int e, double time, double cell, double ox, double oy);

}  // namespace sproutle::scene
