// Tiles painted on the painter's thread, or by the panel when it gets there first; each once.
#include "services/tile_painter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace sproutle::services {
namespace {

// A paint job that says when it has begun and finishes only when let go.
struct HeldJob {
  std::promise<void> begun, letGo;
  std::shared_future<void> letGoSignal = letGo.get_future().share();
  std::function<host::Image()> job() {
    return [this] {
      begun.set_value();
      letGoSignal.wait();
      return host::Image(1, 1);
    };
  }
};

struct CountedJob {
  std::atomic<int> runs{0};
  std::atomic<std::thread::id> paintedOn{};
  std::function<host::Image()> job() {
    return [this] {
      ++runs;
      paintedOn = std::this_thread::get_id();
      return host::Image(3, 2);
    };
  }
};

// A painter inside its first tile until that is let go.
struct BusyPainter {
  BusyPainter() : first(painter.ask(held.job())) { held.begun.get_future().wait(); }
  HeldJob held;
  TilePainter painter;
  std::shared_ptr<PendingTile> first;
};

TEST(TilePainter, PaintsOnItsOwnThreadAndThePanelWaitsForThat) {
  BusyPainter busy;
  CountedJob counted;
  auto second = busy.painter.ask(counted.job());
  auto firstTaken = std::async(std::launch::async, [&] { return busy.first->take(); });
  busy.held.letGo.set_value();
  EXPECT_EQ(firstTaken.get().width(), 1);  // the panel waited rather than painting it again

  const host::Image picture = second->take();
  EXPECT_EQ(picture.width(), 3);
  EXPECT_EQ(counted.runs, 1);
  EXPECT_EQ(second->take().width(), 3);  // taken again: the same picture, not painted again
  EXPECT_EQ(counted.runs, 1);
}

TEST(TilePainter, ThePanelPaintsATileThePainterHasNotBegun) {
  BusyPainter busy;
  CountedJob counted;
  auto second = busy.painter.ask(counted.job());
  EXPECT_EQ(second->take().height(), 2);  // does not wait behind the first
  EXPECT_EQ(counted.paintedOn.load(), std::this_thread::get_id());
  busy.held.letGo.set_value();
  busy.first->take();
  EXPECT_EQ(counted.runs, 1);  // the painter passed over it
}

TEST(TilePainter, LeavesTilesNobodyWantsAnyMore) {
  BusyPainter busy;
  CountedJob dropped;
  busy.painter.ask(dropped.job());  // its panel went before the painter reached it
  std::promise<void> lastDone;
  auto third = busy.painter.ask([&] {
    lastDone.set_value();
    return host::Image(1, 1);
  });
  busy.held.letGo.set_value();
  lastDone.get_future().wait();  // the painter has gone past the dropped tile
  EXPECT_EQ(dropped.runs, 0);
  EXPECT_NE(third->take().width(), 0);
}

TEST(TilePainter, StopsWithTilesStillAsked) {
  CountedJob counted;
  std::shared_ptr<PendingTile> waiting;
  {
    BusyPainter busy;
    waiting = busy.painter.ask(counted.job());
    busy.held.letGo.set_value();
  }  // gone with a tile still asked: the panel paints it when it shows
  EXPECT_EQ(waiting->take().width(), 3);
  EXPECT_EQ(counted.runs, 1);
}

}  // namespace
}  // namespace sproutle::services
