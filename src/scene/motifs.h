#pragma once
// The thirteen motif emblems, the star path and the item tile. The garden's ornament and the
// player services (tiles, particles) both draw them.
#include <string>

#include "host/canvas.h"
#include "scene/cosmetics.h"

namespace sproutle::scene {

// Starts a new path holding a closed star of `points` points: vertex 0 straight up, outer radius r,
// inner radius r * inner.
void starPath(host::Canvas& canvas, double x, double y, double r, int points = 5, double inner = 0.45);

// Draws one motif centred on (x, y) with size s in the canvas's current coordinates; c2 empty means
// c1. An unknown name draws nothing. The canvas state is left as it was.
void drawMotif(host::Canvas& canvas, const std::string& motif, double x, double y, double s,
               const std::string& c1, const std::string& c2 = {});

bool isMotifName(const std::string& motif);

// The square picture of an item or a season filling (0, 0, w, h): a diagonal gradient, a gold frame
// for the "deluxe" and "supporter" styles, a faint pattern of six motifs and the motif in the middle.
void drawItemTile(host::Canvas& canvas, double w, double h, const Palette& palette, const std::string& motif,
                  const std::string& style);

}  // namespace sproutle::scene
