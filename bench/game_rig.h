#pragma once
// The whole game on the headless platform at 560 x 900 over the benchmarks' full garden, on a chosen
// day whose gift was already taken (so no panel opens by itself), run on past its start.
#include <memory>
#include <string>

#include "app/game.h"
#include "full_garden.h"
#include "host/headless_platform.h"
#include "host/memory_store.h"

namespace sproutle::bench {

struct Day {
  double wallStartMs;
  const char* key;  // the local day, as the daily gift records it
};
inline constexpr Day kNewYearsDay{1767225600000, "2026-01-01"};  // midnight: the New Year's confetti falls
inline constexpr Day kWinterNoon{1800446400000, "2027-01-20"};   // 12:00: winter's snow falls

struct GameRig {
  GameRig(double scale, Day day, double runMs)
      : platform(prepared(store, day), host::HeadlessOptions{560, 900, scale, day.wallStartMs}) {
    game = std::make_unique<app::Game>(platform, app::GameConfig{});
    game->flow().useGarden(fullGarden());
    platform.advance(runMs);
  }
  // As the menu's start button does: the menu goes, the garden shows.
  void enterGarden() {
    game->flow().ui().close();
    game->flow().enter();
  }
  static host::Store& prepared(host::Store& store, Day day) {
    store.write("tavimo.tm.sproutle",
                std::string(R"({"v":1,"daily":{"last":")") + day.key + R"(","step":1,"total":1}})");
    return store;
  }

  host::MemoryStore store;
  host::HeadlessPlatform platform;
  std::unique_ptr<app::Game> game;
};

}  // namespace sproutle::bench
