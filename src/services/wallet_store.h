#pragma once
// The wallet store: the player services' own record and the rules for giving and spending, season
// rewards and the daily gift. Every change is written at once; a failed write is ignored and the
// record in memory stays authoritative.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/store.h"
#include "services/reward.h"
#include "services/track.h"
#include "services/wallet_record.h"

namespace sproutle::services {

std::string walletStoreKey(const std::string& game);  // "tavimo.tm.<game>"

// Day 1 to day 7 of the daily gift cycle.
const std::vector<Reward>& dailyGiftCycle();

struct Claimable {
  int tier = 0;  // index 0 to 9
  TrackColumn column = TrackColumn::free;
  bool operator==(const Claimable&) const = default;
};

struct WalletHooks {
  // Items every player owns without having them in `inv`.
  std::function<bool(const std::string& itemId)> isAlwaysOwned;
  // Coin rewards go to the game; without it they do nothing.
  std::function<void(long long coins)> addCoins;
  // The services clock, for the daily gift when no moment is given.
  std::function<double()> nowMs;
};

class WalletStore {
 public:
  // Loads the record at once.
  WalletStore(host::Store& store, std::string game, WalletHooks hooks);

  const WalletRecord& load();
  host::StoreStatus save();
  const WalletRecord& record() const { return record_; }
  // For sync and the controller's actions, which change the record and then `save`.
  WalletRecord& mutableRecord() { return record_; }

  bool owns(const std::string& itemId) const;
  void give(const Reward& reward);
  bool spend(long long gems);
  void equip(const std::string& slot, const std::optional<std::string>& itemId);

  // The progress of a season key; a missing one is created (and stored with the next write).
  SeasonProgress& season(const std::string& seasonKey);
  long long addPoints(const std::string& seasonKey, double points);
  std::vector<Claimable> claimable(const std::string& seasonKey, const Track& track);
  std::optional<Reward> claim(const std::string& seasonKey, const Track& track, int tier, TrackColumn column);

  bool dailyReady(std::optional<double> momentMs = std::nullopt) const;
  std::optional<Reward> claimDaily(std::optional<double> momentMs = std::nullopt);

 private:
  double momentOr(std::optional<double> momentMs) const;

  host::Store& store_;
  std::string key_;
  WalletHooks hooks_;
  WalletRecord record_;
};

}  // namespace sproutle::services
