#pragma once
// The game's automation commands: `state`, `buttons`, `texts`, `click` and, in developer mode, `dev`.
#include "app/automation.h"
#include "app/game_flow.h"
#include "host/driven_window.h"

namespace sproutle::app {

void addGameCommands(AutomationDriver& driver, GameFlow& flow, host::DrivenWindow& window);

// The game state as the `state` command answers it.
Json gameState(GameFlow& flow);

}  // namespace sproutle::app
