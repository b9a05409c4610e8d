/*
 * Requests the seasons file and hands over its raw text, leaving validation to the receiver.
 */
#include "services/seasons_fetch.h"

namespace sproutle::services {

void fetchSeasonsFile(host::HttpClient* http, const std::string& baseUrl,
                      std::function<void(std::optional<std::string> body)> done) {
  // Returning here leaves done uncalled, so callers cannot wait on it.
  if (!http || baseUrl.empty()) return;
  host::HttpRequest request;
  request.url = baseUrl + "/seasons.json";
  request.noCache = true;
  // The callback moves into the handler because the reply may arrive after this function returns.
  http->send(std::move(request), [done = std::move(done)](const host::HttpResponse& response) {
    if (!done) return;
    if (response.status >= 200 && response.status <= 299) {
      done(response.body);
    } else {
      done(std::nullopt);
    }
  });
}

}  // namespace sproutle::services
