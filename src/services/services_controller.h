#pragma once
// The player services' one object, on the interface thread. The game creates it, then calls `init`
// with its host record; from then on it owns the wallet store, the seasons file and the current
// season, the looks catalogue and the season track, the effects overlay, the panel layer (daily
// gift, season, shop), the services toasts and the update notice. The game reaches it through
// `init`, `points`, `autoDaily` and the services bar of its menu screen, and forwards the window's
// events it needs (presses on its layers, keys, hidden and visible, resize).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/platform.h"
#include "kit/layers.h"
#include "services/calendar.h"
#include "services/cloud_sync.h"
#include "services/effects_overlay.h"
#include "services/host_record.h"
#include "services/looks_catalogue.h"
#include "services/season_refresh.h"
#include "services/services_view.h"
#include "services/track.h"
#include "services/wallet_store.h"
#include "update/update_flow.h"

namespace sproutle::services {

// The seasons refresh: one GET of the service's seasons file, answered on the interface thread with
// the body of a success reply, or nothing on any failure. Filled by the network layer; without it
// the refresh does nothing.
using SeasonsFetch = std::function<void(std::function<void(std::optional<std::string> body)> done)>;
// The once-a-day anonymous hello for a game; filled by the network layer.
using DailyHello = std::function<void(const std::string& game)>;

// What the controller needs from outside the game: the network and the updater. Every piece may be
// left out; the services then run offline.
struct ServicesSettings {
  CloudSyncSettings sync;                 // HTTP client and service base URL for cloud sync
  SeasonsFetch fetchSeasons;              // the seasons refresh
  DailyHello dailyHello;                  // the daily hello
  update::UpdateFlow* updates = nullptr;  // the update check; none leaves `updateStatus` empty
  std::function<void()> exitProgram;      // the installer has started: the program closes
  std::function<double()> clock;          // the services clock's system time; the platform's wall clock by default
};

// An answer of the developer handle.
struct DebugAnswer {
  bool ok = true;
  nlohmann::ordered_json value;
  std::string error;
};

class ServicesController {
 public:
  static constexpr double kFirstSyncDelayMs = 1200;
  static constexpr double kUpdateCheckDelayMs = 2500;
  static constexpr double kToastFadeMs = 2600;
  static constexpr double kToastGoneMs = 3100;
  static constexpr std::size_t kToastsKept = 2;
  static constexpr double kMaxTileScale = 2;
  // Tiles shown once are kept for later builds: a shop tab's first screen holds sixteen 96 px tiles,
  // about 25 ms of painting at scale 2. 8 MB keeps the first screens of all three shop tabs.
  static constexpr std::size_t kKeptTileBytes = 8u << 20;

  ServicesController(host::Platform& platform, kit::Layers& layers, ServicesSettings settings = {});
  ~ServicesController();
  ServicesController(const ServicesController&) = delete;
  ServicesController& operator=(const ServicesController&) = delete;

  // ---- What the game calls ----
  void init(HostRecord host);
  // The menu screen's column; none before `init`.
  std::optional<kit::Box> servicesBar();
  void autoDaily();
  void points(double n);
  void hello(const std::string& game);

  // ---- Panels, season, looks, toasts ----
  void open(const std::string& panel);
  void close();
  void refreshSeason();
  void applyFx();
  const CatalogueItem* item(const std::string& id) const;
  void equip(const CatalogueItem& item);
  void rewarded(const Reward& reward);
  void toast(std::string text);
  void notice(std::string text);

  // ---- Player key and sync ----
  void sync(std::optional<std::string> joinKey, bool keepAlive, std::function<void(SyncResult)> done = {});
  void makeKey();
  void copyKey();
  void useKey();

  // The action table of every services button.
  void act(const std::string& action, const std::string& arg);

  // ---- Window events the game forwards ----
  bool ownsLayer(int z) const;       // presses on these layers are the services' own
  bool keyDown(const std::string& key);  // true when the key stopped at the services (the key field)
  void onHidden();
  void onVisible();
  void onResize();

  // ---- What is shown (automation, developer tools) ----
  bool initialised() const { return store_ != nullptr; }
  bool developerMode() const { return developerMode_; }
  const std::string& panel() const { return panelOpen_ ? tab_ : kNoPanel; }  // empty when hidden
  const std::string& shopTab() const { return shopTab_; }
  const std::vector<ServicesToast>& toasts() const { return toasts_; }
  const std::string& effectKind() const;
  const std::string& updateStatus() const { return updateStatus_; }
  const std::optional<std::string>& noticeText() const { return notice_; }
  const std::optional<CurrentSeason>& season() const { return state_.season; }
  const WalletStore* store() const { return store_.get(); }
  const EffectsOverlay* effects() const { return fx_.get(); }
  EffectsOverlay* effects() { return fx_.get(); }
  double nowMs() const { return clock_.nowMs(); }
  // The developer handle (services developer mode only): store, season, track, items, file,
  // setNow, platform, updateStatus and dayKey.
  DebugAnswer debug(const std::string& member, const nlohmann::ordered_json& args);

 private:
  static const std::string kNoPanel;

  bool readDeveloperMode();
  void reapplyLooks();
  void startSeasonsRefresh();
  void startUpdateCheck();
  void after(double ms, std::function<void()> fn);
  bool owns(const std::string& itemId) const;
  bool inUse(const CatalogueItem& item) const;
  ServicesView view();
  double tileScale() const;
  std::string playerKeyText();
  void showPanel(bool fromHidden, bool samePanel);
  void drawToasts();
  void drawNotice();

  // Actions with an argument.
  void claimTier(const std::string& arg);
  void claimAll();
  void takeDaily();
  void buy(const std::string& itemId);
  void unequip(const std::string& slot);
  void setEffectMode(const std::string& mode);

  host::Platform& platform_;
  kit::Layers& layers_;
  ServicesSettings settings_;
  HostRecord host_;
  std::unique_ptr<WalletStore> store_;
  std::unique_ptr<CloudSync> cloud_;
  std::unique_ptr<EffectsOverlay> fx_;
  SeasonsFile file_;
  SeasonState state_;
  ServicesClock clock_;
  std::string tab_ = "season";
  std::string shopTab_ = "looks";
  bool panelOpen_ = false;
  std::string updateStatus_;
  std::optional<std::string> notice_;
  bool developerMode_ = false;

  std::shared_ptr<TileCache> tiles_;
  std::shared_ptr<TilePainter> painter_;

  std::vector<ServicesToast> toasts_;
  std::uint64_t nextToastSerial_ = 1;
  std::vector<host::TimerId> timers_;
  // Replies that arrive after the controller is gone must not touch it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sproutle::services
