#include "services/tile_cache.h"

#include <cmath>

namespace sproutle::services {

std::string TileCache::keyOf(const std::string& id, const Palette& palette, const std::string& motif,
                             const std::string& style, double size, double corners, double scale) {
  return id + "|" + palette.base + palette.deep + palette.light + palette.accent + palette.glow + "|" + motif + "|" +
         style + "|" + std::to_string(std::lround(size * 100)) + "|" + std::to_string(std::lround(corners * 100)) + "|" + std::to_string(std::lround(scale * 100));
}

std::optional<host::Image> TileCache::find(const std::string& key) {
  auto it = images_.find(key);
  if (it == images_.end()) return std::nullopt;
  order_.splice(order_.begin(), order_, it->second.place);
  return it->second.image;
}

void TileCache::keep(const std::string& key, host::Image image) {
  if (capacity_ == 0) return;
  if (auto it = images_.find(key); it != images_.end()) {
    it->second.image = std::move(image);
    order_.splice(order_.begin(), order_, it->second.place);
    return;
  }
  order_.push_front(key);
  images_.emplace(key, Entry{std::move(image), order_.begin()});
  while (images_.size() > capacity_) {
    images_.erase(order_.back());
    order_.pop_back();
  }
}

}  // namespace sproutle::services
