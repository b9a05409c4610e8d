#pragma once
// The seasons refresh's request: one GET of the service's seasons file per start. Without a client
// or a base URL nothing is sent.
#include <functional>
#include <optional>
#include <string>

#include "host/http.h"

namespace sproutle::services {

// GET base + "/seasons.json", past any HTTP cache, one attempt. `done` runs on the interface thread
// with the body of a success reply, or none on any failure; it never runs without a network.
void fetchSeasonsFile(host::HttpClient* http, const std::string& baseUrl,
                      std::function<void(std::optional<std::string> body)> done);

}  // namespace sproutle::services
