#pragma once
// The auto-player: one step of the garden as a sensible player would play it. A developer aid,
// never called by the game itself; it uses only the garden's public actions.
#include "garden/garden.h"

namespace sproutle::garden {

struct BotOptions {
  bool water = true;  // no: the step leaves watering alone
};

void botStep(Garden& garden, const BotOptions& options = {});

}  // namespace sproutle::garden
