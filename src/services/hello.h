#pragma once
// The daily hello: one anonymous ping per UTC day and game, telling the service the game was opened
// on this platform and whether for the first time ever. Without a client or a base URL nothing is sent.
#include <string>

#include "host/http.h"
#include "host/store.h"

namespace sproutle::services {

inline constexpr const char* kHelloKeyPrefix = "tavimo.hello.";

// The ping's body: {"g": game, "p": "windows", "n": 1 on the very first ping, else 0}.
std::string helloBody(const std::string& game, bool first);

// Once per UTC day: the day is stored before the ping goes (so a failed ping is not retried), then
// the ping is sent with keep-alive and its answer ignored. A store failure sends nothing. The
// caller leaves it out in developer mode and under an automation driver.
void sendDailyHello(host::Store& store, host::HttpClient* http, const std::string& baseUrl, const std::string& game,
                    double wallClockMs);

}  // namespace sproutle::services
