#pragma once
// What the HUD shows, counted from the garden, and the signature that tells whether it changed.
#include <string>

#include "garden/garden.h"

namespace sproutle::ui {

struct HudCounts {
  int ready = 0;     // owned, planted, fully grown
  int empty = 0;     // owned, no plant
  int thirsty = 0;   // growing (not ready) with at most 1 s of water left
  int finished = 0;  // requests with every crop delivered
  bool operator==(const HudCounts&) const = default;
};

HudCounts countHud(const garden::Garden& g);

// level|xp|coins|ready|empty|thirsty|finished|lastSeed, with the exact numbers.
std::string hudSignature(const garden::Garden& g, const HudCounts& counts);

// The XP fill as a share of the bar, 0 to 1 (full at the top level however far XP grows).
double xpShare(const garden::Garden& g);

}  // namespace sproutle::ui
