/*
 * Lets a tile be painted by whichever thread reaches it first. ask queues a weak reference and
 * wakes run, which calls paintIfWaiting, while the tile's holder calls take; the state under the
 * tile's own mutex decides who paints. The painter's mutex covers the queue, the stop flag and the
 * thread's start, and is released while a tile is painted.
 */
#include "services/tile_painter.h"

#include <utility>

namespace sproutle::services {

host::Image PendingTile::take() {
  std::unique_lock lock(mutex_);
  if (state_ == State::Waiting) {
    paintHere(lock);
  } else {
    done_.wait(lock, [this] { return state_ == State::Done; });
  }
  return picture_;
}

void PendingTile::paintIfWaiting() {
  std::unique_lock lock(mutex_);
  if (state_ == State::Waiting) paintHere(lock);
}

void PendingTile::paintHere(std::unique_lock<std::mutex>& lock) {
  state_ = State::Painting;
  lock.unlock();
  host::Image picture = paint_();
  lock.lock();
  picture_ = std::move(picture);
  paint_ = nullptr;
  state_ = State::Done;
  done_.notify_all();
}

TilePainter::~TilePainter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

std::shared_ptr<PendingTile> TilePainter::ask(std::function<host::Image()> paint) {
  auto tile = std::make_shared<PendingTile>(std::move(paint));
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(tile);
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  wake_.notify_one();
  return tile;
}

void TilePainter::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    std::shared_ptr<PendingTile> tile = queue_.front().lock();
    queue_.pop_front();
    if (!tile) continue;
    lock.unlock();
    tile->paintIfWaiting();
    // Let go before relocking: if this was the last reference, the tile and its picture are freed
    // without holding up ask.
    tile.reset();
    lock.lock();
  }
}

}  // namespace sproutle::services
