#pragma once
// What cloud sync sends and how a successful reply is merged into the wallet record, so that gems
// are counted once across devices and looks and claims are never lost.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "host/store.h"
#include "services/wallet_store.h"

namespace sproutle::services {

struct SyncRequest {
  long long delta = 0;  // gems the service adds to the account
  long long pend = 0;   // the unreported gems of the record when the request was made
  long long seq = 0;
  std::optional<std::string> joinKey;
  nlohmann::ordered_json body;
};

// `delta` is the unreported `pend` once the record has synced (and this is no join), else the
// whole balance; `seq` is the record's plus 1, or 1 for a join. `player` is the join key for a
// join, this device's key otherwise.
SyncRequest makeSyncRequest(const WalletRecord& record, const std::string& game, const std::string& playerKey,
                            const std::string& deviceId, const std::optional<std::string>& joinKey);

// A success reply carries a numeric `gems` and a list `inv`; anything else must leave the record as it was.
bool isMergeableSyncReply(const nlohmann::ordered_json& reply);

// Merges a success reply, in order: the joined key is adopted, then gems: `pend` falls by the
// `pend` that went with the request (never by more: a join sends the whole balance, and those gems
// stay this device's) and what changed while the request was in flight stays in it, the inventory (items unknown to the catalogue dropped), the seasons
// (larger points, claims united) and a later daily gift; the record is written. Answers the new
// dirty signature, or none (and nothing changed) for a reply that cannot be merged.
std::optional<std::string> mergeSyncReply(host::Store& store, WalletStore& wallet, const SyncRequest& sent,
                                          const nlohmann::ordered_json& reply,
                                          const std::function<bool(const std::string& itemId)>& inCatalogue);

// pend "|" number of items "|" seasons as JSON "|" last daily gift day.
std::string dirtySignature(const WalletRecord& record);
// Never synced, or changed since the last successful sync of this run.
bool isDirty(const WalletRecord& record, const std::string& lastSignature);

}  // namespace sproutle::services
