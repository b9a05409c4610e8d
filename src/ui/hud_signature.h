#pragma once
// The HUD's signature written over a kept string: checked every frame, it must not allocate.
#include <string>

#include "garden/garden.h"
#include "ui/hud_counts.h"

namespace sproutle::ui {

// hudSignature(g, counts), written over `into`; once `into` has room, nothing is allocated.
void writeHudSignature(std::string& into, const garden::Garden& g, const HudCounts& counts);

}  // namespace sproutle::ui
