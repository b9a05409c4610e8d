#pragma once
// The HTTPS client on libcurl: one worker thread drives every request through a multi handle;
// completions are handed to the interface thread. Certificates and host names are always
// verified, only https is spoken (also after a redirect), and every request ends: a connect
// time-out of some seconds and an overall time-out of a few minutes.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/http.h"

namespace sproutle::host {

struct CurlHttpSettings {
  std::string caFile;              // PEM bundle to trust instead of the system's; empty: the system's
  double connectTimeoutMs = 10000;
  double totalTimeoutMs = 180000;  // a request given no time-out of its own
  double closingGraceMs = 2000;    // keep-alive requests may finish this long after close()
  std::string userAgent = "sproutle";
};

class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient(CurlHttpSettings settings, PostToInterface post);
  ~CurlHttpClient() override;  // close()
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void send(HttpRequest request, HttpDone done) override;
  int pending() const override { return *pending_; }

  // Closing: requests not marked keep-alive are dropped at once, keep-alive ones get the closing
  // grace to finish; then the worker ends. No completion runs after this. Later sends are dropped.
  void close();

  struct Transfer;

 private:
  void work();
  void admitQueued();
  void finish(Transfer& transfer, int curlCode);
  void dropTransfers(bool keepAliveToo);

  CurlHttpSettings settings_;
  PostToInterface post_;
  std::shared_ptr<std::atomic<int>> pending_ = std::make_shared<std::atomic<int>>(0);

  std::mutex mutex_;  // guards queued_, closing_, closingDeadline_ and the setting of multi_
  std::condition_variable wake_;  // before the first request, and without libcurl, the worker waits on this
  std::vector<std::unique_ptr<Transfer>> queued_;
  bool closing_ = false;
  std::chrono::steady_clock::time_point closingDeadline_;

  // Made by the worker thread for the first request (libcurl is loaded then, off the interface's thread).
  void* multi_ = nullptr;  // CURLM*
  // Worker thread only.
  std::vector<std::unique_ptr<Transfer>> running_;
  std::thread worker_;
};

}  // namespace sproutle::host
