// A menu frame while a cloud sync waits on a service that never answers, against the same frame
// with no request in flight: the interface thread never waits on the network, so both cost the same.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "app/game.h"
#include "host/headless_platform.h"
#include "host/http_curl.h"
#include "host/memory_store.h"
#include "services/cloud_sync.h"
#include "services/player_key.h"

using namespace sproutle;

namespace {

// A TCP port that takes connections into its backlog and never says a word: a request to it stays
// in flight (in the TLS handshake) until its time-out.
class SilentListener {
 public:
  SilentListener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd_, 16);
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~SilentListener() { close(fd_); }
  std::string url() const { return "https://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

struct Rig {
  explicit Rig(bool syncInFlight) : platform(store, host::HeadlessOptions{560, 900, 2}) {
    game = std::make_unique<app::Game>(platform, app::GameConfig{});
    platform.advance(2000);  // past the splash
    wallet = std::make_unique<services::WalletStore>(walletStore, "sproutle", services::WalletHooks{});
    services::turnKeyActiveOn(walletStore);
    sync = std::make_unique<services::CloudSync>(
        walletStore, *wallet, [](std::uint8_t* out, std::size_t n) { std::fill(out, out + n, 7); },
        services::CloudSyncSettings{&http, listener.url(), "sproutle"}, services::CloudSyncHooks{});
    if (syncInFlight) sync->sync(std::nullopt, false, {});
  }
  host::MemoryStore store, walletStore;
  host::HeadlessPlatform platform;
  SilentListener listener;
  host::CurlHttpClient http{host::CurlHttpSettings{},
                            [mailbox = platform.mailbox()](std::function<void()> task) { return mailbox->post(std::move(task)); }};
  std::unique_ptr<app::Game> game;
  std::unique_ptr<services::WalletStore> wallet;
  std::unique_ptr<services::CloudSync> sync;
};

void BM_MenuFrame(benchmark::State& state) {
  const bool inFlight = state.range(0) != 0;
  Rig rig(inFlight);
  for (auto _ : state) rig.platform.advance(host::HeadlessPlatform::kFrameMs);
  state.counters["requests_in_flight"] = rig.http.pending();
  state.SetLabel(inFlight ? "a sync waiting on a silent service" : "no request");
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
