/*
 * Sets up the data behind a services panel for one chosen day and searches the box tree built from
 * it. Choosing a day moves the wallet's clock and evaluates the season again; a view then combines
 * that result with what the store holds at the moment of the call. Views point back into the
 * fixture, so it has to outlive them, and a change of day or points calls for a new view. Setting
 * points needs a current season. The probes walk a tree depth first, a box before its children.
 */
#pragma once
// A services view filled the way the controller fills it, from a wallet store on a chosen day, with
// tiles painted as plain squares; and probes for what a built tree shows.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/box.h"
#include "scene/motifs.h"
#include "services/calendar.h"
#include "services/season_refresh.h"
#include "services/services_view.h"
#include "wallet_fixture.h"

namespace sproutle::services::testing {

// The item tile painted at twice its logical size, as the controller paints it at scale 2.
inline host::Image paintedTile(const Palette& palette, const std::string& motif, const std::string& style,
                               double logicalSize) {
  // The cast cuts off any fraction: a logical size of 96 gives 192 pixels, and 28.25 gives 56.
  const int side = static_cast<int>(logicalSize * 2);
  host::Image image(side, side);
  host::Canvas canvas(image);
  canvas.scale(2, 2);
  scene::drawItemTile(canvas, logicalSize, logicalSize,
                      scene::Palette{palette.base, palette.deep, palette.light, palette.accent, palette.glow}, motif,
                      style);
  return image;
}

class ViewFixture {
 public:
  // The day is set in the constructor's body, when the members declared further down, wallet and
  // store included, have already been initialised.
  explicit ViewFixture(int year = 2027, int month = 1, int day = 10) { setDay(year, month, day); }

  void setDay(int year, int month, int day) {
    // The clock goes first, because both evaluations below read it.
    wallet.setToday(year, month, day);
    state = evaluateSeason(builtInSeasonsFile(), wallet.nowMs, gardenSlots(), "coins", SeasonColours{});
    next = nextEvent(builtInSeasonsFile(), wallet.nowMs);
  }

  // Season points of the current season.
  void setPoints(long long points) { store->season(state.season->key).pts = points; }

  ServicesView view(std::string panel = "season", std::string shopTab = "looks") {
    ServicesView v;
    v.width = width;
    v.height = height;
    v.slots = gardenSlots();
    // The record, the track and the items are handed over as pointers into this fixture, whereas
    // the claimable list and the points below are worked out once, at this call.
    v.wallet = &store->record();
    v.season = state.season;
    v.nextEvent = next;
    v.track = &state.track;
    v.items = &state.items;
    // Progress is stored under the season's key, so on a day without a season there is nothing to
    // look up and both fields keep their defaults.
    if (state.season) {
      v.claimable = store->claimable(state.season->key, state.track);
      v.seasonPoints = store->season(state.season->key).pts;
    }
    v.dailyReady = store->dailyReady(wallet.nowMs);
    v.colours = state.colours;
    // Asks the store at the time of the call, so an item given after the view was made is seen as
    // owned.
    v.owns = [this](const std::string& id) { return store->owns(id); };
    // The effect in use has a field of its own in the record; other items are looked up by slot,
    // and a slot with no entry means that nothing is worn there.
    v.inUse = [this](const CatalogueItem& item) {
      const WalletRecord& record = store->record();
      if (item.slot == kEffectSlot) return record.fx == item.id;
      auto worn = record.eq.find(item.slot);
      return worn != record.eq.end() && worn->second == item.id;
    };
    v.panel = std::move(panel);
    v.shopTab = std::move(shopTab);
    v.keyActive = keyActive;
    v.keyDisplay = "TAV-7K3QZ-M9XWP-2HDRT-B4NVC";
    v.itemTile = [](const CatalogueItem& item, double size) {
      return paintedTile(item.palette, item.motif, item.style, size);
    };
    v.seasonTile = [](const SeasonEntry& season, double size) {
      return paintedTile(season.palette, season.motif, "season", size);
    };
    return v;
  }

  // The wallet has to stay declared before the store: members are initialised in this order, and
  // the store's hooks keep the wallet's address. Destruction runs the other way round, so the
  // store goes first.
  WalletFixture wallet;
  std::unique_ptr<WalletStore> store = wallet.open();
  SeasonState state;
  std::optional<NextEvent> next;
  double width = 560, height = 900;
  bool keyActive = false;
};

// ---- Probes ----

inline void collectTexts(const kit::Box& box, std::vector<std::string>& out) {
  if (const kit::Text* text = box.text()) out.push_back(text->displayed());
  for (const kit::Box& child : box.children) collectTexts(child, out);
}

inline std::vector<std::string> textsOf(const kit::Box& box) {
  std::vector<std::string> texts;
  collectTexts(box, texts);
  return texts;
}

// The whole displayed text has to match; a part of it does not count.
inline bool hasText(const kit::Box& box, const std::string& text) {
  for (const std::string& shown : textsOf(box)) {
    if (shown == text) return true;
  }
  return false;
}

// Returns the first match, the box itself before its children, or null. Without an argument any
// button with the action will do. The pointer leads into the given tree and is good only as long
// as that tree stays unchanged.
inline const kit::Box* findButton(const kit::Box& box, const std::string& action,
                                  std::optional<std::string> arg = std::nullopt) {
  if (box.button && box.button->action == action && (!arg || box.button->arg == *arg)) return &box;
  for (const kit::Box& child : box.children) {
    if (const kit::Box* found = findButton(child, action, arg)) return found;
  }
  return nullptr;
}

// Keeps counting below a match, so buttons nested in other buttons are included.
inline int countButtons(const kit::Box& box, const std::string& action) {
  int count = box.button && box.button->action == action ? 1 : 0;
  for (const kit::Box& child : box.children) count += countButtons(child, action);
  return count;
}

// With duplicate ids the first in depth-first order wins; null means that no box has the id.
inline const kit::Box* findId(const kit::Box& box, const std::string& id) {
  if (box.id == id) return &box;
  for (const kit::Box& child : box.children) {
    if (const kit::Box* found = findId(child, id)) return found;
  }
  return nullptr;
}

}  // namespace sproutle::services::testing
