#pragma once
// Images of drawn parts are reused for parts of the same size instead of allocated again.
#include <cstddef>
#include <vector>

#include "host/canvas.h"

namespace sproutle::kit {

class ImagePool {
 public:
  // A cleared image of that size: a kept one when there is one, a new one otherwise.
  host::Image blank(int width, int height);
  // Keeps `image` for later (the oldest kept ones go when there are too many).
  void keep(host::Image&& image);

 private:
  void trim();
  std::vector<host::Image> spare_;  // oldest first
};

}  // namespace sproutle::kit
