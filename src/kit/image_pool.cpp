#include "kit/image_pool.h"

#include <iterator>
#include <utility>

namespace sproutle::kit {

namespace {

constexpr std::size_t kSpareImages = 8;
constexpr std::size_t kSpareBytes = 24u << 20;

std::size_t bytesOf(const host::Image& image) {
  return static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()) * 4;
}

}  // namespace

host::Image ImagePool::blank(int width, int height) {
  for (auto it = spare_.rbegin(); it != spare_.rend(); ++it) {
    if (it->width() == width && it->height() == height) {
      host::Image image = std::move(*it);
      spare_.erase(std::next(it).base());
      image.clear();
      return image;
    }
  }
  return host::Image(width, height);
}

void ImagePool::keep(host::Image&& image) {
  if (!image.valid()) return;
  spare_.push_back(std::move(image));
  trim();
}

void ImagePool::trim() {
  std::size_t bytes = 0;
  for (const host::Image& image : spare_) bytes += bytesOf(image);
  while (!spare_.empty() && (spare_.size() > kSpareImages || bytes > kSpareBytes)) {
    bytes -= bytesOf(spare_.front());
    spare_.erase(spare_.begin());
  }
}

}  // namespace sproutle::kit
