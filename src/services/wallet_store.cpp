/*
 * Applies the wallet's rules to one in-memory record and writes the whole record after each
 * change. Claims of tiers and daily gifts first mark themselves as taken, then pass the reward to
 * give, which pays it out and saves. Gems gained or spent move pend by the same amount as the
 * balance, so sync can report the difference. Coins never enter the record; they go to the hook.
 */
#include "services/wallet_store.h"

#include <algorithm>
#include <cmath>

#include "services/day_key.h"

namespace sproutle::services {

namespace {

bool contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// A stored step may be out of range (or negative in a damaged record); the cycle wraps either way.
size_t cyclePosition(long long step) {
  // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1 + 7
  // = 6, and 9 gives 2 + 7 = 9, then 2.
  const long long days = static_cast<long long>(dailyGiftCycle().size());
  return static_cast<size_t>(((step % days) + days) % days);
}

}  // namespace

std::string walletStoreKey(const std::string& game) { return "tavimo.tm." + game; }

const std::vector<Reward>& dailyGiftCycle() {
  static const std::vector<Reward> cycle = {Reward::ofGems(10), Reward::ofGems(15), Reward::ofGems(20),
                                            Reward::ofGems(25), Reward::ofGems(30), Reward::ofGems(40),
                                            Reward::ofGems(60)};
  return cycle;
}

WalletStore::WalletStore(host::Store& store, std::string game, WalletHooks hooks)
    : store_(store), key_(walletStoreKey(game)), hooks_(std::move(hooks)) {
  load();
}

const WalletRecord& WalletStore::load() {
  const auto stored = store_.read(key_);
  // A failed read counts as missing text and gives a fresh record.
  record_ = walletRecordFromText(stored.ok ? stored.value : std::nullopt);
  return record_;
}

host::StoreStatus WalletStore::save() { return store_.write(key_, walletRecordToJson(record_).dump()); }

bool WalletStore::owns(const std::string& itemId) const {
  return contains(record_.inv, itemId) || (hooks_.isAlwaysOwned && hooks_.isAlwaysOwned(itemId));
}

void WalletStore::give(const Reward& reward) {
  switch (reward.kind) {
    case Reward::Kind::gems:
      record_.gems += reward.amount;
      record_.pend += reward.amount;
      break;
    case Reward::Kind::coins:
      if (hooks_.addCoins) hooks_.addCoins(reward.amount);
      break;
    case Reward::Kind::item:
      // Checking owns keeps inv free of duplicates and of items everyone has. The claim that led
      // here still counts as used.
      if (!owns(reward.item)) record_.inv.push_back(reward.item);
      break;
  }
  save();
}

bool WalletStore::spend(long long gems) {
  // Refuses before touching anything, so a false result leaves both balance and pend unchanged.
  if (record_.gems < gems) return false;
  record_.gems -= gems;
  record_.pend -= gems;
  save();
  return true;
}

void WalletStore::equip(const std::string& slot, const std::optional<std::string>& itemId) {
  if (itemId) {
    record_.eq[slot] = *itemId;
  } else {
    record_.eq.erase(slot);
  }
  save();
}

// The ordered map keeps its entries in a vector, so adding a new season can move the others. Do
// not hold this reference across a call that may add a key.
SeasonProgress& WalletStore::season(const std::string& seasonKey) { return record_.seasons[seasonKey]; }

long long WalletStore::addPoints(const std::string& seasonKey, double points) {
  SeasonProgress& progress = season(seasonKey);
  // 2.5 points count as 3 and 0.4 as none. A negative amount is ignored, so points never go down
  // here.
  const double rounded = std::floor(points + 0.5);
  if (rounded > 0) progress.pts += static_cast<long long>(rounded);
  save();
  return progress.pts;
}

std::vector<Claimable> WalletStore::claimable(const std::string& seasonKey, const Track& track) {
  // Looking up the season may create it, which is why this method is not const; nothing is saved
  // here.
  const SeasonProgress& progress = season(seasonKey);
  std::vector<Claimable> open;
  for (int tier = 0; tier < static_cast<int>(track.size()); ++tier) {
    if (track[tier].pts > progress.pts) continue;
    if (!contains(progress.free, tier)) open.push_back({tier, TrackColumn::free});
    if (track[tier].premium && !contains(progress.prem, tier)) open.push_back({tier, TrackColumn::premium});
  }
  return open;
}

std::optional<Reward> WalletStore::claim(const std::string& seasonKey, const Track& track, int tier,
                                         TrackColumn column) {
  if (tier < 0 || tier >= static_cast<int>(track.size())) return std::nullopt;
  SeasonProgress& progress = season(seasonKey);
  const TrackTier& opened = track[tier];
  if (progress.pts < opened.pts) return std::nullopt;
  std::vector<int>& claimed = column == TrackColumn::free ? progress.free : progress.prem;
  // Empty when the tier has nothing in the second column, which the next line turns into a
  // refusal.
  const std::optional<Reward> reward = column == TrackColumn::free ? opened.free : opened.premium;
  if (!reward || contains(claimed, tier)) return std::nullopt;
  // Marked before give, because give does the saving: a single write then holds both the claim and
  // its reward.
  claimed.push_back(tier);
  give(*reward);
  return reward;
}

double WalletStore::momentOr(std::optional<double> momentMs) const {
  if (momentMs) return *momentMs;
  return hooks_.nowMs ? hooks_.nowMs() : 0.0;
}

bool WalletStore::dailyReady(std::optional<double> momentMs) const {
  return record_.daily.last != dayKeyOf(momentOr(momentMs));
}

std::optional<Reward> WalletStore::claimDaily(std::optional<double> momentMs) {
  // Settled once, so the readiness check and the stored day agree even if midnight passes between
  // them.
  const double moment = momentOr(momentMs);
  if (!dailyReady(moment)) return std::nullopt;
  const Reward reward = dailyGiftCycle()[cyclePosition(record_.daily.step)];
  record_.daily.last = dayKeyOf(moment);
  // Stored already wrapped: after the seventh gift, step 6 becomes 0 rather than 7.
  record_.daily.step = static_cast<long long>(cyclePosition(record_.daily.step + 1));
  record_.daily.total += 1;
  give(reward);
  return reward;
}

}  // namespace sproutle::services
