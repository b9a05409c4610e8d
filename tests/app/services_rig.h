#pragma once
// The whole game with its player services on the headless platform, driven through the automation
// commands. The services clock is the platform's virtual wall clock, started on a chosen local day.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/automation.h"
#include "app/game.h"
#include "app/game_commands.h"
#include "host/headless_platform.h"
#include "host/local_time.h"
#include "host/memory_store.h"
#include "services/services_view.h"

namespace sproutle::app::testing {

struct ServicesRig {
  // Starts at 10:00 local time of the day (tests run with TZ unset: local time is UTC).
  explicit ServicesRig(int year, int month, int day, double scale = 1, services::ServicesSettings settings = {})
      : year(year), month(month), day(day), scale(scale), settings(std::move(settings)) {}

  // Stores a wallet record before the start, as a previous run would have left it.
  void storeWallet(const nlohmann::ordered_json& record) { store.write("tavimo.tm.sproutle", record.dump()); }
  void developerMode(const std::string& key = "tavimo.debug") { store.write(key, "1"); }

  Game& start() {
    host::HeadlessOptions options;
    options.width = 560;
    options.height = 900;
    options.scale = scale;
    options.wallStartMs = host::wallMsOfLocal(year, month, day, 10);
    platform = std::make_unique<host::HeadlessPlatform>(store, options);
    game = std::make_unique<Game>(*platform, GameConfig{}, settings);
    addWindowCommands(driver, *platform);
    addGameCommands(driver, game->flow(), *platform, &game->services());
    return *game;
  }

  Json ask(const Json& request) { return Json::parse(driver.answer(request.dump())); }
  Json state() { return ask({{"cmd", "state"}}); }
  Json servicesState() { return state()["services"]; }
  void advance(double ms) { ask({{"cmd", "advance"}, {"ms", ms}}); }
  bool click(const std::string& action, const std::string& arg = {}) {
    Json request{{"cmd", "click"}, {"action", action}};
    if (!arg.empty()) request["arg"] = arg;
    return ask(request)["ok"] == true;
  }

  // Every visible button and text run, as the automation lists them.
  Json buttons() { return ask({{"cmd", "buttons"}})["buttons"]; }
  Json texts() { return ask({{"cmd", "texts"}})["texts"]; }
  // The first visible button with the action (and argument), or null.
  Json button(const std::string& action, const std::string& arg = {}) {
    for (const auto& b : buttons())
      if (b["action"] == action && (arg.empty() || b["arg"] == arg)) return b;
    return nullptr;
  }
  bool showsText(const std::string& text, int layer = -1) {
    for (const auto& t : texts())
      if (t["text"] == text && (layer < 0 || t["layer"] == layer)) return true;
    return false;
  }
  // Texts of one layer, in the order listed.
  std::vector<std::string> textsOf(int layer) {
    std::vector<std::string> out;
    for (const auto& t : texts())
      if (t["layer"] == layer) out.push_back(t["text"]);
    return out;
  }

  // Scrolls the open panel as far down as it goes (buttons below the window are not visible).
  void scrollPanelToEnd() { game->flow().layers().scrollTo(services::kPanelScrollId, 1e9); }

  nlohmann::ordered_json wallet() const {
    return nlohmann::ordered_json::parse(store.values().at("tavimo.tm.sproutle"));
  }

  int year, month, day;
  double scale;
  services::ServicesSettings settings;
  host::MemoryStore store;
  std::unique_ptr<host::HeadlessPlatform> platform;
  std::unique_ptr<Game> game;
  AutomationDriver driver;
};

}  // namespace sproutle::app::testing
