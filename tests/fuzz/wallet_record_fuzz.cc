// libFuzzer harness for the stored wallet record: read it, use it (the daily gift, gems, season
// claims, a look) and write it back; what is written must be a record that reads again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/memory_store.h"
#include "services/calendar.h"
#include "services/seasons_file.h"
#include "services/track.h"
#include "services/wallet_store.h"

using namespace sproutle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  host::MemoryStore store;
  const std::string key = services::walletStoreKey("sproutle");
  store.write(key, std::string(reinterpret_cast<const char*>(data), size));
  long long coins = 0;
  services::WalletHooks hooks{[](const std::string& id) { return id == "plain"; },
                              [&coins](long long c) { coins += c; }, [] { return 1.8e12; }};
  services::WalletStore wallet(store, "sproutle", hooks);
  const double now = 1.8e12;
  // The season and its track do not depend on the input: made once, so each run is quick.
  static const auto season = services::currentSeason(services::builtInSeasonsFile(), now);
  static const services::Track track = services::buildTrack(season, services::gardenSlots(), "coins");
  static const std::string seasonKey = season ? season->key : "none-2027";
  wallet.claimDaily(now);
  wallet.addPoints(seasonKey, 1e3);
  for (const auto& c : wallet.claimable(seasonKey, track)) wallet.claim(seasonKey, track, c.tier, c.column);
  wallet.spend(wallet.record().gems / 2);
  wallet.equip("fx", "off");

  const auto saved = store.read(key).value;
  if (!saved || nlohmann::ordered_json::parse(*saved, nullptr, false).is_discarded()) std::abort();
  services::walletRecordFromText(saved);
  return 0;
}
