/*
 * Recycles pixel buffers between drawn parts of equal size. Returned images join the back of the
 * list and trimming drops them from the front, while a request searches from the back and takes
 * its match out of the list, so a spare is handed out once.
 */
#include "kit/image_pool.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace sproutle::kit {

namespace {

constexpr std::size_t kSpareImages = 8;
// 24 MiB: at four bytes a pixel, six images of 1000 by 1000 fit and a seventh pushes out the
// oldest.
constexpr std::size_t kSpareBytes = 24u << 20;

std::size_t bytesOf(const host::Image& image) {
  return static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()) * 4;
}

// Clears `image` but for the pixels of `keep`.
void clearAround(host::Image& image, DeviceRect keep) {
  const int x0 = std::clamp(keep.x, 0, image.width()), x1 = std::clamp(keep.x + keep.w, 0, image.width());
  const int y0 = std::clamp(keep.y, 0, image.height()), y1 = std::clamp(keep.y + keep.h, 0, image.height());
  // An empty or wholly outside `keep`, such as the default, clears the whole image.
  if (x1 <= x0 || y1 <= y0) {
    image.clear();
    return;
  }
  cairo_surface_t* surface = image.surface();
  // Cairo needs a flush before its pixels are written directly and a dirty mark afterwards.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const std::size_t stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
  std::memset(data, 0, stride * y0);
  for (int y = y0; y < y1; ++y) {
    unsigned char* row = data + stride * y;
    std::memset(row, 0, static_cast<std::size_t>(x0) * 4);
    std::memset(row + static_cast<std::size_t>(x1) * 4, 0, stride - static_cast<std::size_t>(x1) * 4);
  }
  std::memset(data + stride * y1, 0, stride * (image.height() - y1));
  cairo_surface_mark_dirty(surface);
}

}  // namespace

host::Image ImagePool::blank(int width, int height, DeviceRect keep) {
  for (auto it = spare_.rbegin(); it != spare_.rend(); ++it) {
    if (it->width() == width && it->height() == height) {
      host::Image image = std::move(*it);
      // A reverse iterator's base is one element further on, hence the step before erasing.
      spare_.erase(std::next(it).base());
      clearAround(image, keep);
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
  // An image over the byte limit by itself is dropped too, leaving the list empty.
  while (!spare_.empty() && (spare_.size() > kSpareImages || bytes > kSpareBytes)) {
    bytes -= bytesOf(spare_.front());
    spare_.erase(spare_.begin());
  }
}

}  // namespace sproutle::kit
