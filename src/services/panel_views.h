#pragma once
// The pieces of the services panels, each a plain function from the view state to boxes.
#include <string>
#include <vector>

#include "kit/box.h"
#include "services/reward.h"
#include "services/services_view.h"

namespace sproutle::services::views {

// What one panel holds below its head.
struct PanelContent {
  std::string title;
  bool wide = false;
  std::vector<kit::Box> body;
};

PanelContent dailyPanel(const ServicesView& view);
PanelContent seasonPanel(const ServicesView& view);
PanelContent shopPanel(const ServicesView& view);

// The shop's tabs.
std::vector<kit::Box> looksTab(const ServicesView& view);
std::vector<kit::Box> seasonsTab(const ServicesView& view);
std::vector<kit::Box> effectsTab(const ServicesView& view);
std::vector<kit::Box> keyTab(const ServicesView& view);

// Gems and coins as an icon and a number; an item as its tile with its name below; nothing for an
// item the catalogue does not have.
kit::Box rewardView(const ServicesView& view, const Reward& reward);

// An item's card in the shop, and the grid the cards fill.
kit::Box itemCard(const ServicesView& view, const CatalogueItem& item);
kit::Box itemGrid(std::vector<kit::Box> cards);

// A painted tile of an item or of a season at a logical size, with rounded corners.
kit::Box itemTile(const ServicesView& view, const CatalogueItem& item, double size, double corners);
kit::Box seasonTile(const ServicesView& view, const SeasonEntry& season, double size, double corners);

// "1 day left", "62 days left".
std::string daysLeftText(int daysLeft);

// The key's size on screen: 4.2% of the window width, 15 to 21 px.
double keyTextSize(double windowWidth);

// The width of a panel: the window less the margins, at most 460 px (wide: 620 px).
double panelWidth(double windowWidth, bool wide);

}  // namespace sproutle::services::views
