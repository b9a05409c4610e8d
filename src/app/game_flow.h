#pragma once
// The game's main line: starts every part in a fixed order, holds the garden, the settings and the
// mode, owns the actions the interface calls, turns garden events into feedback, routes input on
// the garden, catches up absences and decides when the save record is written.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/frame_driver.h"
#include "app/player_services.h"
#include "app/save_keeper.h"
#include "garden/garden.h"
#include "host/platform.h"
#include "kit/layers.h"
#include "scene/icons.h"
#include "scene/scene.h"
#include "services/effects_overlay.h"
#include "sound/sound_engine.h"
#include "ui/format.h"
#include "ui/interface_controller.h"
#include "ui/settings.h"

namespace sproutle::app {

inline constexpr const char* debugKey = "sproutle.debug";
inline constexpr double absenceThreshold = 60;  // seconds: shorter absences are ticked at once

struct GameConfig {
  std::string siteUrl = "https://tavimo.com";
  PlayerServices* services = nullptr;  // none: the game runs without the player services
  // Called with the name of each start-up step as it runs (tests follow the order with it).
  std::function<void(std::string_view step)> trace;
};

class GameFlow : public host::PlatformEvents {
 public:
  GameFlow(host::Platform& platform, sound::SoundEngine& sound, GameConfig config = {});
  ~GameFlow() override;
  GameFlow(const GameFlow&) = delete;
  GameFlow& operator=(const GameFlow&) = delete;

  // Runs the start-up sequence: from the audio unlock to the daily hello.
  void start();
  // The player services, given before start (they draw into this flow's layers).
  void useServices(PlayerServices* services) { config_.services = services; }

  // ---- Game-flow state ----
  const garden::Garden& garden() const { return garden_; }
  // The garden's record with its generator brought up to date, as a save writes it.
  const garden::GardenRecord& gardenRecord() { return garden_.state(); }
  bool inGarden() const { return inGarden_; }  // garden mode, not the menu screen
  // With saving off (a developer switch) nothing is written, not even on closing.
  bool noSave() const { return noSave_; }
  void setNoSave(bool on) { noSave_ = on; }
  ui::Settings settings;
  std::string giftDay;  // giftDay text of the day the fairy gift was last taken; empty when never
  double hiddenSince = 0;  // wall-clock ms when the window was last hidden, 0 when shown
  bool developerMode = false;

  // ---- Actions ----
  void enter();
  void menu();
  void persist();
  void gift();
  void resetAll();
  void plantAt(int plot, const std::string& plantId);
  void plantAll(const std::string& plantId);
  void harvestAll();
  void waterAll();
  void buyPlot();
  void buyUpgrade(const std::string& id);
  void buyDecor(const std::string& id);
  void claim(std::int64_t id);
  void skip(std::int64_t id);

  void afterAction();
  void welcomeBack(double seconds);
  void save();
  // One frame's growth: advances the garden by `seconds` and runs the after-action step when that
  // queued events (fairy harvests, complete requests).
  void grow(double seconds);
  // Advances the garden by `seconds` in steps of at most 1 s, then runs the after-action step.
  void skipTime(double seconds);
  // Changes the garden outside the player's actions (the auto-player, developer tools), then runs
  // the after-action step.
  void changeGarden(const std::function<void(garden::Garden&)>& change);
  // Replaces the garden (a reset, a developer's garden), saves it and shows the menu screen.
  void useGarden(const garden::Garden& replacement);

  // ---- Input and window events ----
  void onPointerDown(double x, double y) override;
  void onPointerUp(double x, double y) override;
  void onPointerMove(double x, double y) override;
  void onWheel(double x, double y, double deltaY) override;
  void onKeyDown(const std::string& key) override;
  void onTextInput(const std::string& text) override;
  void onResize(const host::WindowSize& size) override;
  void onHidden() override;
  void onVisible() override;
  void onClosing() override;

  // ---- Parts, for the frame driver, automation and developer tools ----
  host::Platform& platform() { return platform_; }
  scene::Scene& scene() { return scene_; }
  kit::Layers& layers() { return layers_; }
  ui::InterfaceController& ui() { return *ui_; }
  FrameDriver& frames() { return *frames_; }
  sound::SoundEngine& sound() { return sound_; }
  std::string todayGiftDay() const;
  ui::DigitGrouping grouping() const;  // the user's digit grouping, for coin amounts
  const scene::Icons& icons() const { return icons_; }
  // The season effects overlay, which the player services own; none without them or before start().
  services::EffectsOverlay* effects() { return config_.services ? config_.services->effects() : nullptr; }

 private:
  void step(std::string_view name);
  void gardenTap(double x, double y);
  void followTextFocus();
  void followCursor(double x, double y);  // the hand over enabled buttons, the arrow elsewhere
  std::uint32_t seedFromClock() const;
  ui::GameActions actionTable();
  HostRecord hostRecord();
  void levelNote(const garden::Event& event);
  void points(double n);

  host::Platform& platform_;
  sound::SoundEngine& sound_;
  GameConfig config_;
  garden::Garden garden_;
  bool inGarden_ = false;
  bool noSave_ = false;
  scene::Scene scene_;
  scene::Icons icons_;
  kit::Layers layers_;
  std::unique_ptr<ui::InterfaceController> ui_;
  std::unique_ptr<FrameDriver> frames_;
  SaveKeeper saves_;
  std::string restoredFrom_;  // day of the backup loaded in place of an unreadable save, until the note shows it
};

}  // namespace sproutle::app
