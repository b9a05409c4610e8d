/*
 * Builds the parts in dependency order and calls start() last, because start() already runs init
 * on the services through the port set just before.
 */
#include "app/game.h"

namespace sproutle::app {

Game::Game(host::Platform& platform, GameConfig config, services::ServicesSettings servicesSettings)
    : sound_(platform) {
  flow_ = std::make_unique<GameFlow>(platform, sound_, std::move(config));
  services_ = std::make_unique<services::ServicesController>(platform, flow_->layers(), std::move(servicesSettings));
  port_ = std::make_unique<ServicesPort>(*services_);
  flow_->useServices(port_.get());
  flow_->start();
}

}  // namespace sproutle::app
