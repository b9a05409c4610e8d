#pragma once
// Tiles painted on a thread of their own. As a panel is about to be painted, the tiles it shows are
// handed over in the order they appear; the painter's thread paints them on a second core while the
// interface thread draws the rest of the panel. A tile the panel reaches before the painter has
// begun it is painted there and then instead, so the panel never waits for a tile nobody paints.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "host/canvas.h"

namespace sproutle::services {

// One tile's picture, painted once, by whichever thread comes to it first.
class PendingTile {
 public:
  explicit PendingTile(std::function<host::Image()> paint) : paint_(std::move(paint)) {}
  // The picture: painted here and now when no one has begun it, awaited when the painter has.
  host::Image take();
  // Paints it unless someone has begun (the painter's side).
  void paintIfWaiting();

 private:
  // Paints it on this thread: called holding `lock` while the tile is waiting; returns holding it.
  void paintHere(std::unique_lock<std::mutex>& lock);

  enum class State { Waiting, Painting, Done };
  std::mutex mutex_;
  std::condition_variable done_;
  State state_ = State::Waiting;
  std::function<host::Image()> paint_;
  host::Image picture_;
};

class TilePainter {
 public:
  TilePainter() = default;
  ~TilePainter();  // finishes the tile in hand, leaves the rest
  TilePainter(const TilePainter&) = delete;
  TilePainter& operator=(const TilePainter&) = delete;

  // `paint` runs on the painter's thread (or the caller's, on take): it must use only what it holds.
  // A tile dropped by everyone else before its turn is not painted.
  std::shared_ptr<PendingTile> ask(std::function<host::Image()> paint);

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::weak_ptr<PendingTile>> queue_;
  bool stopping_ = false;
  std::thread thread_;  // started by the first ask
};

}  // namespace sproutle::services
