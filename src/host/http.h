#pragma once
// The HTTPS client the player services and the updater use. Requests run off the interface thread;
// their completions always run later on the interface thread, never inside `send`.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sproutle::host {

struct HttpRequest {
  std::string method = "GET";  // "GET" or "POST"
  std::string url;             // https only
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool keepAlive = false;  // may finish while the window closes (given up after at most 2 s)
  bool noCache = false;    // no HTTP cache may answer it
  double timeoutMs = 0;    // whole request; 0: the client's default (a few minutes)
};

struct HttpResponse {
  int status = 0;     // 0: no answer came (network failure, refused certificate, time-out)
  std::string body;
  std::string error;  // why, when status is 0
};

using HttpDone = std::function<void(const HttpResponse& response)>;

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual void send(HttpRequest request, HttpDone done) = 0;
  // Requests sent whose completion has not run yet.
  virtual int pending() const { return 0; }
};

// Hands a completion to the interface thread; false when it is no longer taken (closing).
using PostToInterface = std::function<bool(std::function<void()> task)>;

}  // namespace sproutle::host
