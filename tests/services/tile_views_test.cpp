// Tiles are painted when they first show, once per tree, and kept across builds in a tile cache.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "kit/layers.h"
#include "services/services_view.h"
#include "services/tile_cache.h"
#include "services/tile_painter.h"
#include "view_fixture.h"

namespace sproutle::services::testing {
namespace {

// The painter captures the counter by address, so the counter has to outlive every view, tree and
// layer stack that may still call it. The tests declare it before the layers for that reason.
struct CountingPainter {
  int painted = 0;
  ItemTilePainter painter() {
    return [this](const CatalogueItem& item, double size) {
      ++painted;
      return paintedTile(item.palette, item.motif, item.style, size);
    };
  }
};

// Walks the whole tree, so it counts cards scrolled out of sight as well. Searching backwards from
// position 0 can match at the start alone, which makes rfind a prefix test.
int countCards(const kit::Box& box) {
  int n = box.id.rfind("svc:card:", 0) == 0 ? 1 : 0;
  for (const kit::Box& child : box.children) n += countCards(child);
  return n;
}

TEST(TileViews, OnlyTilesOnScreenArePaintedAndOnlyOnce) {
  ViewFixture f;
  CountingPainter counter;
  ServicesView view = f.view("shop", "season");
  view.itemTile = counter.painter();
  kit::Box tree = servicesPanelLayer(view);
  // Counted before the tree is moved into the layers below; afterwards there would be nothing left
  // here to count.
  const int cards = countCards(tree);
  EXPECT_EQ(counter.painted, 0);  // nothing is painted by the build itself

  double now = 0;
  // The clock reads the local variable by reference, so assigning to it later moves the layers'
  // time.
  kit::Layers layers([&now] { return now; });
  layers.resize(560, 900, 2);
  layers.show(kPanelLayer, std::move(tree), kit::InputRule::Window);
  // 560 × 900 logical units at scale 2 need 1120 × 1800 pixels.
  host::Image frame(1120, 1800);
  host::Canvas canvas(frame);
  layers.compose(canvas);
  EXPECT_GT(counter.painted, 0);
  // Fewer paints than cards means that cards outside the visible part were left alone. A panel
  // with every card on screen would fail here, so the tab and the size have to leave some below
  // the edge.
  EXPECT_LT(counter.painted, cards);
  const int firstScreen = counter.painted;
  layers.pointerMove(280, 400);  // a hover repaints part of the panel
  now = 500;
  layers.compose(canvas);
  EXPECT_EQ(counter.painted, firstScreen);
}

TEST(TileViews, ATileCacheKeepsTilesForTheNextBuild) {
  ViewFixture f;
  CountingPainter counter;
  // The cache and the counter are the two things that survive from one pass to the next; the view
  // and its tree are built anew, so a tile reused in the second pass can come from the cache
  // alone.
  auto cache = std::make_shared<TileCache>();
  kit::Layers layers([] { return 0.0; });
  layers.resize(560, 900, 2);
  host::Image frame(1120, 1800);
  host::Canvas canvas(frame);
  for (int open = 0; open < 2; ++open) {
    ServicesView view = f.view("shop", "looks");
    view.itemTile = counter.painter();
    view.tileCache = cache;
    layers.hide(kPanelLayer);
    layers.show(kPanelLayer, servicesPanelLayer(view), kit::InputRule::Window);
    layers.compose(canvas);
    // After the first pass each paint has to account for one entry. This pins the starting point:
    // if the second pass painted again under the same keys, the counter would grow while the size
    // stood still, and the comparison after the loop would fail.
    if (open == 0) {
      EXPECT_GT(counter.painted, 0);
      EXPECT_EQ(cache->size(), static_cast<std::size_t>(counter.painted));
    }
  }
  EXPECT_EQ(cache->size(), static_cast<std::size_t>(counter.painted));  // the second opening painted nothing
}

// With a tile painter, the tiles on screen are painted on its thread ahead of the panel: each once,
// and the panel comes out the same as with every tile painted where it shows.
TEST(TileViews, ATilePainterPaintsTheSameTilesOnce) {
  ViewFixture f;
  // Renders one complete frame and returns it. The count is atomic because the painter may run the
  // tile function on its own thread. The function refers to the caller's counter, which therefore
  // outlives the layers in here.
  auto frameOf = [&](std::shared_ptr<TilePainter> painter, std::atomic<int>& painted) {
    ServicesView view = f.view("shop", "looks");
    view.itemTile = [&painted](const CatalogueItem& item, double size) {
      ++painted;
      return paintedTile(item.palette, item.motif, item.style, size);
    };
    view.tilePainter = std::move(painter);
    kit::Layers layers([] { return 0.0; });
    layers.resize(560, 900, 2);
    layers.show(kPanelLayer, servicesPanelLayer(view), kit::InputRule::Window);
    host::Image frame(1120, 1800);
    host::Canvas canvas(frame);
    layers.compose(canvas);
    return frame;
  };
  std::atomic<int> paintedHere{0}, paintedAside{0};
  // A null painter is the reference case: tiles are painted during compose, where they show.
  const host::Image here = frameOf(nullptr, paintedHere);
  const host::Image aside = frameOf(std::make_shared<TilePainter>(), paintedAside);
  EXPECT_GT(paintedHere, 0);
  EXPECT_EQ(paintedAside, paintedHere);
  int differing = 0;
  for (int y = 0; y < here.height(); ++y) {
    // Compares width × 4 bytes of each row and steps by the stride, so padding at the end of a row
    // cannot cause a difference. Each unequal row adds 1.
    differing += std::memcmp(here.data() + y * here.stride(), aside.data() + y * aside.stride(),
                             static_cast<std::size_t>(here.width()) * 4) != 0;
  }
  EXPECT_EQ(differing, 0) << "rows differ";
}

TEST(TileCache, DropsTheLeastRecentlyUsedPastItsBound) {
  TileCache cache(2);
  cache.keep("a", host::Image(2, 2));
  cache.keep("b", host::Image(2, 2));
  // Finding an entry counts as using it. Without this call "a" would be the oldest and would go
  // instead of "b".
  ASSERT_TRUE(cache.find("a"));  // "b" is now the oldest
  cache.keep("c", host::Image(2, 2));
  EXPECT_TRUE(cache.find("a"));
  EXPECT_FALSE(cache.find("b"));
  EXPECT_TRUE(cache.find("c"));
  EXPECT_EQ(cache.size(), 2u);
}

TEST(TileCache, DropsTheLeastRecentlyUsedPastItsBytes) {
  const std::size_t tile = 8 * 8 * 4;  // an 8 × 8 image
  // The count bound of 100 is out of reach here, so the byte bound decides: 2 × 256 = 512 bytes,
  // room for exactly two tiles.
  TileCache cache(100, 2 * tile);
  cache.keep("a", host::Image(8, 8));
  cache.keep("b", host::Image(8, 8));
  ASSERT_TRUE(cache.find("a"));
  // A third tile would make 768 bytes, so the least recently used one, "b", has to leave.
  cache.keep("c", host::Image(8, 8));
  EXPECT_TRUE(cache.find("a"));
  EXPECT_FALSE(cache.find("b"));
  EXPECT_EQ(cache.bytes(), 2 * tile);
  cache.keep("a", host::Image(8, 8));  // kept again: counted once
  EXPECT_EQ(cache.bytes(), 2 * tile);
  // 16 × 16 × 4 = 1024 bytes against a bound of 512. Making room first would empty the cache for
  // an image that still could not fit.
  cache.keep("huge", host::Image(16, 16));  // larger than the whole bound: not kept, nothing dropped
  EXPECT_FALSE(cache.find("huge"));
  EXPECT_TRUE(cache.find("a"));
  EXPECT_TRUE(cache.find("c"));
}

// Each unequal case changes one argument of the base call, so a key that left that argument out
// would fail on its own line. The last case repeats the base arguments: equal input has to give an
// equal key, or a later build could never find its tile.
TEST(TileCache, KeysTellSizesCornersAndScalesApart) {
  const Palette p{"#111111", "#222222", "#333333", "#444444", "#555555"};
  const std::string base = TileCache::keyOf("aurora-garden", p, "star", "shop", 96, 14, 2);
  EXPECT_NE(base, TileCache::keyOf("aurora-garden", p, "star", "shop", 56, 14, 2));
  EXPECT_NE(base, TileCache::keyOf("aurora-garden", p, "star", "shop", 96, 12, 2));
  EXPECT_NE(base, TileCache::keyOf("aurora-garden", p, "star", "shop", 96, 14, 1));
  EXPECT_NE(base, TileCache::keyOf("aurora-garden", p, "heart", "shop", 96, 14, 2));
  EXPECT_EQ(base, TileCache::keyOf("aurora-garden", p, "star", "shop", 96, 14, 2));
}

}  // namespace
}  // namespace sproutle::services::testing
