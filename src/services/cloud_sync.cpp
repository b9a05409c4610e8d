/*
 * Posts the wallet record to the sync server and merges the reply into it, one request at a time.
 * sync decides whether a request may go, builds it and sends it; the reply reaches answered, which
 * sorts out failures and hands the rest to mergeSyncReply. The signature from a successful merge
 * is kept in lastSig_, which dirty checks the record against, so a failed sync leaves that mark
 * unchanged.
 */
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

void CloudSync::sync(std::optional<std::string> joinKey, bool keepAlive, std::function<void(SyncResult)> done) {
  const auto offline = [&] {
    if (done) done(SyncResult::offline);
  };
  const bool join = joinKey.has_value();
  // A call made while another sync runs is answered offline at once, not queued. Joining needs no
  // active key, because the join key is sent and the player stays empty.
  if (running_ || (!join && !isKeyActive(store_))) return offline();
  // Made when first needed (the first sync after `makekey`), also when no request can go.
  const std::string player = join ? std::string() : playerKey(store_, randomBytes_);
  const std::string device = deviceId(store_, randomBytes_);
  if ((!join && player.empty()) || device.empty()) return offline();
  if (!settings_.http || settings_.baseUrl.empty()) return offline();

  // Set before sending, so it is right even if the answer comes from within send.
  running_ = true;
  SyncRequest sent = makeSyncRequest(wallet_.record(), settings_.game, player, device, joinKey);
  host::HttpRequest request;
  request.method = "POST";
  request.url = settings_.baseUrl + "/api/sync";
  request.headers = {{"Content-Type", "application/json"}};
  request.body = sent.body.dump();
  request.keepAlive = keepAlive;
  std::weak_ptr<bool> alive = alive_;
  // The request travels with the callback, so the reply is merged against what was really sent.
  // Once alive_ has expired, the callback returns without touching `this` or calling done.
  settings_.http->send(std::move(request), [this, alive, sent = std::move(sent), done = std::move(done)](
                                               const host::HttpResponse& response) {
    if (alive.expired()) return;
    answered(sent, response, done);
  });
}

void CloudSync::answered(const SyncRequest& sent, const host::HttpResponse& response,
                         const std::function<void(SyncResult)>& done) {
  // Cleared before anything else, so every outcome permits another sync, even one started from
  // done or the merged hook.
  running_ = false;
  const auto answer = [&](SyncResult result) {
    if (done) done(result);
  };
  if (response.status == 404) return answer(SyncResult::unknown);
  if (response.status < 200 || response.status > 299) return answer(SyncResult::offline);
  // With exceptions turned off, malformed JSON comes back as a discarded value.
  const auto reply = nlohmann::ordered_json::parse(response.body, nullptr, false);
  if (reply.is_discarded()) return answer(SyncResult::offline);
  // A reply without numeric gems or a list of items leaves the record as it was.
  const std::optional<std::string> signature = mergeSyncReply(store_, wallet_, sent, reply, hooks_.inCatalogue);
  if (!signature) return answer(SyncResult::offline);
  // Stored before the hook runs, so a dirty check made inside it uses the new signature.
  lastSig_ = *signature;
  if (hooks_.merged) hooks_.merged();
  answer(SyncResult::ok);
}

}  // namespace sproutle::services
