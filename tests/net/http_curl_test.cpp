/*
 * Sends requests with CurlHttpClient to a local HTTPS test service and checks what arrives there,
 * what comes back and how a client closes. A test sends on its own thread; the completion is
 * posted to the mailbox and runs when the test thread empties it, through settleNetwork or runAll.
 * One service process serves the suite, and SetUp puts it back to normal mode, since tests make it
 * slow or failing. An HTTP error status is an answer, while a request that got none ends with
 * status 0 and an error text.
 */
#include "host/http_curl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "app/network_commands.h"
#include "host/task_mailbox.h"
#include "net/service_process.h"

namespace sproutle::host {
namespace {

using testing::ServiceProcess;

class HttpCurlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { service_ = new ServiceProcess(); }
  static void TearDownTestSuite() {
    delete service_;
    service_ = nullptr;
  }
  void SetUp() override { service_->setMode("normal"); }

  std::unique_ptr<CurlHttpClient> client(CurlHttpSettings settings = {}) {
    // An empty caFile means the service's own authority. The cases of plain http and of nobody
    // listening rely on this: a missing bundle cannot be what refuses them.
    if (settings.caFile.empty()) settings.caFile = ServiceProcess::caFile();
    return std::make_unique<CurlHttpClient>(
        settings, [mailbox = mailbox_](std::function<void()> task) { return mailbox->post(std::move(task)); });
  }
  // Sends and waits for the completion, which must come through the mailbox.
  HttpResponse exchange(HttpClient& http, HttpRequest request) {
    std::optional<HttpResponse> answer;
    // The completion writes to a local of this method, so it must have run before exchange
    // returns; settleNetwork answering 0 stands for nothing left open.
    http.send(std::move(request), [&](const HttpResponse& response) {
      EXPECT_EQ(std::this_thread::get_id(), testThread_);
      answer = response;
    });
    EXPECT_FALSE(answer.has_value()) << "a completion ran inside send";
    EXPECT_EQ(app::settleNetwork(&http, *mailbox_, 20000), 0);
    EXPECT_TRUE(answer.has_value());
    return answer.value_or(HttpResponse{});
  }
  static HttpRequest get(const std::string& path) {
    HttpRequest request;
    request.url = service_->url() + path;
    return request;
  }

  static inline ServiceProcess* service_ = nullptr;
  std::shared_ptr<TaskMailbox> mailbox_ = std::make_shared<TaskMailbox>([] {});
  std::thread::id testThread_ = std::this_thread::get_id();
};

TEST_F(HttpCurlTest, PostCarriesHeadersAndBodyAndAnswersOnTheInterfaceThread) {
  auto http = client();
  HttpRequest hello;
  hello.method = "POST";
  hello.url = service_->url() + "/api/hello";
  hello.headers = {{"Content-Type", "text/plain"}};
  hello.body = R"({"g":"sproutle","p":"windows","n":1})";
  const HttpResponse response = exchange(*http, hello);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "{}");
  const auto log = service_->log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back()["path"], "/api/hello");
  EXPECT_EQ(log.back()["type"], "text/plain");
  EXPECT_EQ(log.back()["body"], hello.body);
}

TEST_F(HttpCurlTest, NoCacheRequestsSayNoCache) {
  auto http = client();
  HttpRequest request = get("/seasons.json");
  request.noCache = true;
  EXPECT_EQ(exchange(*http, request).status, 404);  // this service has no seasons file
  // The service logs the no-cache value under "type", the field that holds the content type for
  // the post above.
  EXPECT_EQ(service_->log().back()["type"], "no-cache");
}

TEST_F(HttpCurlTest, ErrorStatusesAreAnswersNotFailures) {
  auto http = client();
  service_->setMode("fail");
  HttpRequest sync = get("/api/sync");
  sync.method = "POST";
  sync.body = "{}";
  const HttpResponse response = exchange(*http, sync);
  EXPECT_EQ(response.status, 500);
  EXPECT_TRUE(response.error.empty());
}

TEST_F(HttpCurlTest, RefusedWithoutAnAnswer) {
  const struct {
    const char* what;
    std::string caFile;
    std::string url;
  } cases[] = {
      {"a certificate from an authority not trusted", ServiceProcess::otherCaFile(), service_->url() + "/api/hello"},
      {"a bundle that does not exist", "/nonexistent/ca.pem", service_->url() + "/api/hello"},
      {"plain http", {}, "http://127.0.0.1:9/api/hello"},
      {"a redirect to plain http", {},
       service_->url() + "/control/redirect?to=http://127.0.0.1:9/seasons.json"},
      {"nobody listening", {}, "https://127.0.0.1:9/api/hello"},
  };
  // In the redirect case the first hop is good https and only the second is refused, so status 0
  // shows that the redirect's own status is not handed on.
  for (const auto& c : cases) {
    CurlHttpSettings settings;
    settings.caFile = c.caFile;
    auto http = client(settings);
    HttpRequest request;
    request.url = c.url;
    const HttpResponse response = exchange(*http, request);
    EXPECT_EQ(response.status, 0) << c.what;
    EXPECT_FALSE(response.error.empty()) << c.what;
  }
}

TEST_F(HttpCurlTest, RedirectsStayOnHttps) {
  auto http = client();
  EXPECT_EQ(exchange(*http, get("/control/redirect?to=" + service_->url() + "/control/log")).status, 200);
}

TEST_F(HttpCurlTest, EveryRequestEndsWithinItsTimeOut) {
  service_->setMode("normal", 3000);
  auto http = client();
  HttpRequest request = get("/seasons.json");
  request.timeoutMs = 300;
  const HttpResponse response = exchange(*http, request);
  EXPECT_EQ(response.status, 0);
  // Matches both "Timed out" and "timed out".
  EXPECT_NE(response.error.find("imed out"), std::string::npos) << response.error;
}

// Closing never waits for an ordinary request, and gives a keep-alive one the closing grace.
TEST_F(HttpCurlTest, ClosingLetsKeepAliveRequestsFinishAndNeverHangs) {
  using Clock = std::chrono::steady_clock;
  // With a grace of 2000 ms, the first request can finish while closing (300), the second is cut
  // off (8000), and the third gets no grace.
  const struct {
    const char* what;
    int slowMs;
    bool keepAlive;
  } cases[] = {
      {"keep-alive, quick service", 300, true},
      {"keep-alive, service slower than the grace", 8000, true},
      {"ordinary request, slow service", 8000, false},
  };
  for (const auto& c : cases) {
    service_->setMode("normal", c.slowMs);
    // Counted before sending, so the wait below ends only when this request has reached the
    // service.
    const size_t before = service_->log().size();
    CurlHttpSettings settings;
    settings.closingGraceMs = 2000;
    auto http = client(settings);
    bool completed = false;
    HttpRequest hello = get("/api/hello");
    hello.method = "POST";
    hello.body = "{}";
    hello.keepAlive = c.keepAlive;
    http->send(hello, [&](const HttpResponse&) { completed = true; });
    // Let the request reach the service before the window closes.
    while (service_->log().size() == before) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto start = Clock::now();
    http->close();
    const double closingMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // 4000 leaves room above the 2000 of grace yet stays under the 8000 a client would need if it
    // waited for the answer.
    EXPECT_LT(closingMs, 4000) << c.what;  // the grace is 2 s; far below the service's delay
    EXPECT_EQ(http->pending(), 0) << c.what;
    // Runs whatever was posted, so a completion that slipped through, even that of the quick
    // request, would set completed here.
    mailbox_->runAll();
    EXPECT_FALSE(completed) << c.what;  // no completion runs once closed
  }
}

TEST_F(HttpCurlTest, SendsAfterClosingAreDropped) {
  auto http = client();
  http->close();
  bool completed = false;
  http->send(get("/control/log"), [&](const HttpResponse&) { completed = true; });
  // Dropped without any completion: a caller that waits for one after close would wait for ever.
  EXPECT_EQ(http->pending(), 0);
  mailbox_->runAll();
  EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace sproutle::host
