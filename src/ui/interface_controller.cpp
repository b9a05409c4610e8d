/*
 * Remembers which overlay, sheet, HUD, toasts and splash are showing and builds a box tree for
 * each on its own layer. A press goes to the layers first; a click that comes back goes to the
 * services bar's handler or through onClick to route, which changes the interface state or calls a
 * game action. Trees are snapshots, so code that changes what they show must draw them again.
 * updateHud does this for the HUD when its signature changes, and relayout does it for whatever is
 * showing.
 */
#include "ui/interface_controller.h"

#include <charconv>
#include <ostream>

#include "kit/tree_walk.h"
#include "ui/hud_signature.h"
#include "ui/layer_order.h"

namespace sproutle::ui {

namespace {

// Calling an empty std::function would throw, so an action that was not set is skipped here.
template <typename Fn, typename... Args>
void call(const Fn& fn, Args&&... args) {
  if (fn) fn(std::forward<Args>(args)...);
}

// The whole text must be a number: "12" gives 12, while "", "12x" and a value too large for 64
// bits give nothing.
std::optional<std::int64_t> requestId(const std::string& arg) {
  std::int64_t id = 0;
  auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), id);
  if (error != std::errc() || end != arg.data() + arg.size()) return std::nullopt;
  return id;
}

bool isShopTab(const std::string& tab) { return tab == "plots" || tab == "upgrades" || tab == "decor"; }

}  // namespace

// The garden is kept as a pointer and must outlive the controller. The toast callback captures
// this, so the controller must stay at the same address while toasts can change.
InterfaceController::InterfaceController(host::Platform& platform, kit::Layers& layers, const garden::Garden& garden,
                                         Settings& settingsRecord, GameActions actions, IconLookup icons,
                                         std::string siteUrl, std::ostream& errors)
    : settings(settingsRecord),
      act(std::move(actions)),
      platform_(platform),
      layers_(layers),
      garden_(&garden),
      icons_(std::move(icons)),
      siteUrl_(std::move(siteUrl)),
      errors_(errors),
      toasts_(platform, [this] { drawToasts(); }) {}

ViewContext InterfaceController::view() const {
  host::Platform* platform = &platform_;
  return ViewContext{layers_.width(), layers_.height(), icons_, *garden_,
                     [platform](long long value) { return platform->groupLocale(value); }};
}

// Clicks on a layer not listed here, such as the toasts, are returned by pointerDown without being
// acted on.
bool InterfaceController::ownsLayer(int z) const {
  return z == layer::hud || z == layer::sheet || z == layer::overlay || z == layer::splash;
}

// ---- Overlay screens ----

void InterfaceController::showOverlay(kit::Box tree, bool scrollToTop) {
  layers_.show(layer::overlay, std::move(tree), kit::InputRule::Window);
  if (scrollToTop) layers_.scrollTo(kOverlayScrollId, 0);
}

// Clearing hudShown_ also stops updateHud from bringing the HUD back, and makes a later Close
// return to the menu.
void InterfaceController::showMenu() {
  hudShown_ = false;
  layers_.hide(layer::hud);
  hideSheet();
  drawMenu();
}

void InterfaceController::drawMenu() {
  overlay_ = OverlayScreen::Menu;
  MenuInputs inputs;
  inputs.giftReady = giftReady;
  if (servicesBar) inputs.servicesBar = servicesBar();
  // Rebuilt with each menu, so actions from an earlier bar no longer match. The walk has to come
  // before inputs is moved into the menu screen.
  servicesBarActions_.clear();
  if (inputs.servicesBar) {
    kit::walkTree(*inputs.servicesBar, [this](const kit::Box& box) {
      if (box.button) servicesBarActions_.insert(box.button->action);
      return true;
    });
  }
  inputs.siteUrl = siteUrl_;
  showOverlay(menuScreen(view(), std::move(inputs)), true);
}

void InterfaceController::showHow() {
  overlay_ = OverlayScreen::How;
  showOverlay(howScreen(view()), true);
}

void InterfaceController::showSettings() {
  // Opening the screen disarms the reset button. drawSettings leaves both the armed state and the
  // scroll position alone, so it can redraw the screen in place.
  resetArmed_ = false;
  drawSettings();
  layers_.scrollTo(kOverlayScrollId, 0);
}

void InterfaceController::drawSettings() {
  overlay_ = OverlayScreen::Settings;
  showOverlay(settingsScreen(view(), settings, resetArmed_), false);
}

void InterfaceController::note(std::string title, std::vector<kit::TextSpan> body, std::string icon) {
  note_ = Note{std::move(title), std::move(body), icon.empty() ? "star" : std::move(icon)};
  // A new note gets a new serial, while a redraw of the same note in relayout reuses the old one.
  ++noteSerial_;
  drawNote();
}

void InterfaceController::note(std::string title, std::string body, std::string icon) {
  note(std::move(title), std::vector<kit::TextSpan>{kit::TextSpan{std::move(body), false}}, std::move(icon));
}

void InterfaceController::drawNote() {
  overlay_ = OverlayScreen::Note;
  showOverlay(noteScreen(view(), note_, noteSerial_), true);
}

void InterfaceController::close() {
  overlay_ = OverlayScreen::None;
  layers_.hide(layer::overlay);
}

// ---- HUD ----

void InterfaceController::showHud() {
  close();
  hudShown_ = true;
  // A signature always contains separators and so never equals an empty string; the next updateHud
  // is certain to draw.
  lastHud.clear();
  drawHud();
}

void InterfaceController::drawHud() {
  const HudCounts counts = countHud(*garden_);
  layers_.show(layer::hud, hudView(view(), counts), kit::InputRule::Buttons);
}

// Cheap enough to call each frame: without a change it stops after comparing the signatures. The
// new signature is stored even while the HUD is hidden.
void InterfaceController::updateHud() {
  const HudCounts counts = countHud(*garden_);
  writeHudSignature(hudNow_, *garden_, counts);
  if (hudNow_ == lastHud) return;
  // Swapping keeps the storage of both strings, so the next signature is written into the old
  // one's room without allocating.
  lastHud.swap(hudNow_);
  if (hudShown_) layers_.show(layer::hud, hudView(view(), counts), kit::InputRule::Buttons);
  // An open sheet is not rebuilt here; only its costs are updated against the current coins.
  if (sheetOpen()) layers_.updateCosts(layer::sheet, garden_->s.coins);
}

// ---- Sheets ----

void InterfaceController::showSeeds(int plot) {
  // A plot of -1 means no single plot, as when the sheet is opened by "Plant all".
  sheetPlot = plot;
  sheet_ = SheetKind::Seeds;
  drawSheet();
}

void InterfaceController::showShop(const std::string& tab) {
  // An unknown tab name falls back to "plots", so shopTab always holds one of the three names
  // after this.
  shopTab = isShopTab(tab) ? tab : "plots";
  sheetPlot = -1;
  sheet_ = SheetKind::Shop;
  drawSheet();
}

void InterfaceController::showOrders() {
  sheetPlot = -1;
  sheet_ = SheetKind::Orders;
  drawSheet();
}

void InterfaceController::drawSheet() {
  // A sheet opened from hidden drops in and starts at its top; new content in a shown sheet keeps
  // the same scroll container, and so its scroll position.
  if (!layers_.visible(layer::sheet)) ++sheetSerial_;
  kit::Box tree;
  switch (sheet_) {
    case SheetKind::Seeds: tree = seedSheet(view(), sheetPlot, sheetSerial_); break;
    case SheetKind::Shop: tree = shopSheet(view(), shopTab, sheetSerial_); break;
    case SheetKind::Orders: tree = ordersSheet(view(), sheetSerial_); break;
    case SheetKind::None: return;
  }
  layers_.show(layer::sheet, std::move(tree), kit::InputRule::Content);
}

void InterfaceController::hideSheet() {
  sheet_ = SheetKind::None;
  sheetPlot = -1;
  layers_.hide(layer::sheet);
}

// ---- Toasts ----

void InterfaceController::toast(std::string text, std::string icon) { toasts_.push(std::move(text), std::move(icon)); }

// Runs as the toast queue's callback and also from relayout. An empty queue hides the layer
// instead of showing an empty tree.
void InterfaceController::drawToasts() {
  if (toasts_.entries().empty()) {
    layers_.hide(layer::toasts);
    return;
  }
  layers_.show(layer::toasts, toastView(view(), toasts_.entries()), kit::InputRule::None);
}

// ---- Splash ----

void InterfaceController::showSplash() {
  splash_ = SplashState::Shown;
  drawSplash();
}

void InterfaceController::fadeSplash() {
  // Only a shown splash can fade; a repeated call, or one after removeSplash, must not bring it
  // back.
  if (splash_ != SplashState::Shown) return;
  splash_ = SplashState::Fading;
  drawSplash();
}

void InterfaceController::removeSplash() {
  splash_ = SplashState::Hidden;
  layers_.hide(layer::splash);
}

void InterfaceController::drawSplash() {
  // The input rule changes as soon as the fade starts, not when the splash is removed.
  const bool fading = splash_ == SplashState::Fading;
  layers_.show(layer::splash, splashView(layers_.width(), layers_.height(), fading),
               fading ? kit::InputRule::None : kit::InputRule::Window);
}

// ---- Input ----

kit::PointerResult InterfaceController::pointerDown(double x, double y) {
  kit::PointerResult result = layers_.pointerDown(x, y);
  if (!result.click) return result;
  // Tested before ownsLayer, because the bar sits on the overlay layer, which the interface owns
  // too. In the other order its clicks would reach onClick and be reported as unknown actions.
  if (fromServicesBar(*result.click)) {
    // The player services' own buttons: no interface sound, no game action.
    servicesAction(result.click->action, result.click->arg);
  } else if (ownsLayer(result.click->layer)) {
    onClick(result.click->action, result.click->arg);
  }
  return result;
}

// The menu screen's own buttons never share an action with the services bar embedded in it.
bool InterfaceController::fromServicesBar(const kit::Click& click) const {
  // The stored actions are not cleared when another screen replaces the menu, so the current
  // screen has to be checked as well.
  return servicesAction && click.layer == layer::overlay && overlay_ == OverlayScreen::Menu &&
         servicesBarActions_.contains(click.action);
}

void InterfaceController::onClick(const std::string& action, const std::string& arg) {
  const std::optional<UiAction> known = uiActionNamed(action);
  if (known == UiAction::Link) {
    // The brand line is a link, not an action: no click sound.
    platform_.openLink(siteUrl_);
    return;
  }
  // Played before routing, so the click is heard ahead of any sound the action makes. An unknown
  // name still clicks.
  call(act.clickSound);
  if (!known) {
    // Only the interface's own views make its buttons: a name it does not know is a fault there.
    errors_ << "sproutle: no interface action named \"" << action << "\"\n";
    return;
  }
  route(*known, arg);
}

void InterfaceController::route(UiAction action, const std::string& arg) {
  switch (action) {
    case UiAction::Enter:
      // Closed before the action runs, so that anything the action itself shows in the overlay is
      // not hidden again.
      close();
      call(act.enter);
      break;
    case UiAction::Menu:
      hideSheet();
      call(act.menu);
      break;
    case UiAction::Gift: call(act.gift); break;
    case UiAction::How: showHow(); break;
    case UiAction::Settings: showSettings(); break;
    case UiAction::Toggle:
      if (arg == "sound") {
        settings.sound = !settings.sound;
      } else if (arg == "music") {
        settings.music = !settings.music;
      } else {
        // Leaves the switch, so an unknown setting is neither saved nor redrawn.
        break;
      }
      call(act.persist);
      // Goes through showSettings, so a toggle also disarms a reset that was waiting for its
      // second press.
      showSettings();
      break;
    case UiAction::Reset:
      // Resetting takes two presses: the first arms the button and redraws it, the second calls
      // the action. Opening the settings again in between starts over.
      if (resetArmed_) {
        call(act.resetAll);
        break;
      }
      // Only the button's label changes; the screen keeps its place.
      resetArmed_ = true;
      drawSettings();
      break;
    case UiAction::Close:
      close();
      // Without a HUD there is no garden view to return to, so the menu comes back instead.
      if (!hudShown()) drawMenu();
      break;
    case UiAction::CloseSheet: hideSheet(); break;
    case UiAction::Seed: {
      const int plot = sheetPlot;
      // Planting comes before hideSheet, which sets sheetPlot back to -1.
      call(act.plantAt, plot, arg);
      hideSheet();
      break;
    }
    case UiAction::SeedAll:
      call(act.plantAll, arg);
      hideSheet();
      break;
    case UiAction::HarvestAll: call(act.harvestAll); break;
    case UiAction::WaterAll: call(act.waterAll); break;
    case UiAction::PlantAll: showSeeds(-1); break;
    // An argument that names no tab reopens the tab shown last.
    case UiAction::Shop: showShop(isShopTab(arg) ? arg : shopTab); break;
    case UiAction::Orders: showOrders(); break;
    case UiAction::BuyPlot:
      // The purchase comes first, so the sheet drawn next reflects its result. The other purchases
      // and the requests follow the same order.
      call(act.buyPlot);
      showShop("plots");
      break;
    case UiAction::BuyUpgrade:
      call(act.buyUpgrade, arg);
      showShop("upgrades");
      break;
    case UiAction::BuyDecor:
      call(act.buyDecor, arg);
      showShop("decor");
      break;
    case UiAction::Claim:
      // An argument that is not a valid id skips the game call, but the sheet is still redrawn.
      if (auto id = requestId(arg)) call(act.claim, *id);
      showOrders();
      break;
    case UiAction::Skip:
      if (auto id = requestId(arg)) call(act.skip, *id);
      showOrders();
      break;
    case UiAction::Link: break;  // handled before the click sound
  }
}

// The trees are built for a given width and height, so a new size means building again from the
// stored state. How and Note are shown directly here, since showHow and drawNote would scroll them
// back to the top.
void InterfaceController::relayout() {
  switch (overlay_) {
    case OverlayScreen::Menu: drawMenu(); break;
    case OverlayScreen::How: showOverlay(howScreen(view()), false); break;
    case OverlayScreen::Settings: drawSettings(); break;
    case OverlayScreen::Note: showOverlay(noteScreen(view(), note_, noteSerial_), false); break;
    case OverlayScreen::None: break;
  }
  // Draws without comparing signatures: the signature holds no sizes, so updateHud would see no
  // change.
  if (hudShown_) drawHud();
  if (sheetOpen()) drawSheet();
  if (!toasts_.entries().empty()) drawToasts();
  if (splash_ != SplashState::Hidden) drawSplash();
}

// None gives an empty name, as it does for sheets; a hidden splash is named the same way.
std::string overlayName(OverlayScreen screen) {
  switch (screen) {
    case OverlayScreen::Menu: return "menu";
    case OverlayScreen::How: return "how";
    case OverlayScreen::Settings: return "settings";
    case OverlayScreen::Note: return "note";
    case OverlayScreen::None: break;
  }
  return "";
}

std::string sheetName(SheetKind kind) {
  switch (kind) {
    case SheetKind::Seeds: return "seeds";
    case SheetKind::Shop: return "shop";
    case SheetKind::Orders: return "orders";
    case SheetKind::None: break;
  }
  return "";
}

std::string splashName(SplashState state) {
  switch (state) {
    case SplashState::Shown: return "shown";
    case SplashState::Fading: return "fading";
    case SplashState::Hidden: break;
  }
  return "";
}

}  // namespace sproutle::ui
