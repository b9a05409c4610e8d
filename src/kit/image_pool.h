#pragma once
// Images of drawn parts are reused for parts of the same size instead of allocated again.
#include <cstddef>
#include <vector>

#include "host/canvas.h"
#include "kit/surface.h"

namespace sproutle::kit {

class ImagePool {
 public:
  // A cleared image of that size: a kept one when there is one, a new one otherwise. A kept one is
  // left as it was inside `keep` (image pixels), which the caller paints over whole.
  host::Image blank(int width, int height, DeviceRect keep = {});
  // Keeps `image` for later (the oldest kept ones go when there are too many).
  void keep(host::Image&& image);

 private:
  void trim();
  std::vector<host::Image> spare_;  // oldest first
};

}  // namespace sproutle::kit
