#include "services/services_controller.h"

#include <algorithm>
#include <cmath>

#include "scene/motifs.h"
#include "services/effect_choice.h"
#include "services/player_key.h"
#include "services/season_points.h"
#include "services/tile_cache.h"
#include "services/tile_painter.h"

namespace sproutle::services {

const std::string ServicesController::kNoPanel;

namespace {

scene::Palette scenePalette(const Palette& p) { return {p.base, p.deep, p.light, p.accent, p.glow}; }

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

ServicesController::ServicesController(host::Platform& platform, kit::Layers& layers, ServicesSettings settings)
    : platform_(platform),
      layers_(layers),
      settings_(std::move(settings)),
      file_(builtInSeasonsFile()),
      clock_(settings_.clock ? settings_.clock : std::function<double()>([&platform] { return platform.wallClockMs(); })),
      tiles_(std::make_shared<TileCache>(SIZE_MAX, kKeptTileBytes)),
      painter_(std::make_shared<TilePainter>()) {}

ServicesController::~ServicesController() {
  *alive_ = false;
  for (host::TimerId id : timers_) platform_.clearTimer(id);
}

// A one-shot timer that is cleared when the controller goes first.
void ServicesController::after(double ms, std::function<void()> fn) {
  auto id = std::make_shared<host::TimerId>(0);
  *id = platform_.setTimeout(ms, [this, id, fn = std::move(fn)] {
    std::erase(timers_, *id);
    fn();
  });
  timers_.push_back(*id);
}

// ---- Start-up ----

void ServicesController::init(HostRecord host) {
  // 1. The host record and the wallet store; coin rewards go to the game.
  host_ = std::move(host);
  WalletHooks hooks;
  hooks.isAlwaysOwned = [this](const std::string& id) {
    const CatalogueItem* found = item(id);
    return found != nullptr && isAlwaysOwned(*found);
  };
  hooks.addCoins = [this](long long coins) {
    if (host_.addCoins) host_.addCoins(coins);
  };
  hooks.nowMs = [this] { return clock_.nowMs(); };
  store_ = std::make_unique<WalletStore>(platform_.store(), host_.game, std::move(hooks));
  CloudSyncSettings syncSettings = settings_.sync;
  syncSettings.game = host_.game;
  CloudSyncHooks syncHooks;
  syncHooks.inCatalogue = [this](const std::string& id) { return item(id) != nullptr; };
  syncHooks.merged = [this] {
    reapplyLooks();
    if (panelOpen_) open(tab_);
  };
  cloud_ = std::make_unique<CloudSync>(
      platform_.store(), *store_,
      [this](std::uint8_t* out, std::size_t count) { platform_.randomBytes(out, count); }, syncSettings,
      std::move(syncHooks));
  // 2. The panel layer, hidden and empty.
  panelOpen_ = false;
  layers_.hide(kPanelLayer);
  // 3. The seasons file: the cached copy when it qualifies, else the built-in one.
  file_ = chooseSeasonsFileAtStart(platform_.store());
  refreshSeason();
  // 4. Looks worn before, except the effect.
  reapplyLooks();
  // 5. The effects overlay.
  fx_ = std::make_unique<EffectsOverlay>(platform_, layers_);
  fx_->size(layers_.width(), layers_.height());
  applyFx();
  // 6. Developer mode opens the developer handle (see debug()).
  developerMode_ = readDeveloperMode();
  // 7. Presses on services buttons come back through act(); see ownsLayer().
  // 8. A first sync when the player key is active.
  if (isKeyActive(platform_.store())) after(kFirstSyncDelayMs, [this] { sync(std::nullopt, false); });
  // 9 and 10: onHidden() and keyDown(), forwarded by the game.
  // 11. The seasons refresh and the update check.
  if (!developerMode_) {
    startSeasonsRefresh();
    after(kUpdateCheckDelayMs, [this] { startUpdateCheck(); });
  }
}

bool ServicesController::readDeveloperMode() {
  const host::StoreKeys keys = platform_.store().keys();
  if (!keys.ok) return false;
  return std::any_of(keys.keys.begin(), keys.keys.end(), [](const std::string& key) { return endsWith(key, ".debug"); });
}

void ServicesController::reapplyLooks() {
  if (!store_ || !host_.apply) return;
  // A copy: applying a look must not disturb the walk.
  const auto equipped = store_->record().eq;
  for (const auto& [slot, itemId] : equipped) {
    if (slot == kEffectSlot) continue;
    const CatalogueItem* found = item(itemId);
    if (found && owns(itemId)) host_.apply(slot, found);
  }
}

void ServicesController::startSeasonsRefresh() {
  if (!settings_.fetchSeasons) return;
  std::weak_ptr<bool> alive = alive_;
  settings_.fetchSeasons([this, alive](std::optional<std::string> body) {
    if (alive.expired() || !body) return;
    std::optional<SeasonsFile> fetched = takeFetchedSeasonsFile(platform_.store(), file_, *body);
    if (!fetched) return;
    // An open panel and the services bar keep what they show until they are built again.
    file_ = std::move(*fetched);
    refreshSeason();
    applyFx();
  });
}

void ServicesController::startUpdateCheck() {
  if (!settings_.updates) return;
  std::weak_ptr<bool> alive = alive_;
  update::UpdateFlowHooks hooks;
  hooks.showNotice = [this, alive](const std::string& text) {
    if (!alive.expired()) notice(text);
  };
  hooks.removeNotice = [this, alive] {
    if (alive.expired()) return;
    notice_.reset();
    layers_.hide(kNoticeLayer);
  };
  hooks.finished = [this, alive](const std::string& status) {
    if (!alive.expired()) updateStatus_ = status;
  };
  hooks.exitProgram = [this, alive] {
    if (!alive.expired() && settings_.exitProgram) settings_.exitProgram();
  };
  settings_.updates->start(host_.title, std::move(hooks));
}

void ServicesController::hello(const std::string& game) {
  if (developerMode_ || !settings_.dailyHello) return;
  settings_.dailyHello(game);
}

// ---- What the game calls ----

std::optional<kit::Box> ServicesController::servicesBar() {
  if (!store_) return std::nullopt;
  return services::servicesBar(view());
}

void ServicesController::autoDaily() {
  if (developerMode_ || !store_ || !store_->dailyReady() || panelOpen_) return;
  open("daily");
}

void ServicesController::points(double n) {
  if (auto ready = awardSeasonPoints(store_.get(), state_.season, state_.track, n)) toast(*ready);
}

// ---- Season and effect ----

void ServicesController::refreshSeason() {
  state_ = evaluateSeason(file_, clock_.nowMs(), host_.slots, host_.coinName, state_.colours);
}

void ServicesController::applyFx() {
  if (!fx_) return;
  const std::string mode = store_ ? store_->record().fx : std::string("auto");
  const EffectChoice choice =
      chooseEffect(mode, state_.items, [this](const std::string& id) { return owns(id); }, file_, state_.season);
  fx_->set(choice.kind, scenePalette(choice.palette), choice.motif, choice.gold);
}

const std::string& ServicesController::effectKind() const {
  static const std::string none = "none";
  return fx_ ? fx_->kind() : none;
}

// ---- Looks ----

const CatalogueItem* ServicesController::item(const std::string& id) const { return findItem(state_.items, id); }

bool ServicesController::owns(const std::string& itemId) const { return store_ && store_->owns(itemId); }

bool ServicesController::inUse(const CatalogueItem& candidate) const {
  if (!store_) return false;
  const WalletRecord& record = store_->record();
  if (candidate.slot == kEffectSlot && record.fx == candidate.id) return true;
  auto worn = record.eq.find(candidate.slot);
  return worn != record.eq.end() && worn->second == candidate.id;
}

void ServicesController::equip(const CatalogueItem& chosen) {
  if (!store_) return;
  if (chosen.slot == kEffectSlot) {
    store_->mutableRecord().fx = chosen.id;
    store_->equip(kEffectSlot, chosen.id);  // writes the record
    applyFx();
    return;
  }
  store_->equip(chosen.slot, chosen.id);
  if (host_.apply) host_.apply(chosen.slot, &chosen);
}

// ---- Panels ----

void ServicesController::open(const std::string& panel) {
  if (!store_) return;
  const bool fromHidden = !panelOpen_;
  if (fromHidden && host_.onOpen) host_.onOpen();
  const bool samePanel = !fromHidden && panel == tab_;
  tab_ = panel;
  panelOpen_ = true;
  showPanel(fromHidden, samePanel);
}

void ServicesController::showPanel(bool fromHidden, bool samePanel) {
  layers_.show(kPanelLayer, servicesPanelLayer(view()), kit::InputRule::Window);
  // A rebuilt panel keeps its place; a panel opened anew starts at its top.
  if (fromHidden || !samePanel) layers_.scrollTo(kPanelScrollId, 0);
}

void ServicesController::close() {
  panelOpen_ = false;
  layers_.hide(kPanelLayer);
  if (host_.onClose) host_.onClose();
}

bool ServicesController::ownsLayer(int z) const { return z == kPanelLayer; }

// ---- The view ----

double ServicesController::tileScale() const {
  const double scale = layers_.scale() > 0 ? layers_.scale() : 1;
  return std::min(scale, kMaxTileScale);
}

namespace {

// Tiles are painted from values alone: the tile painter may paint them on a thread of its own.
// A host's preview, when given, may paint an item's tile itself.
host::Image paintItemTile(const CatalogueItem& tileItem, double size, double scale,
                          const HostRecord::Preview& preview = nullptr) {
  const int pixels = static_cast<int>(std::ceil(size * scale));
  host::Image image(pixels, pixels);
  host::Canvas canvas(image);
  canvas.scale(scale, scale);
  if (preview && preview(tileItem.slot, tileItem, canvas, size, size)) return image;
  scene::drawItemTile(canvas, size, size, scenePalette(tileItem.palette), tileItem.motif, tileItem.style);
  return image;
}

// The season as the file in use has it; nothing when the file has no such entry.
host::Image paintSeasonTile(const std::vector<SeasonEntry>& seasons, const SeasonEntry& season, double size,
                            double scale) {
  const int pixels = static_cast<int>(std::ceil(size * scale));
  host::Image image(pixels, pixels);
  auto entry = std::find_if(seasons.begin(), seasons.end(), [&](const SeasonEntry& e) { return e.id == season.id; });
  if (entry == seasons.end()) return image;
  host::Canvas canvas(image);
  canvas.scale(scale, scale);
  scene::drawItemTile(canvas, size, size, scenePalette(entry->palette), entry->motif, "season");
  return image;
}

}  // namespace

std::string ServicesController::playerKeyText() {
  return playerKey(platform_.store(), [this](std::uint8_t* out, std::size_t count) { platform_.randomBytes(out, count); });
}

ServicesView ServicesController::view() {
  ServicesView v;
  v.width = layers_.width();
  v.height = layers_.height();
  v.title = host_.title;
  v.coinName = host_.coinName;
  v.slots = host_.slots;
  v.wallet = &store_->record();
  v.season = state_.season;
  v.nextEvent = nextEvent(file_, clock_.nowMs());
  v.track = &state_.track;
  v.items = &state_.items;
  if (state_.season) {
    v.claimable = store_->claimable(state_.season->key, state_.track);
    v.seasonPoints = store_->season(state_.season->key).pts;
  }
  v.dailyReady = store_->dailyReady();
  v.colours = state_.colours;
  v.owns = [this](const std::string& id) { return owns(id); };
  v.inUse = [this](const CatalogueItem& candidate) { return inUse(candidate); };
  v.panel = tab_;
  v.shopTab = shopTab_;
  v.keyActive = isKeyActive(platform_.store());
  if (v.keyActive) v.keyDisplay = keyDisplayForm(playerKeyText());
  const double scale = tileScale();
  v.seasonTile = [scale, seasons = file_.seasons](const SeasonEntry& season, double size) {
    return paintSeasonTile(seasons, season, size, scale);
  };
  if (host_.preview) {
    // The host's previews are its own drawing, done on this thread when a tile shows.
    v.itemTile = [scale, preview = host_.preview](const CatalogueItem& tileItem, double size) {
      return paintItemTile(tileItem, size, scale, preview);
    };
  } else {
    v.itemTile = [scale](const CatalogueItem& tileItem, double size) { return paintItemTile(tileItem, size, scale); };
    v.tilePainter = painter_;
  }
  v.tileCache = tiles_;
  return v;
}

// ---- Window events ----

bool ServicesController::keyDown(const std::string& key) {
  if (!panelOpen_ || layers_.focusedField() != kKeyFieldId) return false;
  // Keys stop at the key field; Enter uses the key typed there.
  if (key == "Enter") {
    useKey();
  } else {
    layers_.keyDown(key);
  }
  return true;
}

void ServicesController::onHidden() {
  if (fx_) fx_->onHidden();
  // Keep-alive: the request may finish while the window goes away.
  if (cloud_ && isKeyActive(platform_.store()) && cloud_->dirty()) sync(std::nullopt, true);
}

void ServicesController::onVisible() {
  if (fx_) fx_->onVisible();
}

void ServicesController::onResize() {
  if (fx_) fx_->size(layers_.width(), layers_.height());
  if (panelOpen_) showPanel(false, true);
  if (!toasts_.empty()) drawToasts();
  if (notice_) drawNotice();
}

}  // namespace sproutle::services
