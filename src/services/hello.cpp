/*
 * Compares the day kept in the store under the game's key with the current UTC day and, if they
 * differ, stores the new day and hands a JSON ping to the client.
 */
#include "services/hello.h"

#include <nlohmann/json.hpp>

#include "services/day_key.h"

namespace sproutle::services {

std::string helloBody(const std::string& game, bool first) {
  nlohmann::ordered_json body = {{"g", game}, {"p", "windows"}, {"n", first ? 1 : 0}};
  return body.dump();
}

void sendDailyHello(host::Store& store, host::HttpClient* http, const std::string& baseUrl, const std::string& game,
                    double wallClockMs) {
  if (!http || baseUrl.empty()) return;
  const std::string key = kHelloKeyPrefix + game;
  const std::string today = utcDayKeyOf(wallClockMs);
  const host::StoreRead last = store.read(key);
  // A failed read ends the call, while an absent or empty day passes and counts as the first ping.
  if (!last.ok || last.value == today) return;
  const bool first = !last.value || last.value->empty();
  if (!store.write(key, today).ok) return;

  host::HttpRequest ping;
  ping.method = "POST";
  ping.url = baseUrl + "/api/hello";
  ping.headers = {{"Content-Type", "text/plain"}};
  ping.body = helloBody(game, first);
  ping.keepAlive = true;
  http->send(std::move(ping), [](const host::HttpResponse&) {});
}

}  // namespace sproutle::services
