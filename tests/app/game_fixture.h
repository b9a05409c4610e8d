#pragma once
// A whole game on the headless platform with virtual time and an in-memory store.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_flow.h"
#include "app/save_record.h"
#include "app/services_port.h"
#include "host/headless_platform.h"
#include "host/memory_store.h"
#include "sound/sound_engine.h"

namespace sproutle::app::testing {

// 2026-03-10 09:00:00 UTC; tests run with TZ unset, so local time is UTC.
inline constexpr double kStartMs = 1773133200000;

struct GameRig {
  explicit GameRig(host::HeadlessOptions options = {}) {
    if (options.wallStartMs == host::HeadlessOptions{}.wallStartMs) options.wallStartMs = kStartMs;
    platform = std::make_unique<host::HeadlessPlatform>(store, options);
    sound = std::make_unique<sound::SoundEngine>(*platform);
  }

  // Starts the game, recording the start-up steps; with the player services when asked.
  GameFlow& start(bool withServices = false) {
    GameConfig config;
    config.trace = [this](std::string_view step) { steps.emplace_back(step); };
    flow = std::make_unique<GameFlow>(*platform, *sound, config);
    if (withServices) {
      services = std::make_unique<services::ServicesController>(*platform, flow->layers());
      port = std::make_unique<ServicesPort>(*services);
      flow->useServices(port.get());
    }
    flow->start();
    return *flow;
  }

  // Stores a save record as if the game had been closed at `lastSeenMs`.
  void storeSave(const garden::Garden& garden, double lastSeenMs, const std::string& gift = "") {
    garden::Garden copy = garden;
    store.write(saveKey, saveRecordText(copy, lastSeenMs, gift, {}));
  }

  nlohmann::json savedRecord() {
    auto read = store.read(saveKey);
    return read.value ? nlohmann::json::parse(*read.value) : nlohmann::json();
  }

  host::MemoryStore store;
  std::unique_ptr<host::HeadlessPlatform> platform;
  std::unique_ptr<sound::SoundEngine> sound;
  std::unique_ptr<GameFlow> flow;
  std::unique_ptr<services::ServicesController> services;  // drawn into the flow's layers: goes first
  std::unique_ptr<ServicesPort> port;
  std::vector<std::string> steps;
};

// The note's body as plain text.
inline std::string noteText(GameFlow& flow) {
  const auto* note = flow.ui().shownNote();
  if (!note) return {};
  std::string text;
  for (const auto& span : note->body) text += span.text;
  return text;
}

}  // namespace sproutle::app::testing
