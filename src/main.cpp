// sproutle: parses the command line, opens the window (or the headless platform), opens the
// store and runs the game until the window closes.
#include <malloc.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/automation.h"
#include "app/options.h"
#include "app/game.h"
#include "app/game_commands.h"
#include "app/network_commands.h"
#include "app/save_transfer.h"
#include "app/splash_frame.h"
#include "host/data_dir.h"
#include "host/headless_platform.h"
#include "host/http_curl.h"
#include "host/identity.h"
#include "host/instance_lock.h"
#include "host/sdl_platform.h"
#include "host/store_sqlite.h"
#include "host/text.h"
#include "update/program_updates.h"
#include "update/update_settings.h"
#include "services/hello.h"
#include "services/seasons_fetch.h"

using namespace sproutle;

static_assert(std::string_view(SPROUTLE_VERSION) == host::kVersion, "the build's version and the program's differ");

namespace {

// Where the player services live and which certificates are trusted, resolved once at start.
struct Network {
  std::string serviceUrl;
  std::string caFile;
};

// What the update check needs of this run: the program's own arguments, passed on to the
// installer, and the data folder, where the headless program records its hand-off.
struct Launch {
  std::vector<std::string> arguments;
  std::string dataDir;
};

app::GameConfig gameConfig() {
  app::GameConfig config;
  config.siteUrl = SPROUTLE_SITE_URL;
  return config;
}

// Every request goes to the service base URL; with none, its users send nothing.
std::unique_ptr<host::CurlHttpClient> httpClient(const Network& network, std::shared_ptr<host::TaskMailbox> mailbox) {
  host::CurlHttpSettings settings;
  settings.caFile = network.caFile;
  settings.userAgent = std::string(host::kProductName) + "/" + host::kVersion;
  return std::make_unique<host::CurlHttpClient>(
      settings, [mailbox](std::function<void()> task) { return mailbox->post(std::move(task)); });
}

// The player services' network: cloud sync, the seasons refresh and the daily hello, all to the
// service base URL. A run driven by an automation driver sends no hello.
services::ServicesSettings servicesSettings(const app::Options& options, const Network& network,
                                            host::HttpClient* http, host::Platform& platform) {
  services::ServicesSettings settings;
  settings.sync.http = http;
  settings.sync.baseUrl = network.serviceUrl;
  settings.fetchSeasons = [http, url = network.serviceUrl](std::function<void(std::optional<std::string>)> done) {
    services::fetchSeasonsFile(http, url, std::move(done));
  };
  if (!options.automation) {
    settings.dailyHello = [http, url = network.serviceUrl, &platform](const std::string& game) {
      services::sendDailyHello(platform.store(), http, url, game, platform.wallClockMs());
    };
  }
  return settings;
}

// The update check of this run; none without a service base URL (then nothing is sent anywhere).
std::unique_ptr<update::ProgramUpdates> programUpdates(host::HttpClient& http, const Network& network,
                                                       std::shared_ptr<host::TaskMailbox> mailbox,
                                                       std::unique_ptr<update::InstallerHandoff> handoff,
                                                       const Launch& launch) {
  if (network.serviceUrl.empty()) return nullptr;
  update::UpdaterSettings settings{update::updateEndpoint(network.serviceUrl), host::kVersion,
                                   SPROUTLE_UPDATE_PUBLIC_KEY, launch.arguments};
  return std::make_unique<update::ProgramUpdates>(
      http, [mailbox](std::function<void()> task) { return mailbox->post(std::move(task)); }, std::move(handoff),
      std::move(settings));
}

double realWallClockMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

int runHeadless(const app::Options& options, const Network& network, const Launch& launch, host::Store& store) {
  host::HeadlessOptions headless;
  headless.width = options.width;
  headless.height = options.height;
  headless.scale = options.scale;
  headless.wallStartMs = options.nowMs.value_or(realWallClockMs());
  host::registerEmbeddedFonts();  // without them text falls back to the system's sans-serif
  host::HeadlessPlatform platform(store, headless);
  // Closing the client (after the game) lets keep-alive requests finish, for at most 2 s.
  std::unique_ptr<host::CurlHttpClient> http = httpClient(network, platform.mailbox());
  // Without a window the installer is not started: handoff.json records what would have run.
  std::unique_ptr<update::ProgramUpdates> updates =
      programUpdates(*http, network, platform.mailbox(),
                     std::make_unique<update::RecordedInstallerHandoff>(launch.dataDir), launch);
  app::AutomationDriver driver;
  services::ServicesSettings services = servicesSettings(options, network, http.get(), platform);
  services.updates = updates ? &updates->flow() : nullptr;
  // The installer has been handed off: close as the window would, and read no more commands.
  services.exitProgram = [&platform, &driver] {
    platform.close();
    driver.finish();
  };
  app::Game game(platform, gameConfig(), std::move(services));

  if (options.automation) {
    app::addWindowCommands(driver, platform);
    app::addGameCommands(driver, game.flow(), platform, &game.services());
    app::addNetworkCommands(driver, http.get(), platform.mailbox());
    driver.run(std::cin, std::cout);
  } else {
    platform.advance(host::HeadlessPlatform::kFrameMs);  // one frame, then done
  }
  platform.close();
  return 0;
}

int runWindow(const app::Options& options, const Network& network, const Launch& launch, host::Store& store) {
  app::AutomationDriver driver;  // outlives the platform: the stdin reader answers through it
  host::SdlWindowOptions windowOptions{options.width, options.height, options.nowMs, {}};
  // The splash shows while the game sets itself up; its first frame has the splash on top as well.
  // It is drawn (and the fonts found) on another thread while the window system starts, at the size
  // the window is asked for.
  const host::WindowSize asked = host::SdlPlatform::askedSize(windowOptions);
  host::Image splash;
  host::readTextLanguage();
  windowOptions.alongside = [&splash, asked] {
    host::registerEmbeddedFonts();
    splash = app::drawSplashFrame(asked);
  };
  std::string error;
  std::unique_ptr<host::SdlPlatform> platform = host::SdlPlatform::create(store, windowOptions, error);
  if (!platform) {
    std::cerr << "sproutle could not start: " << error << std::endl;
    return 1;
  }
  // The display's density or a window manager gave the window another size.
  if (platform->windowSize() != asked) splash = app::drawSplashFrame(platform->windowSize());
  platform->present(splash);
  splash = host::Image();  // the window keeps it while it is shown, no longer
  std::unique_ptr<host::CurlHttpClient> http = httpClient(network, platform->mailbox());
  std::unique_ptr<update::ProgramUpdates> updates =
      programUpdates(*http, network, platform->mailbox(), update::systemInstallerHandoff(), launch);
  services::ServicesSettings services = servicesSettings(options, network, http.get(), *platform);
  services.updates = updates ? &updates->flow() : nullptr;
  host::SdlPlatform* window = platform.get();
  services.exitProgram = [window] { window->close(); };  // the installer has started
  app::Game game(*platform, gameConfig(), std::move(services));
  if (options.automation) {
    app::addWindowCommands(driver, *platform);
    app::addGameCommands(driver, game.flow(), *platform, &game.services());
    app::addNetworkCommands(driver, http.get(), platform->mailbox());
    app::startStdinReader(driver, platform->mailbox(), [window] { window->close(); });
  }
  platform->run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Pictures are large and come and go: with a fixed threshold each lives in its own mapping, which
  // goes back to the system with it (left alone, the allocator raises the threshold after the first
  // large free and keeps freed pictures resident in the heap).
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  app::ParsedOptions parsed = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) {
    std::cerr << "sproutle: " << parsed.error << "\n(sproutle --help lists the options)\n";
    return 2;
  }
  const app::Options& options = *parsed.options;
  if (options.help) {
    std::cout << app::usageText();
    return 0;
  }
  if (options.version) {
    std::cout << app::versionText() << std::endl;
    return 0;
  }

  Network network;
  std::string urlError;
  network.serviceUrl = app::resolveServiceUrl(options, std::getenv("SPROUTLE_SERVICE_URL"), SPROUTLE_SERVICE_URL, urlError);
  if (!urlError.empty()) {
    std::cerr << "sproutle: " << urlError << "\n";
    return 2;
  }
  network.caFile = app::resolveCaFile(options, std::getenv("SPROUTLE_CA_FILE"));

  Launch launch{std::vector<std::string>(argv + 1, argv + argc),
                options.dataDir.empty() ? host::defaultDataDir() : options.dataDir};
  // Two copies on one folder would each save over the other's progress.
  host::InstanceLock lock;
  if (host::createPrivateFolder(launch.dataDir).empty() && !lock.acquire(launch.dataDir)) {
    std::cerr << "sproutle could not start: it is already running" << std::endl;
    return 1;
  }
  host::SqliteStore store(launch.dataDir);
  if (store.refused()) {
    std::cerr << "sproutle could not start: " << store.openError() << std::endl;
    return 1;
  }
  if (store.readOnly()) {
    std::cerr << "sproutle: progress cannot be saved, the save cannot be written (" << store.readOnlyReason() << ")"
              << std::endl;
  }
  if (!options.exportSave.empty()) return app::exportSave(store, options.exportSave, realWallClockMs(), std::cout, std::cerr);
  if (!options.importSave.empty()) return app::importSave(store, options.importSave, realWallClockMs(), std::cout, std::cerr);
  return options.headless ? runHeadless(options, network, launch, store) : runWindow(options, network, launch, store);
}
