#include "services/panel_views.h"
#include "services/services_look.h"

namespace sproutle::services::views {

kit::Box itemTile(const ServicesView& view, const CatalogueItem& item, double size, double corners) {
  if (!view.itemTile) return look::tileBox(nullptr, size, corners, item.palette.base);
  const host::Image picture = view.itemTile(item, size);
  return look::tileBox(&picture, size, corners, item.palette.base);
}

kit::Box seasonTile(const ServicesView& view, const SeasonEntry& season, double size, double corners) {
  if (!view.seasonTile) return look::tileBox(nullptr, size, corners, season.palette.base);
  const host::Image picture = view.seasonTile(season, size);
  return look::tileBox(&picture, size, corners, season.palette.base);
}

std::string daysLeftText(int daysLeft) {
  return std::to_string(daysLeft) + (daysLeft == 1 ? " day left" : " days left");
}

}  // namespace sproutle::services::views
