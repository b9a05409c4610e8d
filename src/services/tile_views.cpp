// Tiles of items and seasons. A tile is painted the first time it shows on screen, then kept with
// the tree (and in the view's tile cache, when it has one): a shop tab holds dozens of cards, and
// most of them are below the fold. With a tile painter, the tiles on screen are painted on its
// thread while the panel around them is drawn.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "kit/scaled_image.h"
#include "services/panel_views.h"
#include "services/services_look.h"
#include "services/tile_cache.h"
#include "services/tile_painter.h"

namespace sproutle::services::views {

namespace {

// Tiles are painted at the display scale, but never finer than twice the logical size.
constexpr double kMaxTileScale = 2;
double tileScaleAt(double displayScale) { return std::min(std::abs(displayScale), kMaxTileScale); }

struct TileArt {
  std::string id;
  Palette palette;
  std::string motif;
  std::string style;
};

// How much of the device pixel (x, y) lies within `radius` of (cx, cy): whole or none away from
// the circle, else counted on an 8 × 8 grid across the pixel.
double coverage(int x, int y, double cx, double cy, double radius) {
  const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
  if (d <= radius - 0.75) return 1;
  if (d >= radius + 0.75) return 0;
  int inside = 0;
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      const double dx = x + (i + 0.5) / 8 - cx, dy = y + (j + 0.5) / 8 - cy;
      if (dx * dx + dy * dy <= radius * radius) ++inside;
    }
  }
  return inside / 64.0;
}

// Cuts the painted tile's corners round, in place, once, so that showing it is a plain copy. Only
// the four corner squares change: there each pixel keeps the share of it inside the rounded outline.
void cutRoundCorners(host::Image& painted, double size, double corners) {
  if (!painted.valid() || size <= 0 || corners <= 0) return;
  const int w = painted.width(), h = painted.height();
  const double radius = std::min({corners * w / size, w / 2.0, h / 2.0});
  const int reach = static_cast<int>(std::ceil(radius));
  cairo_surface_flush(painted.surface());
  unsigned char* data = painted.data();
  const int stride = painted.stride();
  for (int y = 0; y < reach; ++y) {
    for (int x = 0; x < reach; ++x) {
      const double share = coverage(x, y, radius, radius, radius);
      if (share == 1) continue;
      // The same pixel at each of the four corners, mirrored.
      for (auto [px, py] : {std::pair{x, y}, {w - 1 - x, y}, {x, h - 1 - y}, {w - 1 - x, h - 1 - y}}) {
        unsigned char* pixel = data + static_cast<std::ptrdiff_t>(py) * stride + 4 * px;
        for (int c = 0; c < 4; ++c) pixel[c] = static_cast<unsigned char>(std::lround(pixel[c] * share));
      }
    }
  }
  painted.markDirty();
}

// Shows the picture at (0, 0) in w × h. Drawn at its own size, it is copied pixel for pixel onto
// the nearest whole device pixels (at most half a pixel from its place) rather than resampled.
void showTile(host::Canvas& canvas, const host::Image& picture, double w, double h) {
  const host::Matrix m = canvas.getTransform();
  const bool upright = m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;
  const bool ownSize = m.a * w == picture.width() && m.d * h == picture.height();
  if (!upright || !ownSize || !std::isfinite(m.e) || !std::isfinite(m.f)) {
    kit::drawImageScaled(canvas, picture, 0, 0, w, h);
    return;
  }
  cairo_t* cr = canvas.raw();
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, picture.surface(), std::round(m.e), std::round(m.f));
  cairo_paint_with_alpha(cr, canvas.globalAlpha());
  cairo_restore(cr);
}

// What a tile box keeps between its build and its drawing: the picture once it has one, and the
// tile being painted for it on the painter's thread, with the scale that was asked for.
struct TileState {
  std::optional<host::Image> picture;
  std::shared_ptr<PendingTile> pending;
  double pendingScale = 0;
};

kit::Box paintedWhenShown(std::function<host::Image()> paint, const TileArt& art, const ServicesView& view,
                          double size, double corners) {
  auto state = std::make_shared<TileState>();
  auto cache = view.tileCache;
  // The tile with its corners cut, as kept and shown.
  auto cutTile = [paint = std::move(paint), size, corners] {
    host::Image picture = paint();
    cutRoundCorners(picture, size, corners);
    return picture;
  };
  auto keyAt = [art, size, corners](double scale) {
    return TileCache::keyOf(art.id, art.palette, art.motif, art.style, size, corners, scale);
  };
  kit::Box box = kit::drawing(size, size, [cutTile, state, cache, keyAt](host::Canvas& canvas, double w, double h) {
    if (!state->picture) {
      const double scale = tileScaleAt(canvas.getTransform().a);
      const std::string key = keyAt(scale);
      if (cache) state->picture = cache->find(key);
      if (!state->picture) {
        state->picture = state->pending && state->pendingScale == scale ? state->pending->take() : cutTile();
        if (cache) cache->keep(key, *state->picture);
      }
      state->pending.reset();
    }
    if (state->picture->valid()) showTile(canvas, *state->picture, w, h);
  });
  if (view.tilePainter) {
    std::get<kit::Drawing>(box.content).prepare = [cutTile, state, cache, keyAt,
                                                  painter = std::weak_ptr<TilePainter>(view.tilePainter)](double scale) {
      if (state->picture || state->pending) return;
      const double tileScale = tileScaleAt(scale);
      if (cache && (state->picture = cache->find(keyAt(tileScale)))) return;
      if (auto tiles = painter.lock()) {
        state->pending = tiles->ask(cutTile);
        state->pendingScale = tileScale;
      }
    };
  }
  return box;
}

}  // namespace

kit::Box itemTile(const ServicesView& view, const CatalogueItem& item, double size, double corners) {
  if (!view.itemTile) return look::tileBox(nullptr, size, corners, item.palette.base);
  return paintedWhenShown([painter = view.itemTile, item, size] { return painter(item, size); },
                          TileArt{item.id, item.palette, item.motif, item.style}, view, size, corners);
}

kit::Box seasonTile(const ServicesView& view, const SeasonEntry& season, double size, double corners) {
  if (!view.seasonTile) return look::tileBox(nullptr, size, corners, season.palette.base);
  return paintedWhenShown([painter = view.seasonTile, season, size] { return painter(season, size); },
                          TileArt{"season:" + season.id, season.palette, season.motif, "season"}, view, size, corners);
}

std::string daysLeftText(int daysLeft) {
  return std::to_string(daysLeft) + (daysLeft == 1 ? " day left" : " days left");
}

}  // namespace sproutle::services::views
