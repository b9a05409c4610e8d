#include "services/cloud_sync.h"

#include "services/sync_rules.h"

namespace sproutle::services {

const char* syncResultText(SyncResult result) {
  switch (result) {
    case SyncResult::ok: return "ok";
    case SyncResult::unknown: return "unknown";
    case SyncResult::offline: break;
  }
  return "offline";
}

CloudSync::CloudSync(host::Store& store, WalletStore& wallet, RandomBytes randomBytes, CloudSyncSettings settings,
                     CloudSyncHooks hooks)
    : store_(store),
      wallet_(wallet),
      randomBytes_(std::move(randomBytes)),
      settings_(std::move(settings)),
      hooks_(std::move(hooks)) {}

bool CloudSync::dirty() const { return isDirty(wallet_.record(), lastSig_); }

// Until the network layer sends requests, every sync answers "offline" and changes nothing.
void CloudSync::sync(std::optional<std::string> /*joinKey*/, bool /*keepAlive*/, std::function<void(SyncResult)> done) {
  if (done) done(SyncResult::offline);
}

}  // namespace sproutle::services
