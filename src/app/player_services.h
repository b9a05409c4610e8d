#pragma once
// What the game flow reaches of the player services, and what it lends them. Until the services
// exist the game runs without them: every call below is skipped when none is given.
#include <functional>
#include <string>
#include <vector>

namespace sproutle::app {

struct ServiceSlot {
  std::string id, name, one;
};

// The game as the player services see it.
struct HostRecord {
  std::string game = "sproutle";
  std::string title = "sproutle";
  std::string version = "0.2.4";
  std::string coinName = "coins";
  std::vector<ServiceSlot> slots{{"garden", "Garden colours", "garden"}, {"ornament", "Ornaments", "ornament"}};
  std::function<void(double coins)> addCoins;
  // Wears a look in a slot; an empty item id takes it off. The services give the item's palette
  // and motif through `itemLook`.
  std::function<void(const std::string& slot, const std::string& itemId)> apply;
  std::function<void()> onClose;
};

class PlayerServices {
 public:
  virtual ~PlayerServices() = default;
  virtual void init(const HostRecord& host) = 0;
  virtual void points(double n) = 0;  // season points for play
  virtual void autoDaily() = 0;       // may open the daily gift panel
  virtual void hello(const std::string& game) = 0;  // the once-a-day anonymous hello
};

}  // namespace sproutle::app
