// Tiles of items and seasons. A tile is painted the first time it shows on screen, then kept with
// the tree (and in the view's tile cache, when it has one): a shop tab holds dozens of cards, and
// most of them are below the fold.
#include <algorithm>
#include <memory>
#include <optional>

#include "kit/scaled_image.h"
#include "services/panel_views.h"
#include "services/services_look.h"
#include "services/tile_cache.h"

namespace sproutle::services::views {

namespace {

// Tiles are painted at the display scale, but never finer than twice the logical size.
constexpr double kMaxTileScale = 2;

struct TileArt {
  std::string id;
  Palette palette;
  std::string motif;
  std::string style;
};

// The painted tile with its corners cut round once, so that showing it is a plain copy.
host::Image withRoundCorners(const host::Image& painted, double size, double corners) {
  if (!painted.valid() || size <= 0) return painted;
  host::Image rounded(painted.width(), painted.height());
  host::Canvas canvas(rounded);
  const double scale = painted.width() / size;
  canvas.beginPath();
  canvas.roundRect(0, 0, painted.width(), painted.height(), corners * scale);
  canvas.clip();
  canvas.beginPath();
  canvas.drawImage(painted, 0, 0);
  return rounded;
}

kit::Box paintedWhenShown(std::function<host::Image()> paint, const TileArt& art,
                          std::shared_ptr<TileCache> cache, double size, double corners) {
  auto picture = std::make_shared<std::optional<host::Image>>();
  return kit::drawing(size, size, [paint = std::move(paint), picture, cache, art, size, corners](
                                      host::Canvas& canvas, double w, double h) {
    if (!*picture) {
      const double scale = std::min(std::abs(canvas.getTransform().a), kMaxTileScale);
      const std::string key = TileCache::keyOf(art.id, art.palette, art.motif, art.style, size, corners, scale);
      if (cache) *picture = cache->find(key);
      if (!*picture) {
        *picture = withRoundCorners(paint(), size, corners);
        if (cache) cache->keep(key, **picture);
      }
    }
    if ((*picture)->valid()) kit::drawImageScaled(canvas, **picture, 0, 0, w, h);
  });
}

}  // namespace

kit::Box itemTile(const ServicesView& view, const CatalogueItem& item, double size, double corners) {
  if (!view.itemTile) return look::tileBox(nullptr, size, corners, item.palette.base);
  return paintedWhenShown([painter = view.itemTile, item, size] { return painter(item, size); },
                          TileArt{item.id, item.palette, item.motif, item.style}, view.tileCache, size, corners);
}

kit::Box seasonTile(const ServicesView& view, const SeasonEntry& season, double size, double corners) {
  if (!view.seasonTile) return look::tileBox(nullptr, size, corners, season.palette.base);
  return paintedWhenShown([painter = view.seasonTile, season, size] { return painter(season, size); },
                          TileArt{"season:" + season.id, season.palette, season.motif, "season"}, view.tileCache, size,
                          corners);
}

std::string daysLeftText(int daysLeft) {
  return std::to_string(daysLeft) + (daysLeft == 1 ? " day left" : " days left");
}

}  // namespace sproutle::services::views
