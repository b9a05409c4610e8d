/*
 * Lets code that knows only the PlayerServices interface drive a services::ServicesController.
 * Each override passes its arguments and result straight through, so rules about call order and
 * timing are the controller's own.
 */
#pragma once
// The game flow's port to the player services, served by the services controller.
#include "app/player_services.h"
#include "services/services_controller.h"

namespace sproutle::app {

class ServicesPort : public PlayerServices {
 public:
  // The controller is borrowed, not owned: it must outlive the port.
  explicit ServicesPort(services::ServicesController& controller) : controller_(controller) {}

  void init(const HostRecord& host) override { controller_.init(host); }
  void points(double n) override { controller_.points(n); }
  void autoDaily() override { controller_.autoDaily(); }
  void hello(const std::string& game) override { controller_.hello(game); }
  std::optional<kit::Box> servicesBar() override { return controller_.servicesBar(); }
  void act(const std::string& action, const std::string& arg) override { controller_.act(action, arg); }
  bool ownsLayer(int z) const override { return controller_.ownsLayer(z); }
  bool keyDown(const std::string& key) override { return controller_.keyDown(key); }
  void onHidden() override { controller_.onHidden(); }
  void onVisible() override { controller_.onVisible(); }
  void onResize() override { controller_.onResize(); }
  services::EffectsOverlay* effects() override { return controller_.effects(); }

  // The way past the interface, for callers that need the controller itself; it is the same object
  // the overrides drive, not a copy.
  services::ServicesController& controller() { return controller_; }

 private:
  services::ServicesController& controller_;
};

}  // namespace sproutle::app
