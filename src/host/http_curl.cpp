/*
 * Carries out HTTPS requests on one worker thread and hands each outcome back through post_.
 * send() only queues a transfer under mutex_ and wakes the worker, which moves it to running_,
 * drives it through the multi handle and posts its completion when it ends. pending_ rises in
 * send() and falls when the completion runs, when post_ refuses it or when a running transfer is
 * dropped. close() raises closing_, wakes the worker and joins it, so the destructor frees the
 * multi handle after its last use.
 */
#include "host/http_curl.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace sproutle::host {

// One request with all that libcurl points into while it runs: the body, the receive buffer and
// the error text. It stays at one heap address while its owning pointer moves from queued_ to
// running_, so those pointers hold.
struct CurlHttpClient::Transfer {
  HttpRequest request;
  HttpDone done;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string received;
  char error[CURL_ERROR_SIZE] = {};

  // The easy handle goes first, as it still refers to the header list. A handle added to the multi
  // handle must have been removed from it before this runs.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

namespace {

using Clock = std::chrono::steady_clock;

// May run many times for one answer, each time with the next piece. Returning fewer bytes than
// were given would make libcurl abort the transfer.
size_t collectBody(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

bool isHttpsUrl(const std::string& url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() <= scheme.size()) return false;
  return std::equal(scheme.begin(), scheme.end(), url.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

long wholeMs(double ms) { return static_cast<long>(std::max(1.0, ms)); }

void globalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlHttpClient::CurlHttpClient(CurlHttpSettings settings, PostToInterface post)
    : settings_(std::move(settings)), post_(std::move(post)) {
  worker_ = std::thread([this] { work(); });
}

CurlHttpClient::~CurlHttpClient() {
  close();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlHttpClient::send(HttpRequest request, HttpDone done) {
  if (!isHttpsUrl(request.url)) {
    // Never inside send: the refusal arrives like any other completion.
    ++*pending_;
    HttpResponse refused{0, {}, "only https addresses are used: " + request.url};
    // The task holds its own share of the counter, so it can still count down if it runs after the
    // client is gone.
    auto pending = pending_;
    if (!post_([pending, done = std::move(done), refused] {
          --*pending;
          if (done) done(refused);
        })) {
      --*pending_;
    }
    return;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  transfer->done = std::move(done);
  std::lock_guard lock(mutex_);
  if (closing_) return;
  ++*pending_;
  queued_.push_back(std::move(transfer));
  // The worker may sleep in either of two places: on wake_ before libcurl is up or when it failed
  // to start, in curl_multi_poll afterwards.
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
  wake_.notify_all();
}

void CurlHttpClient::close() {
  {
    std::lock_guard lock(mutex_);
    // Only the first call sets the deadline; the destructor's repeated call does not extend the
    // grace.
    if (!closing_) {
      closing_ = true;
      closingDeadline_ = Clock::now() + std::chrono::milliseconds(wholeMs(settings_.closingGraceMs));
    }
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    wake_.notify_all();
  }
  if (worker_.joinable()) worker_.join();
}

void CurlHttpClient::admitQueued() {
  std::vector<std::unique_ptr<Transfer>> arrived;
  {
    std::lock_guard lock(mutex_);
    // Taken in one swap, so send() is not held up while the handles are set up.
    arrived.swap(queued_);
  }
  for (auto& transfer : arrived) {
    CURL* easy = multi_ ? curl_easy_init() : nullptr;
    if (!easy) {
      // finish() reads the easy handle only on CURLE_OK, so a transfer without one can be passed
      // here.
      finish(*transfer, CURLE_FAILED_INIT);
      continue;
    }
    transfer->easy = easy;
    const HttpRequest& request = transfer->request;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, settings_.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, wholeMs(settings_.connectTimeoutMs));
    const double total = request.timeoutMs > 0 ? request.timeoutMs : settings_.totalTimeoutMs;
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, wholeMs(total));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, settings_.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->received);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

    for (const auto& [name, value] : request.headers) {
      transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
    }
    if (request.noCache) {
      transfer->headers = curl_slist_append(transfer->headers, "Cache-Control: no-cache");
      transfer->headers = curl_slist_append(transfer->headers, "Pragma: no-cache");
    }
    if (request.method == "POST") {
      transfer->headers = curl_slist_append(transfer->headers, "Expect:");  // no wait for 100-continue
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      // The explicit size lets a body contain zero bytes. libcurl does not copy the body, which
      // stays in the transfer's own request.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    } else if (request.method == "GET") {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    running_.push_back(std::move(transfer));
  }
}

void CurlHttpClient::finish(Transfer& transfer, int curlCode) {
  HttpResponse response;
  // CURLE_OK means that an answer arrived, not that it was a good one: a 404 comes through here
  // with its status and body.
  if (curlCode == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    response.body = std::move(transfer.received);
  } else {
    response.error = transfer.error[0] ? transfer.error : curl_easy_strerror(static_cast<CURLcode>(curlCode));
  }
  bool closing;
  {
    std::lock_guard lock(mutex_);
    // Copied out so that post_ is called without holding mutex_. Once closing, even a completed
    // keep-alive request is only counted down; its callback does not run.
    closing = closing_;
  }
  auto pending = pending_;
  if (closing || !post_([pending, done = std::move(transfer.done), response = std::move(response)] {
        --*pending;
        if (done) done(response);
      })) {
    --*pending_;
  }
}

void CurlHttpClient::dropTransfers(bool keepAliveToo) {
  // The kept transfers move to the front in their old order; the rest leave the multi handle
  // before erase destroys them.
  auto kept = std::stable_partition(running_.begin(), running_.end(), [&](const auto& transfer) {
    return transfer->request.keepAlive && !keepAliveToo;
  });
  for (auto it = kept; it != running_.end(); ++it) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), (*it)->easy);
    --*pending_;
  }
  running_.erase(kept, running_.end());
}

void CurlHttpClient::work() {
  // libcurl is loaded for the first request: a run that sends none never loads it.
  {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return closing_ || !queued_.empty(); });
    // Woken by closing with nothing queued. If something is queued, the worker goes on even when
    // closing, so that a keep-alive request still gets its chance.
    if (queued_.empty()) return;
  }
  globalInitOnce();
  CURLM* multi = curl_multi_init();
  {
    std::lock_guard lock(mutex_);
    multi_ = multi;
  }
  if (!multi) {
    // No libcurl: every request fails, as it arrives.
    std::unique_lock lock(mutex_);
    while (true) {
      // admitQueued() and finish() lock mutex_ themselves, so holding it here would deadlock.
      lock.unlock();
      admitQueued();
      lock.lock();
      if (closing_) return;
      wake_.wait(lock, [this] { return closing_ || !queued_.empty(); });
    }
  }
  bool droppedOnClosing = false;
  while (true) {
    admitQueued();
    bool closing;
    Clock::time_point deadline;
    {
      std::lock_guard lock(mutex_);
      closing = closing_;
      deadline = closingDeadline_;
    }
    if (closing) {
      if (!droppedOnClosing) dropTransfers(false);
      droppedOnClosing = true;
      if (running_.empty() || Clock::now() >= deadline) break;
    }

    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      // Read before the handle is removed below, as the message does not outlive that removal.
      const int code = message->data.result;
      auto it = std::find_if(running_.begin(), running_.end(), [&](const auto& t) { return t->easy == easy; });
      if (it == running_.end()) continue;
      curl_multi_remove_handle(multi, easy);
      finish(**it, code);
      running_.erase(it);
    }

    // The poll ends early on network activity or a wake-up. While closing it is cut to the time
    // left: with 300 ms to go it waits at most 300, past the deadline not at all.
    int waitMs = 1000;
    if (closing) {
      auto untilDeadline = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      waitMs = static_cast<int>(std::clamp<long long>(untilDeadline, 0, 1000));
    }
    curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
  }
  // Whatever outlasted the grace is dropped here, on the worker, before the join in close()
  // returns.
  dropTransfers(true);
}

}  // namespace sproutle::host
