#pragma once
// The player services' surfaces as plain functions from state to toolkit trees: the services bar
// of the menu screen, the panel layer (daily gift, season, shop), the services toasts and the
// update notice. The controller fills a ServicesView and shows what these answer.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/canvas.h"
#include "kit/box.h"
#include "services/calendar.h"
#include "services/looks_catalogue.h"
#include "services/season_refresh.h"
#include "services/track.h"
#include "services/wallet_store.h"

namespace sproutle::services {

// Layers of the window that belong to the player services.
inline constexpr int kPanelLayer = 30;
inline constexpr int kToastLayer = 40;
inline constexpr int kNoticeLayer = 60;

// Tiles are painted by the controller, once per build, at logical size times the display scale
// (capped at 2); the views show them at their logical size.
using ItemTilePainter = std::function<host::Image(const CatalogueItem& item, double logicalSize)>;
using SeasonTilePainter = std::function<host::Image(const SeasonEntry& season, double logicalSize)>;

// Tiles painted for earlier builds, kept for later ones: a tile's art depends only on the item (or
// season), its size and the display scale. Keep one for as long as the painters stay the same.
class TileCache;
class TilePainter;

struct ServicesView {
  double width = 560, height = 900;  // the window, logical pixels
  std::string title = "sproutle";    // the host's title
  std::string coinName = "coins";
  std::vector<Slot> slots;

  const WalletRecord* wallet = nullptr;
  std::optional<CurrentSeason> season;
  std::optional<NextEvent> nextEvent;
  const Track* track = nullptr;
  const std::vector<CatalogueItem>* items = nullptr;
  std::vector<Claimable> claimable;  // of the current season
  long long seasonPoints = 0;        // of the current season key
  bool dailyReady = false;
  SeasonColours colours;
  std::function<bool(const std::string& itemId)> owns;
  std::function<bool(const CatalogueItem& item)> inUse;  // worn in its slot, or the effect mode names it

  std::string panel;               // "daily", "season" or "shop"
  std::string shopTab = "looks";  // "looks", "season", "fx" or "key"
  bool keyActive = false;
  std::string keyDisplay;  // "TAV-XXXXX-…" of this device's key

  // Painters are called when a tile first shows on screen, which may be after the build: they must
  // stay callable while the tree is shown. Tiles below the fold are never painted.
  ItemTilePainter itemTile;
  SeasonTilePainter seasonTile;
  std::shared_ptr<TileCache> tileCache;  // optional: without one, every build paints its tiles anew
  // Optional: paints the tiles on screen on a thread of its own while the rest of the panel is drawn.
  // With one, the painters above may be called on that thread: they must use only what they hold.
  std::shared_ptr<TilePainter> tilePainter;
};

// Ids of boxes the controller reaches after a build.
inline constexpr const char* kKeyFieldId = "services-key-field";
inline constexpr const char* kKeyTextId = "services-key-text";
inline constexpr const char* kPanelScrollId = "services-panel-scroll";
inline constexpr const char* kBackdropAction = "backdrop";  // a press outside the panel

// The column of the menu screen: the season button (with a current season) and the row of
// "Daily gift", "Shop" and the gem balance.
kit::Box servicesBar(const ServicesView& view);
// The whole panel layer: the dimmed backdrop (a button with kBackdropAction) and the panel named
// by `view.panel`, centred, scrolling when taller than the window.
kit::Box servicesPanelLayer(const ServicesView& view);
struct ServicesToast {
  std::uint64_t serial = 0;  // unique per toast, for its animations
  std::string text;
  bool fading = false;  // fading out while rising 8 px over 0.4 s
};
// The toasts centred at the top, oldest first; they take no presses.
kit::Box servicesToasts(double width, const std::vector<ServicesToast>& toasts);
// The update notice over everything, with its spinning ring.
kit::Box updateNotice(double width, double height, const std::string& text);

// "1,234,567".
std::string groupedEnUS(long long value);

}  // namespace sproutle::services
