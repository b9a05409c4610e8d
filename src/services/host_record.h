#pragma once
// The game as the player services see it: who it is, where a look can be worn, and the few
// operations the services may call on it. The services reach the game through nothing else.
#include <functional>
#include <string>
#include <vector>

#include "host/canvas.h"
#include "services/looks_catalogue.h"

namespace sproutle::services {

struct HostRecord {
  std::string game = "sproutle";   // names the wallet store; sent by sync
  std::string title = "sproutle";  // the game's title inside services texts
  std::string version = "0.2.4";
  std::string coinName = "coins";  // not empty: coin rewards of the track pay the game's coins
  std::vector<Slot> slots = gardenSlots();
  std::function<void(long long coins)> addCoins;
  // Wears the item in the slot; none goes back to the game's own look.
  std::function<void(const std::string& slot, const CatalogueItem* item)> apply;
  std::function<void()> onClose;  // after the panel layer has closed
  std::function<void()> onOpen;   // when the panel layer opens from hidden
  // May paint an item's tile itself (0, 0, w, h in logical units); true when it did.
  using Preview =
      std::function<bool(const std::string& slot, const CatalogueItem& item, host::Canvas& canvas, double w, double h)>;
  Preview preview;
};

}  // namespace sproutle::services
