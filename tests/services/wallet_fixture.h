#pragma once
// A wallet store over an in-memory store, with the garden's catalogue, a settable clock and a
// coin counter standing in for the game.
#include <memory>

#include "host/local_time.h"
#include "host/memory_store.h"
#include "services/looks_catalogue.h"
#include "services/wallet_store.h"

namespace sproutle::services::testing {

class WalletFixture {
 public:
  WalletFixture() : items(buildCatalogue(gardenSlots(), builtInSeasonsFile().seasons)) {}

  std::unique_ptr<WalletStore> open() {
    WalletHooks hooks;
    hooks.isAlwaysOwned = [this](const std::string& id) {
      const CatalogueItem* item = findItem(items, id);
      return item != nullptr && isAlwaysOwned(*item);
    };
    hooks.addCoins = [this](long long n) { coins += n; };
    hooks.nowMs = [this] { return nowMs; };
    return std::make_unique<WalletStore>(store, "sproutle", hooks);
  }

  nlohmann::ordered_json stored() const {
    return nlohmann::ordered_json::parse(store.values().at("tavimo.tm.sproutle"));
  }
  void setToday(int year, int month, int day) { nowMs = host::wallMsOfLocal(year, month, day, 12); }

  host::MemoryStore store;
  std::vector<CatalogueItem> items;
  long long coins = 0;
  double nowMs = host::wallMsOfLocal(2027, 1, 10, 12);
};

}  // namespace sproutle::services::testing
