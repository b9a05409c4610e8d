// A reward as it shows in the day cells and on the season track.
#include "services/panel_views.h"
#include "services/services_look.h"

namespace sproutle::services::views {

using kit::Align;
using kit::Box;
using namespace look;

// Gems and coins become an icon with the amount; an item has to be found in the catalogue first,
// because the reward carries no name or picture.
Box rewardView(const ServicesView& view, const Reward& reward) {
  const kit::TextStyle amount = textStyle(15, 700, kWhite);
  switch (reward.kind) {
    case Reward::Kind::gems: return iconAndText(gemIcon(), std::to_string(reward.amount), amount);
    case Reward::Kind::coins: return iconAndText(coinIcon(), groupedEnUS(reward.amount), amount);
    case Reward::Kind::item: break;
  }
  const CatalogueItem* item = view.items ? findItem(*view.items, reward.item) : nullptr;
  // Without a catalogue, or when it lacks the identifier, the caller gets an empty box it can
  // still lay out.
  if (!item) return Box();
  return kit::column({itemTile(view, *item, kRewardTile, 12),
                      kit::text(item->name, centred(textStyle(11, 600, kMuted))).maxWidth(kRewardTile + 40)})
      .align(Align::Center)
      .gap(4);
}

}  // namespace sproutle::services::views
