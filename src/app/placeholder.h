#pragma once
// Stands in for the game until the game flow is wired up: the window's background and the title,
// drawn again only when the window's size or scale changes.
#include "host/platform.h"

namespace sproutle::app {

class Placeholder {
 public:
  explicit Placeholder(host::Platform& platform);
  ~Placeholder();
  Placeholder(const Placeholder&) = delete;
  Placeholder& operator=(const Placeholder&) = delete;

 private:
  void drawIfResized();

  host::Platform& platform_;
  host::TimerId frameListener_;
  host::WindowSize drawnSize_{0, 0, 0};
};

}  // namespace sproutle::app
