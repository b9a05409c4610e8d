// libFuzzer harness for sync replies from the service: a reply is merged into a wallet with gems,
// looks and season progress; a reply that cannot be merged must leave the stored record as it was.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/memory_store.h"
#include "services/sync_rules.h"
#include "services/wallet_store.h"

using namespace sproutle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto reply = nlohmann::ordered_json::parse(reinterpret_cast<const char*>(data),
                                                   reinterpret_cast<const char*>(data) + size, nullptr, false);
  if (reply.is_discarded()) return 0;
  host::MemoryStore store;
  const std::string key = services::walletStoreKey("sproutle");
  store.write(key,
              R"({"v":1,"gems":120,"inv":["hat-a"],"daily":{"last":"2027-01-02","step":3,"total":3},)"
              R"("seasons":{"winter-2026":{"pts":40,"free":[0],"prem":[]}},"pend":20,"synced":true,"seq":4})");
  services::WalletStore wallet(store, "sproutle", {});
  const services::SyncRequest sent =
      services::makeSyncRequest(wallet.record(), "sproutle", "ABCD-EFGH-JKLM-NPQR", "device-1", std::nullopt);
  const std::string before = *store.read(key).value;
  const auto merged =
      services::mergeSyncReply(store, wallet, sent, reply, [](const std::string& id) { return id.size() < 40; });
  if (!merged && *store.read(key).value != before) std::abort();
  return 0;
}
