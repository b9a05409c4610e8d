/*
 * Runs the game between the platform and the garden rules: it starts the parts, turns input into
 * garden changes, and credits time away. Input goes first to the interface layers and the
 * services; only what they leave reaches the plots. Most garden actions test whether the garden
 * accepted the change and then call afterAction(), which plays out the queued events, refreshes
 * the HUD and saves. Hiding and showing the window share hiddenSince with save(), so an absence is
 * credited once. start() must run before any input or frame, because it creates the frame driver
 * and the interface.
 */
#include "app/game_flow.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

#include "app/save_record.h"
#include "ui/format.h"

namespace sproutle::app {

namespace {

constexpr double dailyPanelDelayMs = 1900;
constexpr double splashFadeMs = 1300, splashRemoveMs = 1800;
constexpr double devSplashFadeMs = 0, devSplashRemoveMs = 50;

// Looks a plant up by its display name, since level events list their unlocks by name while icons
// need the id. Gives null for an unknown name.
const garden::Plant* plantNamed(std::string_view name) {
  for (const auto& plant : garden::plants)
    if (plant.name == name) return &plant;
  return nullptr;
}

std::string joined(const std::vector<std::string_view>& names, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) out += separator;
    out += names[i];
  }
  return out;
}

// Rounds to the nearest whole number before printing, so 12.6 gives "13" and no decimals show;
// thousands are not grouped.
std::string digits(double n) { return std::to_string(static_cast<long long>(std::llround(n))); }

}  // namespace

// The lambdas hold the platform by reference, so it must outlive this object. The frame driver and
// the interface stay empty until start().
GameFlow::GameFlow(host::Platform& platform, sound::SoundEngine& sound, GameConfig config)
    : platform_(platform),
      sound_(sound),
      config_(std::move(config)),
      scene_([&platform] { return platform.random(); }, [&platform] { return platform.localNow(); }),
      layers_([&platform] { return platform.monotonicMs(); }),
      saves_(platform.store(), std::cerr) {}

// Stops the platform from delivering input to an object that no longer exists.
GameFlow::~GameFlow() { platform_.setEvents(nullptr); }

void GameFlow::step(std::string_view name) {
  if (config_.trace) config_.trace(name);
}

std::string GameFlow::todayGiftDay() const { return ui::giftDay(platform_.localNow()); }

ui::DigitGrouping GameFlow::grouping() const {
  return [this](long long n) { return platform_.groupLocale(n); };
}

// Keeps the low 24 bits of the clock and adds 1, so the seed lies between 1 and 16777216 and is
// never 0. A clock of 16777216 ms, whose low bits are all zero, gives 1.
std::uint32_t GameFlow::seedFromClock() const {
  const auto now = static_cast<std::uint64_t>(platform_.wallClockMs());
  return static_cast<std::uint32_t>((now & 16777215u) + 1);
}

void GameFlow::start() {
  // 1. Every gesture unlocks audio before anything else sees it: the input handlers below call
  //    sound_.unlock() first.
  step("unlock");
  // 2. The drawing surface, the scene and the icons.
  step("scene");
  icons_ = scene::buildIcons();
  frames_ = std::make_unique<FrameDriver>(*this);
  // 3. The drawing resolution (again on every resize).
  step("resolution");
  frames_->applyResolution();
  // 4-7. The save record, the settings, the garden and the gift day.
  step("load");
  const LoadedSave loaded = saves_.load();
  const auto& record = loaded.record;
  restoredFrom_ = loaded.backupDay;
  settings = record ? record->settings : ui::Settings{};
  // The garden, settings and gift day must be in place before the interface is built from them.
  // Without a record the player starts on a new garden with default settings.
  garden_ = record ? garden::Garden(record->garden) : garden::Garden(seedFromClock());
  giftDay = record ? record->gift : std::string();
  // 8. Sound switches.
  step("sound");
  sound_.setSound(settings.sound);
  sound_.setMusic(settings.music);
  // 9. The interface controller.
  step("interface");
  ui_ = std::make_unique<ui::InterfaceController>(
      platform_, layers_, garden_, settings, actionTable(),
      [this](std::string_view name) { return scene::findIcon(icons_, name); }, config_.siteUrl);
  // 10. Input handlers; Escape in garden mode shows the menu screen.
  step("input");
  platform_.setEvents(this);
  ui_->onMenu = [this] { ui_->showMenu(); };
  // 11. The player services.
  step("services");
  // Services come after the interface because the callbacks handed over in hostRecord() use it.
  // Without services the bar and its actions stay unset.
  if (config_.services) {
    config_.services->init(hostRecord());
    ui_->servicesBar = [this] { return config_.services->servicesBar(); };
    ui_->servicesAction = [this](const std::string& action, const std::string& arg) {
      config_.services->act(action, arg);
    };
  }
  // 12. The daily gift panel, when the player is still on the menu.
  platform_.setTimeout(dailyPanelDelayMs, [this] {
    // Tested when the timer fires, not when it is set: a player who entered the garden in the
    // meantime is not interrupted.
    if (!inGarden_ && config_.services) config_.services->autoDaily();
  });
  // 13. The menu screen.
  step("menu");
  // Set before showMenu() so that the first menu is already drawn with the right gift state.
  ui_->giftReady = giftDay != todayGiftDay();
  ui_->showMenu();
  // 14. Catch up the time away.
  if (record) {
    step("welcome");
    // A damaged save without a readable lastSeen counts as no absence.
    const double seconds = record->lastSeen ? (platform_.wallClockMs() - *record->lastSeen) / 1000 : 0;
    welcomeBack(seconds);
  }
  // 15. The first frame.
  step("frames");
  frames_->startFrames();
  // 16. Developer mode.
  const auto debug = platform_.store().read(debugKey);
  // Only the exact text "1" switches it on. It must be known before the splash, whose timings
  // depend on it.
  developerMode = debug.ok && debug.value && *debug.value == "1";
  // 17. The splash.
  step("splash");
  ui_->showSplash();
  platform_.setTimeout(developerMode ? devSplashFadeMs : splashFadeMs, [this] { ui_->fadeSplash(); });
  platform_.setTimeout(developerMode ? devSplashRemoveMs : splashRemoveMs, [this] { ui_->removeSplash(); });
  // 18. The daily hello (the services skip it in developer mode and under automation).
  step("hello");
  if (config_.services) config_.services->hello("sproutle");
}

// The callbacks keep `this`, so the flow has to outlive the services that hold them.
HostRecord GameFlow::hostRecord() {
  HostRecord host;
  host.addCoins = [this](long long coins) {
    // Saved at once, because coins from the services pass through no garden action that would save
    // them later.
    garden_.s.coins = garden::addAmount(garden_.s.coins, static_cast<double>(coins));
    save();
  };
  host.apply = [this](const std::string& slot, const services::CatalogueItem* item) {
    // Slots other than these two do not concern the scene. A null item clears the slot back to no
    // look or no ornament.
    if (slot != "garden" && slot != "ornament") return;
    std::optional<scene::Palette> palette;
    if (item) palette = scene::Palette{item->palette.base, item->palette.deep, item->palette.light,
                                       item->palette.accent, item->palette.glow};
    if (slot == "garden") {
      scene_.look = palette ? scene::gardenLookFrom(item->id, *palette) : std::nullopt;
    } else {
      scene_.ornament = palette ? scene::ornamentFrom(item->id, item->motif, *palette) : std::nullopt;
    }
  };
  // Closing a services panel on the menu draws the menu again, with a fresh services bar.
  host.onClose = [this] {
    if (!inGarden_) ui_->showMenu();
  };
  return host;
}

ui::GameActions GameFlow::actionTable() {
  ui::GameActions act;
  act.enter = [this] { enter(); };
  act.menu = [this] { menu(); };
  act.gift = [this] { gift(); };
  act.persist = [this] { persist(); };
  act.resetAll = [this] { resetAll(); };
  act.plantAt = [this](int plot, const std::string& id) { plantAt(plot, id); };
  act.plantAll = [this](const std::string& id) { plantAll(id); };
  act.harvestAll = [this] { harvestAll(); };
  act.waterAll = [this] { waterAll(); };
  act.buyPlot = [this] { buyPlot(); };
  act.buyUpgrade = [this](const std::string& id) { buyUpgrade(id); };
  act.buyDecor = [this](const std::string& id) { buyDecor(id); };
  act.claim = [this](std::int64_t id) { claim(id); };
  act.skip = [this](std::int64_t id) { skip(id); };
  act.clickSound = [this] {
    sound_.unlock();
    sound_.play(sound::Sfx::ui);
  };
  return act;
}

// ---- Actions ----

void GameFlow::enter() {
  inGarden_ = true;
  ui_->showHud();
  sound_.startMusic();
  // An untouched garden has a zero total and no plant in any open plot; a locked plot is empty and
  // is skipped by the first test.
  const bool untouched =
      garden_.s.total == 0 &&
      std::none_of(garden_.s.plots.begin(), garden_.s.plots.end(), [](const auto& p) { return p && p->plant; });
  if (untouched) ui_->toast("Tap an empty plot to plant your first seed.", "moonbell");
}

void GameFlow::menu() {
  inGarden_ = false;
  sound_.stopMusic();
  save();
  // Worked out again because the day may have changed while the player was in the garden.
  ui_->giftReady = giftDay != todayGiftDay();
  ui_->showMenu();
}

// Writes the settings first, then applies them. Music turned on from the menu does not start yet;
// enter() starts it.
void GameFlow::persist() {
  save();
  sound_.setSound(settings.sound);
  sound_.setMusic(settings.music);
  if (settings.music) {
    if (inGarden_) sound_.startMusic();
  } else {
    sound_.stopMusic();
  }
}

void GameFlow::gift() {
  const std::string today = todayGiftDay();
  if (giftDay == today) return;
  // The day is marked before the save, so the coins and the claim land in the same record and a
  // restart cannot give the gift twice.
  giftDay = today;
  const double amount = garden::fairyGift(garden_.s.level);
  garden_.s.coins = garden::addAmount(garden_.s.coins, amount);
  save();
  sound_.play(sound::Sfx::coin);
  ui_->giftReady = false;
  ui_->showMenu();
  ui_->toast("Fairy gift: +" + ui::shortNumber(amount, grouping()) + " coins", "gift");
}

// The gift day and settings are kept and saved with the new garden, so a reset does not bring a
// second gift on the same day.
void GameFlow::resetAll() { useGarden(garden::Garden(seedFromClock())); }

void GameFlow::useGarden(const garden::Garden& replacement) {
  // The menu shows the new garden, so the player is no longer in the old one.
  inGarden_ = false;
  sound_.stopMusic();
  garden_ = replacement;
  // The interface must get the new garden before showMenu() draws from it.
  ui_->setGarden(garden_);
  save();
  ui_->showMenu();
}

void GameFlow::plantAt(int plot, const std::string& plantId) {
  if (!garden_.plant(plot, plantId)) return;
  sound_.play(sound::Sfx::plant);
  afterAction();
}

void GameFlow::plantAll(const std::string& plantId) {
  int planted = 0;
  // Goes in unlock order, so if not all plots can be planted the earliest unlocked are filled
  // first. A refused plot does not end the loop, and the whole batch plays one sound.
  for (int i : garden::plotUnlockOrder) {
    const auto& plot = garden_.s.plots[i];
    if (plot && !plot->plant && garden_.plant(i, plantId)) ++planted;
  }
  if (planted == 0) return;
  sound_.play(sound::Sfx::plant);
  afterAction();
}

// Plays no sound here: each harvest event plays its own in afterAction(), which runs even if
// nothing was harvested.
void GameFlow::harvestAll() {
  for (int i = 0; i < garden::plotSlots; ++i) garden_.harvest(i);
  afterAction();
}

void GameFlow::waterAll() {
  int watered = 0;
  // Sums the results of water(), so zero means no plot took water and the sound, HUD refresh and
  // save are all skipped.
  for (int i = 0; i < garden::plotSlots; ++i) watered += garden_.water(i);
  if (watered == 0) return;
  sound_.play(sound::Sfx::water);
  afterAction();
}

void GameFlow::buyPlot() {
  const int i = garden_.buyPlot();
  // A negative index means that no plot was bought; otherwise it tells where the pop appears.
  if (i < 0) return;
  sound_.play(sound::Sfx::buy);
  scene_.pop(i, "New plot!", "#ffffff");
  afterAction();
}

void GameFlow::buyUpgrade(const std::string& id) {
  if (!garden_.buyUpgrade(id)) return;
  sound_.play(sound::Sfx::buy);
  const auto* upgrade = garden::findUpgrade(id);
  ui_->toast(std::string(upgrade ? upgrade->name : id) + " upgraded", id == "fairy" ? "fairy" : "star");
  afterAction();
}

void GameFlow::buyDecor(const std::string& id) {
  if (!garden_.buyDecor(id)) return;
  sound_.play(sound::Sfx::buy);
  afterAction();
}

void GameFlow::claim(std::int64_t id) {
  if (!garden_.claim(id)) return;
  sound_.play(sound::Sfx::level);
  afterAction();
}

void GameFlow::skip(std::int64_t id) {
  garden_.skipOrder(id);
  afterAction();
}

// ---- After-action step ----

void GameFlow::points(double n) {
  if (config_.services) config_.services->points(n);
}

void GameFlow::levelNote(const garden::Event& event) {
  const std::string title = "Level " + std::to_string(event.level) + "!";
  // The first unlock decides both the wording and the icon, though all unlocked names are listed.
  // With no unlocks, or a name not in the plant table, the general text is used.
  const garden::Plant* seed = event.unlocks.empty() ? nullptr : plantNamed(event.unlocks.front());
  if (seed) {
    ui_->note(title,
              {{"New seed: ", false}, {joined(event.unlocks, ", "), true}, {". Find it when you plant.", false}},
              std::string(seed->id));
  } else {
    ui_->note(title, "Your garden grows more magical.", "star");
  }
}

void GameFlow::afterAction() {
  // Handlers may queue more events (a note does not, but keep the loop safe): take the batch first.
  std::vector<garden::Event> batch;
  // Swapping empties the garden's queue, so no event is handled twice; one queued during the loop
  // waits for the next call.
  batch.swap(garden_.events);
  for (const auto& event : batch) {
    switch (event.t) {
      case garden::EventKind::harvest:
        scene_.pop(event.plot, "+" + ui::shortNumber(event.coins, grouping()));
        // Automatic harvests still show their coins over the plot, but make no sound and earn no
        // points.
        if (!event.automatic) {
          sound_.play(sound::Sfx::harvest);
          points(1);
        }
        break;
      case garden::EventKind::water:
        scene_.pop(event.plot, "", "#9fdcff");
        break;
      case garden::EventKind::level:
        points(8);
        sound_.play(sound::Sfx::levelup);
        levelNote(event);
        break;
      case garden::EventKind::order:
        sound_.play(sound::Sfx::coin);
        ui_->toast("A villager request is ready to claim!", "letter");
        break;
      case garden::EventKind::plant:  // the planting action plays its own sound
        break;
    }
  }
  // Runs after the events, and also when there were none, so callers can rely on a refreshed HUD
  // and a save.
  ui_->updateHud();
  save();
}

void GameFlow::welcomeBack(double seconds) {
  // Taking the day out clears it, so the backup message appears once and not again after a later
  // absence.
  const std::string restoredFrom = std::exchange(restoredFrom_, {});
  const std::string restoredLine =
      "Your last save could not be read, so your garden comes from the backup of " + restoredFrom + ".";
  // A short absence is simply ticked, with negative time held at zero. Events from that tick stay
  // queued for the next afterAction().
  if (seconds < absenceThreshold) {
    garden_.tick(std::max(0.0, seconds));
    if (!restoredFrom.empty()) ui_->note("Welcome back!", restoredLine, "basket");
    return;
  }
  const garden::AwayResult r = garden_.away(seconds);
  std::vector<kit::TextSpan> body{
      {"Your garden grew for ", false}, {ui::shortDuration(r.seconds), true}, {".", false}};
  if (r.harvests > 0) {
    body.push_back({"\nYour fairies harvested ", false});
    body.push_back({digits(r.harvests), true});
    body.push_back({" plants: ", false});
    body.push_back({"+" + ui::shortNumber(r.coins, grouping()) + " coins", true});
    body.push_back({".", false});
  }
  if (r.ready > 0) {
    body.push_back({"\n", false});
    body.push_back({digits(r.ready), true});
    body.push_back({" plants are ready to harvest.", false});
  }
  // r.seconds is the time actually credited, so this line appears only when some was cut: 10 hours
  // away with 8 credited shows it, 2 of 2 does not.
  if (seconds > r.seconds) body.push_back({"\n(Gardens grow for up to 8 hours while you are away.)", false});
  if (!restoredFrom.empty()) body.push_back({"\n" + restoredLine, false});
  // Comes before the summary so that events are handled first. Its save also stamps a new
  // lastSeen, which keeps the same absence from being credited at the next start.
  afterAction();
  ui_->note("Welcome back!", std::move(body), r.harvests > 0 ? "fairy" : "basket");
}

void GameFlow::save() {
  if (noSave_) return;
  const double now = platform_.wallClockMs();
  // While the window is hidden the garden stands still at the moment of hiding; a save then (a
  // close from the taskbar) keeps that moment, so the next start still catches up the absence.
  const double lastSeen = hiddenSince != 0 ? hiddenSince : now;
  saves_.save(saveRecordText(garden_, lastSeen, giftDay, settings), backupDayOf(now), now);
}

// A tick without events skips the HUD refresh and the save, which keeps frequent calls cheap.
void GameFlow::grow(double seconds) {
  garden_.tick(seconds);
  if (!garden_.events.empty()) afterAction();
}

void GameFlow::changeGarden(const std::function<void(garden::Garden&)>& change) {
  change(garden_);
  afterAction();
}

void GameFlow::skipTime(double seconds) {
  // Ticks in steps of at most one second, so 2.5 becomes 1, 1 and 0.5. Events gather over all
  // steps and are handled once at the end.
  while (seconds > 0) {
    const double dt = std::min(1.0, seconds);
    garden_.tick(dt);
    seconds -= dt;
  }
  afterAction();
}

// ---- Input ----

void GameFlow::onPointerDown(double x, double y) {
  sound_.unlock();
  const kit::PointerResult result = ui_->pointerDown(x, y);
  // A click on a services layer is passed on here.
  if (result.click && config_.services && config_.services->ownsLayer(result.click->layer))
    config_.services->act(result.click->action, result.click->arg);
  // Follows the action, since a click may have opened or closed a text field.
  followTextFocus();
  // A press the interface took must not also reach the plot beneath it.
  if (result.taken) return;
  gardenTap(x, y);
}

// The window delivers typed text only while a text field has the focus.
void GameFlow::followTextFocus() {
  if (layers_.wantsTextInput()) {
    platform_.startTextInput();
  } else {
    platform_.stopTextInput();
  }
}

void GameFlow::gardenTap(double x, double y) {
  if (!inGarden_) return;
  // With a sheet open, a tap outside only closes it, so the player does not plant or harvest by
  // accident.
  if (ui_->sheetOpen()) {
    ui_->hideSheet();
    return;
  }
  const int i = scene_.plotAt(x, y);
  if (i < 0) return;
  const auto& plot = garden_.s.plots[i];
  // An empty slot is a locked plot. Only the one next in line opens the shop; the others ignore
  // the tap.
  if (!plot) {
    if (i == garden_.nextPlot()) ui_->showShop("plots");
    return;
  }
  // Tested before the plant branch because a ripe plot still holds its plant and would otherwise
  // be treated as one to water.
  if (garden_.ready(i)) {
    garden_.harvest(i);
    afterAction();
  } else if (plot->plant) {
    if (garden_.water(i)) {
      sound_.play(sound::Sfx::water);
      afterAction();
    } else {
      // When the plant takes no water, the tap tells the time left instead.
      ui_->toast(std::string(plot->plant->name) + ": ready in " + ui::shortDuration(garden_.timeLeft(i)),
                 std::string(plot->plant->id));
    }
  } else {
    scene_.selected = i;
    ui_->showSeeds(i);
  }
}

void GameFlow::onPointerUp(double x, double y) {
  layers_.pointerUp(x, y);
  followCursor(x, y);
}

void GameFlow::onPointerMove(double x, double y) {
  layers_.pointerMove(x, y);
  followCursor(x, y);
}

void GameFlow::followCursor(double x, double y) {
  // Disabled buttons keep the arrow, so the hand appears only where a click would do something.
  platform_.setCursor(layers_.enabledButtonAt(x, y) ? host::Cursor::Hand : host::Cursor::Arrow);
}
void GameFlow::onWheel(double x, double y, double deltaY) { layers_.wheel(x, y, deltaY); }

void GameFlow::onKeyDown(const std::string& key) {
  sound_.unlock();
  // The selected text (a key shown to be copied; nothing else selects) goes to the clipboard.
  if (key == "Control+c") {
    // The shortcut ends here even with nothing selected, and an empty selection leaves the
    // clipboard as it was.
    if (const std::string selected = layers_.selectedText(); !selected.empty()) platform_.writeClipboard(selected);
    return;
  }
  // Services get the key before the layers do; a key they handle goes no further.
  if (config_.services && config_.services->keyDown(key)) return;
  const kit::KeyResult result = layers_.keyDown(key);
  if (result.click && ui_->ownsLayer(result.click->layer)) ui_->onClick(result.click->action, result.click->arg);
  if (result.consumed || key != "Escape") return;
  // Escape undoes one thing at a time: an open sheet closes first, and only another press in the
  // garden brings the menu.
  if (ui_->sheetOpen()) {
    ui_->hideSheet();
  } else if (inGarden_ && ui_->onMenu) {
    ui_->onMenu();
  }
}

void GameFlow::onTextInput(const std::string& text) { layers_.textInput(text); }

void GameFlow::onResize(const host::WindowSize&) {
  // The new surface size must be set before the interface and the services lay themselves out for
  // it.
  frames_->applyResolution();
  ui_->relayout();
  if (config_.services) config_.services->onResize();
}

void GameFlow::onHidden() {
  // Set before save(), which then records this moment as lastSeen.
  hiddenSince = platform_.wallClockMs();
  save();
  sound_.stopMusic();
  if (config_.services) config_.services->onHidden();
}

void GameFlow::onVisible() {
  if (config_.services) config_.services->onVisible();
  // Zero means no hiding was recorded, so a repeated call credits no time.
  if (hiddenSince == 0) return;
  const double e = (platform_.wallClockMs() - hiddenSince) / 1000;
  // Cleared before welcomeBack(), whose save would otherwise store the old hiding time and let the
  // next start credit the same absence again.
  hiddenSince = 0;
  if (e > absenceThreshold) {
    welcomeBack(e);
  } else {
    garden_.tick(std::max(0.0, e));
  }
  if (inGarden_) sound_.startMusic();
}

// If the window is closed while hidden, the save keeps the time of hiding.
void GameFlow::onClosing() { save(); }

}  // namespace sproutle::app
