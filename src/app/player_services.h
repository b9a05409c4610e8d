#pragma once
// What the game flow reaches of the player services, and what it lends them. Until the services
// exist the game runs without them: every call below is skipped when none is given.
#include <optional>
#include <string>

#include "kit/box.h"
#include "services/effects_overlay.h"
#include "services/host_record.h"

namespace sproutle::app {

// The game as the player services see it.
using HostRecord = services::HostRecord;

class PlayerServices {
 public:
  virtual ~PlayerServices() = default;
  virtual void init(const HostRecord& host) = 0;
  virtual void points(double n) = 0;  // season points for play
  virtual void autoDaily() = 0;       // may open the daily gift panel
  virtual void hello(const std::string& game) = 0;  // the once-a-day anonymous hello

  // The column of the menu screen; none before init.
  virtual std::optional<kit::Box> servicesBar() = 0;
  // A press on a services button (in the bar or on the services' own layers).
  virtual void act(const std::string& action, const std::string& arg) = 0;
  virtual bool ownsLayer(int z) const = 0;
  // True when the key stopped at the services (their key field has the focus).
  virtual bool keyDown(const std::string& key) = 0;
  virtual void onHidden() = 0;
  virtual void onVisible() = 0;
  virtual void onResize() = 0;
  virtual services::EffectsOverlay* effects() = 0;  // none before init
};

}  // namespace sproutle::app
