// The action table of every services button, and the player-key actions.
#include <charconv>
#include <iostream>

#include "services/player_key.h"
#include "services/reward_text.h"
#include "services/services_action.h"
#include "services/services_controller.h"

namespace sproutle::services {

namespace {

bool isShopTab(const std::string& tab) { return tab == "looks" || tab == "season" || tab == "fx" || tab == "key"; }

// "3:f" is tier index 3 in the free column, "3:p" in the second column.
std::optional<std::pair<int, TrackColumn>> tierArgument(const std::string& arg) {
  const auto colon = arg.find(':');
  // Exactly one character must follow the first colon: "3:f" has its colon at 1 and a size of 3,
  // while "3", "3:" and "3:fp" give none.
  if (colon == std::string::npos || colon + 2 != arg.size()) return std::nullopt;
  int tier = 0;
  auto [end, error] = std::from_chars(arg.data(), arg.data() + colon, tier);
  // The number must fill all the text before the colon: "3x:f" stops early, ":f" has no digits,
  // and a value too large for int sets the error.
  if (error != std::errc() || end != arg.data() + colon) return std::nullopt;
  const char column = arg[colon + 1];
  if (column != 'f' && column != 'p') return std::nullopt;
  return std::make_pair(tier, column == 'f' ? TrackColumn::free : TrackColumn::premium);
}

}  // namespace

// Presses enter here: the name is resolved once, a handler changes the state, and most handlers
// then open a panel again so that it shows the result. The store check covers the handlers called
// below, which use store_ without testing it.
void ServicesController::act(const std::string& action, const std::string& arg) {
  if (!store_) return;
  const std::optional<ServicesAction> known = servicesActionNamed(action);
  if (!known) {
    // Only the services' own views make their buttons: a name they do not know is a fault there.
    std::cerr << "sproutle: no services action named \"" << action << "\"\n";
    return;
  }
  switch (*known) {
    case ServicesAction::Season: open("season"); break;
    case ServicesAction::Shop: open("shop"); break;
    case ServicesAction::Daily: open("daily"); break;
    case ServicesAction::Close:
    case ServicesAction::Backdrop: close(); break;
    case ServicesAction::Claim: claimTier(arg); break;
    case ServicesAction::ClaimAll: claimAll(); break;
    case ServicesAction::TakeDaily: takeDaily(); break;
    case ServicesAction::Tab:
      // An unknown tab name leaves the previous tab chosen, and the shop still opens.
      if (isShopTab(arg)) shopTab_ = arg;
      open("shop");
      break;
    case ServicesAction::Buy: buy(arg); break;
    case ServicesAction::Equip:
      // An identifier the catalogue does not know equips nothing, but the panel is still opened
      // again.
      if (const CatalogueItem* found = item(arg)) equip(*found);
      open(tab_);
      break;
    case ServicesAction::Unequip: unequip(arg); break;
    case ServicesAction::Fx: setEffectMode(arg); break;
    case ServicesAction::MakeKey: makeKey(); break;
    case ServicesAction::CopyKey: copyKey(); break;
    case ServicesAction::UseKey: useKey(); break;
  }
}

// A malformed argument, a missing season or a claim the store does not grant shows no toast; the
// season panel opens in each case.
void ServicesController::claimTier(const std::string& arg) {
  const auto tier = tierArgument(arg);
  if (tier && state_.season) {
    if (auto reward = store_->claim(state_.season->key, state_.track, tier->first, tier->second)) rewarded(*reward);
  }
  open("season");
}

void ServicesController::claimAll() {
  if (state_.season) {
    // The list is taken once: claiming changes what is claimable.
    const std::vector<Claimable> open = store_->claimable(state_.season->key, state_.track);
    // The single results are dropped, so the player sees one toast for the lot rather than one for
    // each reward.
    for (const Claimable& reward : open) store_->claim(state_.season->key, state_.track, reward.tier, reward.column);
  }
  toast("All rewards claimed!");
  open("season");
}

void ServicesController::takeDaily() {
  // The store decides whether the gift is due. An empty answer skips both the toast and the season
  // points, so those are tied to a gift really given.
  if (auto reward = store_->claimDaily(clock_.nowMs())) {
    rewarded(*reward);
    if (state_.season) points(5);
  }
  open("daily");
}

void ServicesController::buy(const std::string& itemId) {
  const CatalogueItem* wanted = item(itemId);
  // The order of the tests matters: spend comes last, so no gems are taken for an item that is
  // unknown or has no price.
  if (wanted && wanted->gems && store_->spend(*wanted->gems)) {
    store_->give(Reward::ofItem(wanted->id));
    toast(wanted->name + " is yours!");
    // A bought item is put on at once, after the store has been given it.
    equip(*wanted);
  } else {
    toast("Not enough gems yet. Claim your daily gift and season rewards.");
  }
  open("shop");
}

void ServicesController::unequip(const std::string& slot) {
  if (slot == kEffectSlot) {
    // The mode has to be set before equip, whose write would otherwise save the old one.
    store_->mutableRecord().fx = "auto";
    store_->equip(kEffectSlot, std::nullopt);  // writes the record
    applyFx();
  } else {
    store_->equip(slot, std::nullopt);
    // The null item tells the host that the slot is now empty; a host without the callback is
    // skipped.
    if (host_.apply) host_.apply(slot, nullptr);
  }
  open(tab_);
}

void ServicesController::setEffectMode(const std::string& mode) {
  // Any other text leaves the record untouched and just opens the panel again.
  if (mode == "auto" || mode == "off") {
    store_->mutableRecord().fx = mode;
    // Emptying the effect slot takes off a chosen effect, leaving the mode to decide.
    store_->equip(kEffectSlot, std::nullopt);  // writes the record
    applyFx();
  }
  open(tab_);
}

void ServicesController::rewarded(const Reward& reward) {
  // An item missing from the catalogue is announced by its identifier instead of a name.
  const CatalogueItem* given = reward.kind == Reward::Kind::item ? item(reward.item) : nullptr;
  toast(rewardToastText(reward, host_.coinName, given ? given->name : reward.item));
}

// ---- Player key ----

void ServicesController::sync(std::optional<std::string> joinKey, bool keepAlive, std::function<void(SyncResult)> done) {
  // Without a cloud the callback runs before sync returns, whereas a cloud may answer later, so
  // callers must cope with both orders.
  if (!cloud_) {
    if (done) done(SyncResult::offline);
    return;
  }
  // The callbacks below capture this, and an answer may come after the controller is gone. The
  // weak pointer does not keep alive_ going, so once that has expired the answer is dropped.
  std::weak_ptr<bool> alive = alive_;
  cloud_->sync(std::move(joinKey), keepAlive, [alive, done = std::move(done)](SyncResult result) {
    if (!alive.expired() && done) done(result);
  });
}

void ServicesController::makeKey() {
  turnKeyActiveOn(platform_.store());
  // The shop is shown again when the sync answers, whatever it answers, even if closed meanwhile.
  sync(std::nullopt, false, [this](SyncResult) { open("shop"); });
  // Shows the shop right away instead of leaving the player waiting for the answer.
  open("shop");
}

void ServicesController::copyKey() {
  // The clipboard gets the grouped form in capitals, which normaliseTypedKey accepts when it is
  // typed or pasted on another device.
  const std::string shown = keyDisplayForm(playerKeyText());
  if (platform_.writeClipboard(shown)) {
    toast("Key copied. Keep it somewhere safe.");
  } else {
    // Without a clipboard the player copies the key by hand: it is selected where it shows.
    layers_.selectText(kKeyTextId);
    toast("Key selected: copy it with your device.");
  }
}

void ServicesController::useKey() {
  const std::optional<std::string> key = normaliseTypedKey(layers_.fieldText(kKeyFieldId));
  if (!key) {
    toast("That does not look like a tavimo key. It starts with TAV-.");
    return;
  }
  // Both sides are in the stored form, so case and separators do not matter. While the key is not
  // active, this device's own key passes on to the sync.
  if (isKeyActive(platform_.store()) && *key == playerKeyText()) {
    toast("That is already this device's key.");
    return;
  }
  toast("Checking your key\u2026");
  // The typed key goes along as the one to join; an unknown key or no connection ends in a toast
  // and leaves the chosen tab alone.
  sync(*key, false, [this](SyncResult result) {
    switch (result) {
      case SyncResult::unknown: toast("That key was not found. Check it and try again."); break;
      case SyncResult::offline: toast("No connection right now. Try again in a moment."); break;
      case SyncResult::ok:
        toast("Welcome back! Your things from that key are here.");
        // The tab is set before opening, so the shop comes up on the key tab.
        shopTab_ = "key";
        open("shop");
        break;
    }
  });
}

}  // namespace sproutle::services
