#pragma once
// Painted tiles by what they show: the item or season, the palette, motif and style, the logical
// size, the corners and the display scale. The least recently used are dropped past a number of
// tiles or of bytes.
#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

#include "host/canvas.h"
#include "services/palette.h"

namespace sproutle::services {

class TileCache {
 public:
  explicit TileCache(std::size_t capacity = 160, std::size_t maxBytes = SIZE_MAX)
      : capacity_(capacity), maxBytes_(maxBytes) {}

  static std::string keyOf(const std::string& id, const Palette& palette, const std::string& motif,
                           const std::string& style, double size, double corners, double scale);

  std::optional<host::Image> find(const std::string& key);
  void keep(const std::string& key, host::Image image);
  std::size_t size() const { return images_.size(); }
  std::size_t bytes() const { return bytes_; }

 private:
  using Order = std::list<std::string>;  // most recently used first
  struct Entry {
    host::Image image;
    Order::iterator place;
  };
  std::size_t capacity_;
  std::size_t maxBytes_;
  std::size_t bytes_ = 0;
  void dropOldest();
  Order order_;
  std::unordered_map<std::string, Entry> images_;
};

}  // namespace sproutle::services
