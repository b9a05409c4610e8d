#include "app/game.h"

namespace sproutle::app {

Game::Game(host::Platform& platform, GameConfig config)
    : sound_(platform), flow_(std::make_unique<GameFlow>(platform, sound_, std::move(config))) {
  flow_->start();
}

}  // namespace sproutle::app
