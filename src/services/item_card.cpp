// An item's card in the shop: its tile, its name, and what the player can do with it.
#include <utility>

#include "services/panel_views.h"
#include "services/services_look.h"

namespace sproutle::services::views {

using kit::Align;
using kit::Box;
using namespace look;

namespace {

// Deluxe looks carry the season's id too, so the style has to be tested as well. Without a running
// season nothing is a reward.
bool isSeasonReward(const ServicesView& view, const CatalogueItem& item) {
  return (item.style == "season" || item.style == "night") && view.season && item.season == view.season->id;
}

// The order of the tests matters: a reward of the running season has a price in the catalogue, so
// it must be caught before the buy button. Once that season is over, the same item falls through
// to its price.
Box cardAction(const ServicesView& view, const CatalogueItem& item, bool owned, bool inUse) {
  // Taking off a look names the slot, while wearing and buying name the item.
  if (owned && inUse) return smallButton("Using", "unequip", item.slot, true);
  if (owned) return smallButton("Use", "equip", item.id);
  if (isSeasonReward(view, item)) {
    return kit::text("Season reward", centred(oneLine(textStyle(11, 600, kMuted)))).height(30);
  }
  if (!item.gems) return Box();
  std::vector<Box> price;
  price.push_back(gemIcon());
  price.push_back(kit::text(groupedEnUS(*item.gems), oneLine(textStyle(13, 700, kGreenInk))));
  return smallButton(std::move(price), "buy", item.id);
}

}  // namespace

Box itemCard(const ServicesView& view, const CatalogueItem& item) {
  // An unset callback counts as not owned, and an item that is not owned is not asked about being
  // in use.
  const bool owned = view.owns && view.owns(item.id);
  const bool inUse = owned && view.inUse && view.inUse(item);
  Box card = kit::column({itemTile(view, item, kCardTile, 14),
                          kit::text(item.name, centred(textStyle(13, 700))).alignSelf(Align::Stretch)})
                 .align(Align::Center)
                 .gap(6)
                 .radius(16)
                 .fill(tint(kWhite, 0.06))
                 .key("svc:card:" + item.id);
  // The gold ring of the look in use; other cards keep its room empty.
  if (inUse) {
    // Padding 8 and border 2 add up to the 10 of the other cards, so the content does not move
    // when a look is put on.
    card.padding(8).border(2, kit::rgba(kGold));
  } else {
    card.padding(10);
  }
  if (item.note && !owned) {
    card.add(kit::text(*item.note, centred(textStyle(11, 600, kMuted))).alignSelf(Align::Stretch));
  }
  card.add(kit::spacer());
  card.add(cardAction(view, item, owned, inUse).alignSelf(Align::Stretch));
  return card;
}

Box itemGrid(std::vector<Box> cards) {
  return Box().gridMinColumn(kGridMinColumn).gap(kGridGap).with(std::move(cards));
}

}  // namespace sproutle::services::views
