/*
 * Keeps painted tiles by key and drops the least recently used ones when there are too many or
 * they take too many bytes. The map holds the images, and a list holds the keys with the latest
 * used in front; each map entry remembers its place in that list. Both must change together, along
 * with the byte count.
 */
#include "services/tile_cache.h"

#include <cmath>

namespace sproutle::services {

std::string TileCache::keyOf(const std::string& id, const Palette& palette, const std::string& motif,
                             const std::string& style, double size, double corners, double scale) {
  // Sizes enter as whole hundredths, so 1.25 becomes 125 and tiny rounding differences share a
  // key.
  return id + "|" + palette.base + palette.deep + palette.light + palette.accent + palette.glow + "|" + motif + "|" +
         style + "|" + std::to_string(std::lround(size * 100)) + "|" + std::to_string(std::lround(corners * 100)) + "|" + std::to_string(std::lround(scale * 100));
}

std::optional<host::Image> TileCache::find(const std::string& key) {
  auto it = images_.find(key);
  if (it == images_.end()) return std::nullopt;
  // Splicing moves the list node without invalidating iterators, so the stored place stays good.
  order_.splice(order_.begin(), order_, it->second.place);
  return it->second.image;
}

namespace {

std::size_t bytesOf(const host::Image& image) {
  return image.valid() ? static_cast<std::size_t>(image.stride()) * static_cast<std::size_t>(image.height()) : 0;
}

}  // namespace

void TileCache::keep(const std::string& key, host::Image image) {
  // An image over the whole byte budget would push out every other tile and then itself.
  if (capacity_ == 0 || bytesOf(image) > maxBytes_) return;
  // Counted before the image is moved away below.
  bytes_ += bytesOf(image);
  if (auto it = images_.find(key); it != images_.end()) {
    bytes_ -= bytesOf(it->second.image);
    it->second.image = std::move(image);
    order_.splice(order_.begin(), order_, it->second.place);
  } else {
    order_.push_front(key);
    images_.emplace(key, Entry{std::move(image), order_.begin()});
  }
  while (images_.size() > capacity_ || bytes_ > maxBytes_) dropOldest();
}

void TileCache::dropOldest() {
  auto it = images_.find(order_.back());
  // The size has to be read before the entry is erased.
  bytes_ -= bytesOf(it->second.image);
  images_.erase(it);
  order_.pop_back();
}

}  // namespace sproutle::services
