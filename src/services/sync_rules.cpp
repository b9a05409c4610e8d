/*
 * Decides what a sync sends and folds the reply back into the wallet record. makeSyncRequest takes
 * a snapshot of the record without changing it; the same request must be handed to mergeSyncReply
 * with its reply, since the merge subtracts exactly what was sent. Merging only adds items and
 * claims, keeps the larger points and takes a later daily gift. The signature it answers is what
 * isDirty later compares the record with.
 */
#include "services/sync_rules.h"

#include <algorithm>

#include "services/player_key.h"

namespace sproutle::services {

using nlohmann::ordered_json;

namespace {

template <typename T>
bool contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Adds what is absent and removes nothing: local 0, 2 with remote 2, 3 becomes 0, 2, 3.
void uniteTiers(std::vector<int>& local, const ordered_json& remote) {
  for (int tier : tierIndexes(remote)) {
    if (!contains(local, tier)) local.push_back(tier);
  }
}

void mergeInventory(WalletRecord& record, const ordered_json& remoteInv,
                    const std::function<bool(const std::string&)>& inCatalogue) {
  for (const auto& id : remoteInv) {
    if (!id.is_string()) continue;
    const auto& itemId = id.get_ref<const std::string&>();
    // Without a catalogue function no item is added. Items already in the record stay, known to
    // the catalogue or not.
    if (!contains(record.inv, itemId) && inCatalogue && inCatalogue(itemId)) record.inv.push_back(itemId);
  }
}

void mergeSeasons(WalletRecord& record, const ordered_json& remoteSeasons) {
  if (!remoteSeasons.is_object()) return;
  for (const auto& [key, remote] : remoteSeasons.items()) {
    SeasonProgress& local = record.seasons[key];
    if (!remote.is_object()) continue;
    // Missing or unreadable points count as 0, so the larger-of-two below keeps the local value.
    const long long remotePts = remote.contains("pts") ? wholeNumber(remote["pts"]).value_or(0) : 0;
    local.pts = std::max(local.pts, remotePts);
    if (remote.contains("free")) uniteTiers(local.free, remote["free"]);
    if (remote.contains("prem")) uniteTiers(local.prem, remote["prem"]);
  }
}

void mergeDaily(WalletRecord& record, const ordered_json& remoteDaily) {
  if (!remoteDaily.is_object()) return;
  const auto last = remoteDaily.find("last");
  if (last == remoteDaily.end() || !last->is_string()) return;
  const auto& remoteLast = last->get_ref<const std::string&>();
  // Days are compared as text, which relies on a format that sorts in date order. On the same day
  // the local record stays.
  if (remoteLast.empty() || remoteLast <= record.daily.last) return;
  const auto count = [&](const char* name) {
    auto it = remoteDaily.find(name);
    return it == remoteDaily.end() ? 0 : wholeNumber(*it).value_or(0);
  };
  // Day and counts are replaced together, so they always come from the same side.
  record.daily = {remoteLast, count("step"), count("total")};
}

}  // namespace

SyncRequest makeSyncRequest(const WalletRecord& record, const std::string& game, const std::string& playerKey,
                            const std::string& deviceId, const std::optional<std::string>& joinKey) {
  SyncRequest request;
  const bool join = joinKey.has_value();
  request.joinKey = joinKey;
  // With 120 gems of which 20 are unreported, a synced record sends 20; a first sync or a join
  // sends 120. pend is noted as 20 in each case.
  request.delta = record.synced && !join ? record.pend : record.gems;
  request.pend = record.pend;
  // The record takes this number only when a reply is merged, so a retry after a failure carries
  // the same one.
  request.seq = join ? 1 : record.seq + 1;
  request.body = {{"game", game},
                  {"delta", request.delta},
                  {"seq", request.seq},
                  {"inv", record.inv},
                  {"seasons", seasonsToJson(record.seasons)},
                  {"daily", dailyToJson(record.daily)},
                  {"join", join},
                  {"player", join ? *joinKey : playerKey},
                  {"device", deviceId}};
  return request;
}

bool isMergeableSyncReply(const ordered_json& reply) {
  if (!reply.is_object()) return false;
  auto gems = reply.find("gems");
  auto inv = reply.find("inv");
  return gems != reply.end() && wholeNumber(*gems).has_value() && inv != reply.end() && inv->is_array();
}

std::optional<std::string> mergeSyncReply(host::Store& store, WalletStore& wallet, const SyncRequest& sent,
                                          const ordered_json& reply,
                                          const std::function<bool(const std::string&)>& inCatalogue) {
  if (!isMergeableSyncReply(reply)) return std::nullopt;
  if (sent.joinKey) adoptJoinedKey(store, *sent.joinKey);

  WalletRecord& record = wallet.mutableRecord();
  // Must come before the balance is worked out. If 20 were sent and pend has since grown to 25, 5
  // remain; a reply of 300 then gives 305. Using the old pend would count the 20 twice.
  record.pend -= sent.pend;
  record.gems = std::max(0LL, *wholeNumber(reply["gems"]) + record.pend);
  record.synced = true;
  record.seq = sent.seq;
  mergeInventory(record, reply["inv"], inCatalogue);
  if (reply.contains("seasons")) mergeSeasons(record, reply["seasons"]);
  if (reply.contains("daily")) mergeDaily(record, reply["daily"]);

  wallet.save();
  // Taken after all merging, so the merge itself doesn't make the record look changed.
  return dirtySignature(record);
}

std::string dirtySignature(const WalletRecord& record) {
  return std::to_string(record.pend) + "|" + std::to_string(record.inv.size()) + "|" +
         seasonsToJson(record.seasons).dump() + "|" + record.daily.last;
}

bool isDirty(const WalletRecord& record, const std::string& lastSignature) {
  // An empty last signature never matches, because a real one contains separators.
  return !record.synced || dirtySignature(record) != lastSignature;
}

}  // namespace sproutle::services
