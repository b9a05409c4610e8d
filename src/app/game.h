#pragma once
// The whole game on one platform: the sound engine, the game flow and the player services, started
// in order.
#include <memory>

#include "app/game_flow.h"
#include "app/services_port.h"
#include "host/platform.h"
#include "services/services_controller.h"
#include "sound/sound_engine.h"

namespace sproutle::app {

class Game {
 public:
  Game(host::Platform& platform, GameConfig config, services::ServicesSettings servicesSettings = {});
  GameFlow& flow() { return *flow_; }
  services::ServicesController& services() { return *services_; }

 private:
  sound::SoundEngine sound_;
  std::unique_ptr<GameFlow> flow_;
  // The services draw into the flow's layers, so they go first.
  std::unique_ptr<services::ServicesController> services_;
  std::unique_ptr<ServicesPort> port_;
};

}  // namespace sproutle::app
