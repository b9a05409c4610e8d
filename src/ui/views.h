#pragma once
// The interface's surfaces as plain functions from state to toolkit trees. Each answers the whole
// tree of its layer, sized for the window in the context.
#include <optional>
#include <string>
#include <vector>

#include "garden/garden.h"
#include "kit/box.h"
#include "ui/format.h"
#include "ui/hud_counts.h"
#include "ui/icons.h"
#include "ui/settings.h"
#include "ui/toast_stack.h"

namespace sproutle::ui {

struct ViewContext {
  double width = 560, height = 900;  // the window, logical pixels
  const Icons& icons;
  const garden::Garden& garden;
  DigitGrouping grouping;
  std::string coins(double amount) const { return shortNumber(amount, grouping); }
};

// Width of the screen column and of the sheet: the window, at most 520 px.
double columnWidth(double windowWidth);
// The title on the menu screen: 15% of the window width, 52 to 84 px.
double titleSize(double windowWidth);
// Each plant-stage icon: 15% of the window width, at most 64 px.
double stageIconSize(double windowWidth);
// The splash logo: 62% of the window width, at most 340 px.
double splashLogoWidth(double windowWidth);

// Splash.
kit::Box splashView(double width, double height, bool fading);

// Overlay screens. `serial` names one drawing of a screen (a new one replays the note's pop).
struct MenuInputs {
  bool giftReady = false;
  std::optional<kit::Box> servicesBar;
  std::string siteUrl;
};
kit::Box menuScreen(const ViewContext& view, MenuInputs inputs);
kit::Box howScreen(const ViewContext& view);
kit::Box settingsScreen(const ViewContext& view, const Settings& settings, bool resetArmed);

struct Note {
  std::string title;             // plain text
  std::vector<kit::TextSpan> body;  // bold runs and line breaks
  std::string icon = "star";
};
kit::Box noteScreen(const ViewContext& view, const Note& note, int serial);

// HUD.
kit::Box hudView(const ViewContext& view, const HudCounts& counts);

// Sheets. `serial` counts openings from hidden: a new one plays the entry and starts at the top.
kit::Box seedSheet(const ViewContext& view, int plot, int serial);
kit::Box shopSheet(const ViewContext& view, const std::string& tab, int serial);
kit::Box ordersSheet(const ViewContext& view, int serial);

// Game toasts.
kit::Box toastView(const ViewContext& view, const std::vector<ToastEntry>& toasts);

// The detail line of a seed row: "20s · sells 12 · 21/min", or "Opens at level 5" when locked.
std::string seedDetail(const garden::Plant& plant, bool unlocked, const DigitGrouping& grouping);

// The scroll containers, by id, for keeping or resetting their positions.
inline constexpr const char* kOverlayScrollId = "overlay-scroll";
std::string sheetScrollId(int serial);

}  // namespace sproutle::ui
