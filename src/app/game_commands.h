#pragma once
// The game's automation commands: `state`, `buttons`, `texts`, `click` and, in developer mode, `dev`.
#include "app/automation.h"
#include "app/game_flow.h"
#include "host/driven_window.h"
#include "services/services_controller.h"

namespace sproutle::app {

// With the player services, `state` tells what they show and `dev` reaches their developer handle
// as members named "services.<name>".
void addGameCommands(AutomationDriver& driver, GameFlow& flow, host::DrivenWindow& window,
                     services::ServicesController* services = nullptr);

// The game state as the `state` command answers it.
Json gameState(GameFlow& flow, const services::ServicesController* services = nullptr);
// What the player services show: panel, shopTab, toasts, fx, updateStatus and notice.
Json servicesState(const services::ServicesController& services);

}  // namespace sproutle::app
