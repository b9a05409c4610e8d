// The shop panel: the row of tabs and the current tab's looks, season looks or effects.
#include <utility>

#include "services/panel_views.h"
#include "services/services_look.h"

namespace sproutle::services::views {

using kit::Box;
using namespace look;

namespace {

// The label is what the player reads; the name is sent as the button's argument and compared with
// the view's shopTab, so the two sides must use the same words.
struct ShopTab {
  const char* label;
  const char* name;
};

constexpr ShopTab kTabs[] = {{"Looks", "looks"}, {"Seasons", "season"}, {"Effects", "fx"}, {"My key", "key"}};

Box tabRow(const ServicesView& view) {
  Box row = kit::row().gap(8);
  for (const ShopTab& tab : kTabs) row.add(tabButton(tab.label, "tab", tab.name, view.shopTab == tab.name));
  return row;
}

// Answers a reference, so the empty list for a view without items is static and outlives the call.
const std::vector<CatalogueItem>& itemsOf(const ServicesView& view) {
  static const std::vector<CatalogueItem> none;
  return view.items ? *view.items : none;
}

// Keeps the catalogue's order. The filter is called only during this call, which is why the tabs
// may pass lambdas that capture their locals by reference.
template <typename Keep>
Box gridOf(const ServicesView& view, Keep keep) {
  std::vector<Box> cards;
  for (const CatalogueItem& item : itemsOf(view)) {
    if (keep(item)) cards.push_back(itemCard(view, item));
  }
  return itemGrid(std::move(cards));
}

bool isLook(const CatalogueItem& item) { return item.slot != kEffectSlot; }

// Empty when no season is running; the filters below compare against that empty text.
std::string currentSeasonId(const ServicesView& view) { return view.season ? view.season->id : std::string(); }

}  // namespace

std::vector<Box> looksTab(const ServicesView& view) {
  std::vector<Box> parts;
  for (const Slot& slot : view.slots) {
    parts.push_back(heading(slot.name));
    parts.push_back(gridOf(view, [&](const CatalogueItem& item) {
      if (item.slot != slot.id) return false;
      // Looks of other styles appear here only once owned. An empty owns function would throw when
      // called, so it is tested first and then counts as owning nothing.
      return item.style == "shop" || item.style == "supporter" || (view.owns && view.owns(item.id));
    }));
  }
  parts.push_back(textLine("Using a look replaces the one picked in the game. Tap \"Using\" to go back to it."));
  return parts;
}

std::vector<Box> seasonsTab(const ServicesView& view) {
  std::vector<Box> parts;
  const std::string now = currentSeasonId(view);
  if (view.season) {
    parts.push_back(heading(view.season->name + " (now)"));
    parts.push_back(gridOf(view, [&](const CatalogueItem& item) {
      // The season of an item is optional, and an item without one never equals the current id.
      // Deluxe looks are let through here but not in the list of other seasons.
      return isLook(item) && item.season == now &&
             (item.style == "season" || item.style == "night" || item.style == "deluxe");
    }));
  }
  parts.push_back(heading("From other seasons"));
  parts.push_back(textLine("Missed a season? Its looks come to the shop for gems when it ends."));
  parts.push_back(gridOf(view, [&](const CatalogueItem& item) {
    // With no current season the id is empty, so the season and night looks of every named season
    // land in this list.
    return isLook(item) && item.season && *item.season != now && (item.style == "season" || item.style == "night");
  }));
  return parts;
}

std::vector<Box> effectsTab(const ServicesView& view) {
  // Without a wallet the effects count as "auto". A mode that is neither "auto" nor "off" lights
  // neither switch.
  const std::string mode = view.wallet ? view.wallet->fx : std::string("auto");
  std::vector<Box> parts;
  parts.push_back(kit::row({tabButton("This season", "fx", "auto", mode == "auto"),
                            tabButton("Off", "fx", "off", mode == "off")})
                      .gap(8));
  parts.push_back(textLine("Effects fall gently over the game. Turn them off any time."));
  const std::string now = currentSeasonId(view);
  parts.push_back(gridOf(view, [&](const CatalogueItem& item) {
    if (item.slot != kEffectSlot) return false;
    // Hides deluxe effects unless they belong to the current season. One with no season differs
    // from any id and is hidden too; effects of other styles are always listed.
    const bool otherSeasonsGold = item.style == "deluxe" && item.season != now;
    return !otherSeasonsGold;
  }));
  return parts;
}

PanelContent shopPanel(const ServicesView& view) {
  PanelContent panel{"Shop", true, {}};
  panel.body.push_back(tabRow(view));
  std::vector<Box> content;
  if (view.shopTab == "season") {
    content = seasonsTab(view);
  } else if (view.shopTab == "fx") {
    content = effectsTab(view);
  } else if (view.shopTab == "key") {
    content = keyTab(view);
  } else {
    // Any other tab name falls back to the looks, though the tab row then marks a tab only if the
    // name is one of its own.
    content = looksTab(view);
  }
  for (Box& part : content) panel.body.push_back(std::move(part));
  return panel;
}

}  // namespace sproutle::services::views
