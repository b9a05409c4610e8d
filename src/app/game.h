#pragma once
// The whole game on one platform: the sound engine and the game flow, started in order.
#include <memory>

#include "app/game_flow.h"
#include "host/platform.h"
#include "sound/sound_engine.h"

namespace sproutle::app {

class Game {
 public:
  Game(host::Platform& platform, GameConfig config);
  GameFlow& flow() { return *flow_; }

 private:
  sound::SoundEngine sound_;
  std::unique_ptr<GameFlow> flow_;
};

}  // namespace sproutle::app
