/*
 * Gives each interface test a small world of its own, in which time moves only when the test
 * advances the platform. The controller gets a table of actions that merely note their names in a
 * shared list, so a test reads what was asked for instead of seeing it carried out. Helpers look
 * up laid-out buttons and texts in the layer stack, and a simulated press uses the same lookup to
 * find where to point. The members depend on one another, so their order of declaration matters.
 */
#pragma once
// A controller on the headless platform with virtual time, a recording action table, the real
// icon set and its own layer stack.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "garden/garden.h"
#include "host/headless_platform.h"
#include "host/memory_store.h"
#include "kit/layers.h"
#include "scene/icons.h"
#include "ui/interface_controller.h"
#include "ui/layer_order.h"

namespace sproutle::ui::testing {

// Built on the first call and then shared by every test in the process. The static keeps the icons
// alive for as long as the controllers' lookups refer to them.
inline const scene::Icons& iconSet() {
  static const scene::Icons icons = scene::buildIcons();
  return icons;
}

inline constexpr const char* kSite = "https://tavimo.com";

struct UiWorld {
  explicit UiWorld(double width = 560, double height = 900) : platform(store, {width, height, 1}) {
    // The layers get the same size and scale as the platform, and get them before the controller
    // is built on top of them.
    layers.resize(width, height, 1);
    ui = std::make_unique<InterfaceController>(platform, layers, garden, settings, recordingActions(),
                                               [](std::string_view name) { return scene::findIcon(iconSet(), name); },
                                               kSite, errors);
  }

  // Each callback only appends its name and arguments, separated by spaces, as in "plantAt 3
  // moonbell". The garden and settings stay as they were, so a test that needs a changed garden
  // must change it itself. The callbacks hold a pointer to this object, which therefore must not
  // move.
  GameActions recordingActions() {
    GameActions a;
    a.enter = [this] { calls.push_back("enter"); };
    a.menu = [this] { calls.push_back("menu"); };
    a.gift = [this] { calls.push_back("gift"); };
    a.persist = [this] { calls.push_back("persist"); };
    a.resetAll = [this] { calls.push_back("resetAll"); };
    a.plantAt = [this](int plot, const std::string& id) { calls.push_back("plantAt " + std::to_string(plot) + " " + id); };
    a.plantAll = [this](const std::string& id) { calls.push_back("plantAll " + id); };
    a.harvestAll = [this] { calls.push_back("harvestAll"); };
    a.waterAll = [this] { calls.push_back("waterAll"); };
    a.buyPlot = [this] { calls.push_back("buyPlot"); };
    a.buyUpgrade = [this](const std::string& id) { calls.push_back("buyUpgrade " + id); };
    a.buyDecor = [this](const std::string& id) { calls.push_back("buyDecor " + id); };
    a.claim = [this](std::int64_t id) { calls.push_back("claim " + std::to_string(id)); };
    a.skip = [this](std::int64_t id) { calls.push_back("skip " + std::to_string(id)); };
    a.clickSound = [this] { calls.push_back("click"); };
    return a;
  }

  // The topmost visible button with that action (and argument, when given).
  std::optional<kit::ButtonInfo> button(const std::string& action, std::optional<std::string> arg = std::nullopt) {
    // Returns the first match, so "topmost" rests on the order in which the layers list their
    // buttons. Without an argument, any button with the action will do.
    for (const kit::ButtonInfo& info : layers.buttons()) {
      if (info.action == action && (!arg || info.arg == *arg)) return info;
    }
    return std::nullopt;
  }

  // Presses the centre of the button, as a player would.
  void press(const std::string& action, std::optional<std::string> arg = std::nullopt) {
    auto info = button(action, arg);
    // A failed assertion leaves only this helper, not the calling test, which runs on without the
    // press having happened.
    ASSERT_TRUE(info) << "no visible button " << action << " " << arg.value_or("");
    // The press goes through the controller but the release goes straight to the layers. Both use
    // the position found beforehand, even if the press changes the layout.
    ui->pointerDown(info->x + info->w / 2, info->y + info->h / 2);
    layers.pointerUp(info->x + info->w / 2, info->y + info->h / 2);
  }

  std::vector<std::string> textsOf(int z) {
    std::vector<std::string> out;
    for (const kit::TextInfo& info : layers.texts()) {
      if (info.layer == z) out.push_back(info.text);
    }
    return out;
  }

  bool showsText(int z, const std::string& text) {
    // Matches a whole text, not a part of one.
    for (const std::string& shown : textsOf(z)) {
      if (shown == text) return true;
    }
    return false;
  }

  std::optional<kit::TextInfo> textInfo(int z, const std::string& text) {
    for (const kit::TextInfo& info : layers.texts()) {
      if (info.layer == z && info.text == text) return info;
    }
    return std::nullopt;
  }

  // Members are built from top to bottom and destroyed in reverse. The store must come before the
  // platform that is constructed with it.
  host::MemoryStore store;
  host::HeadlessPlatform platform;
  // The layers read their time from the platform, so both follow the same virtual clock.
  kit::Layers layers{[this] { return platform.monotonicMs(); }};
  garden::Garden garden{12345};
  Settings settings;
  std::vector<std::string> calls;
  std::ostringstream errors;  // what the controller reports: unknown actions
  // Declared last, so it is destroyed first, while the platform, layers, garden and settings it
  // was given still exist.
  std::unique_ptr<InterfaceController> ui;
};

// GoogleTest constructs a new fixture for each test, so the clock, the recorded calls and the
// toasts start afresh every time.
class UiTest : public ::testing::Test, public UiWorld {};

}  // namespace sproutle::ui::testing
