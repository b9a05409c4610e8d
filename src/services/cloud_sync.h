#pragma once
// Cloud sync of the wallet record with the player key: one request at a time, merged on the
// interface thread, so that gems are counted once across devices and nothing is lost.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/http.h"
#include "host/store.h"
#include "services/player_key.h"
#include "services/sync_rules.h"
#include "services/wallet_store.h"

namespace sproutle::services {

enum class SyncResult { ok, offline, unknown };
const char* syncResultText(SyncResult result);  // "ok", "offline", "unknown"

struct CloudSyncSettings {
  host::HttpClient* http = nullptr;  // none: every sync answers "offline"
  std::string baseUrl;               // empty: nothing is sent anywhere
  std::string game = "sproutle";
};

struct CloudSyncHooks {
  std::function<bool(const std::string& itemId)> inCatalogue;
  // After a successful merge: re-apply worn looks, rebuild the open panel.
  std::function<void()> merged;
};

class CloudSync {
 public:
  CloudSync(host::Store& store, WalletStore& wallet, RandomBytes randomBytes, CloudSyncSettings settings,
            CloudSyncHooks hooks);

  // Starts a sync (a join when `joinKey` is given); `done` runs once with the result, on the
  // interface thread, possibly at once ("offline" when nothing could be sent).
  void sync(std::optional<std::string> joinKey, bool keepAlive, std::function<void(SyncResult)> done);
  bool running() const { return running_; }
  // Never synced, or changed since the last successful sync of this run.
  bool dirty() const;
  const std::string& lastSignature() const { return lastSig_; }

 private:
  host::Store& store_;
  WalletStore& wallet_;
  RandomBytes randomBytes_;
  CloudSyncSettings settings_;
  CloudSyncHooks hooks_;
  void answered(const SyncRequest& sent, const host::HttpResponse& response, const std::function<void(SyncResult)>& done);

  bool running_ = false;
  std::string lastSig_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // completions after destruction do nothing
};

}  // namespace sproutle::services
