#pragma once
// The interface controller: owns the HUD, the sheet, the game's toasts, the overlay screens and the
// splash, draws them from the garden into their layers, and routes every press on them to an action.
// The game flow creates one, hands it the garden, the settings and its actions, and calls the
// operations below; the window's stack of layers is shared with the scene and the player services.
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "garden/garden.h"
#include "host/platform.h"
#include "kit/layers.h"
#include "ui/game_actions.h"
#include "ui/icons.h"
#include "ui/settings.h"
#include "ui/toast_stack.h"
#include "ui/ui_action.h"
#include "ui/views.h"

namespace sproutle::ui {

enum class OverlayScreen { None, Menu, How, Settings, Note };
enum class SheetKind { None, Seeds, Shop, Orders };
enum class SplashState { Hidden, Shown, Fading };

class InterfaceController {
 public:
  // `siteUrl` is the maker's web site that the brand line opens; `errors` hears of presses on a
  // button whose action the interface does not know.
  InterfaceController(host::Platform& platform, kit::Layers& layers, const garden::Garden& garden, Settings& settings,
                      GameActions actions, IconLookup icons, std::string siteUrl, std::ostream& errors = std::cerr);
  InterfaceController(const InterfaceController&) = delete;
  InterfaceController& operator=(const InterfaceController&) = delete;

  // ---- State shared with the game flow ----
  Settings& settings;
  GameActions act;
  int sheetPlot = -1;         // the plot the seed sheet lists seeds for; -1 otherwise
  std::string shopTab = "plots";
  bool giftReady = false;     // the menu screen shows the fairy gift button
  std::string lastHud;        // the last HUD signature; empty redraws at the next updateHud
  std::function<void()> onMenu;  // what Escape does in garden mode with no sheet open
  // The player services' bar for the menu screen; nothing while it is unset or answers nothing.
  std::function<std::optional<kit::Box>()> servicesBar;
  // Where presses on the services bar's buttons go (they carry the player services' actions).
  std::function<void(const std::string& action, const std::string& arg)> servicesAction;

  // The garden drawn from: the game flow's; a new one after a reset or a replacement.
  void setGarden(const garden::Garden& garden) { garden_ = &garden; }
  // The first of the two presses that erase the garden happened (settings shows "Tap again").
  bool resetArmed() const { return resetArmed_; }

  // ---- Overlay screens ----
  void showMenu();      // hides the HUD and the sheet, then the menu screen
  void showHow();
  void showSettings();  // disarms the reset first
  // A note over everything of the game; the body may hold bold runs and "\n" line breaks.
  void note(std::string title, std::vector<kit::TextSpan> body, std::string icon = "star");
  void note(std::string title, std::string body, std::string icon = "star");
  void close();         // hides the overlay screen

  // ---- HUD ----
  void showHud();    // closes the overlay screen and shows the HUD; the next updateHud redraws it
  void updateHud();  // cheap when nothing changed: counts, one signature, one comparison
  bool hudShown() const { return hudShown_; }

  // ---- Sheets ----
  void showSeeds(int plot);  // -1: for all empty plots
  void showShop(const std::string& tab);
  void showOrders();
  void hideSheet();
  bool sheetOpen() const { return sheet_ != SheetKind::None; }

  // ---- Toasts ----
  void toast(std::string text, std::string icon = "");

  // ---- Splash ----
  void showSplash();
  void fadeSplash();   // fades over 0.45 s and lets presses through from now on
  void removeSplash();

  // ---- Input ----
  // A pointer-down anywhere: answers what the layers did with it and dispatches a press on a button
  // of the interface's own layers. Presses no layer took belong to the garden scene; a click on
  // another layer (the player services) is left to its owner.
  kit::PointerResult pointerDown(double x, double y);
  // Dispatches a press on a button of the HUD, the sheet or the overlay screen, by the action name
  // the button carries. An unknown name is reported to the error stream and does nothing.
  void onClick(const std::string& action, const std::string& arg);
  // Yes for the layers of the interface (HUD, sheet, overlay screen, splash).
  bool ownsLayer(int z) const;
  // Draws what is shown again at the layers' new size.
  void relayout();

  // ---- What is shown (automation, developer tools) ----
  OverlayScreen overlay() const { return overlay_; }
  SheetKind sheet() const { return sheet_; }
  const Note* shownNote() const { return overlay_ == OverlayScreen::Note ? &note_ : nullptr; }
  const std::vector<ToastEntry>& toasts() const { return toasts_.entries(); }
  SplashState splash() const { return splash_; }

 private:
  ViewContext view() const;
  void route(UiAction action, const std::string& arg);
  void drawMenu();
  void drawSettings();
  void drawNote();
  void drawHud();
  void drawSheet();
  void drawToasts();
  void drawSplash();
  void showOverlay(kit::Box tree, bool scrollToTop);
  bool fromServicesBar(const kit::Click& click) const;

  host::Platform& platform_;
  kit::Layers& layers_;
  const garden::Garden* garden_;
  bool resetArmed_ = false;
  Icons icons_;
  std::string siteUrl_;
  std::ostream& errors_;
  ToastStack toasts_;

  OverlayScreen overlay_ = OverlayScreen::None;
  Note note_;
  int noteSerial_ = 0;
  bool hudShown_ = false;
  // This frame's HUD signature, written over the room kept from earlier frames: the check allocates
  // nothing.
  std::string hudNow_;
  SheetKind sheet_ = SheetKind::None;
  int sheetSerial_ = 0;
  SplashState splash_ = SplashState::Hidden;
  std::set<std::string> servicesBarActions_;  // the actions of the bar on the menu screen shown
};

// The overlay screen, sheet and splash as the automation names them ("menu", "seeds", "shown", ...);
// empty for none.
std::string overlayName(OverlayScreen screen);
std::string sheetName(SheetKind kind);
std::string splashName(SplashState state);

}  // namespace sproutle::ui
