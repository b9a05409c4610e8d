#include "kit/backdrop.h"

#include <algorithm>
#include <cmath>

#include "kit/blur.h"

namespace sproutle::kit {

void blurBehind(host::Canvas& frame, Rect area, double radius, double scale) {
  host::Image& target = frame.target();
  const double x0 = std::clamp(std::floor(area.x * scale), 0.0, static_cast<double>(target.width()));
  const double y0 = std::clamp(std::floor(area.y * scale), 0.0, static_cast<double>(target.height()));
  const double x1 = std::clamp(std::ceil(area.right() * scale), 0.0, static_cast<double>(target.width()));
  const double y1 = std::clamp(std::ceil(area.bottom() * scale), 0.0, static_cast<double>(target.height()));
  if (x1 - x0 < 2 || y1 - y0 < 2 || !(radius > 0)) return;
  // A blur this soft loses nothing at a quarter of the resolution, and costs a sixteenth.
  const double sigma = radius * scale;
  const double shrink = std::max(1.0, std::floor(sigma / 2));
  const int w = std::max(1, static_cast<int>(std::ceil((x1 - x0) / shrink)));
  const int h = std::max(1, static_cast<int>(std::ceil((y1 - y0) / shrink)));
  host::Image small(w, h);
  {
    host::Canvas canvas(small);
    canvas.scale(1 / shrink, 1 / shrink);
    canvas.drawImage(target, x0, y0, x1 - x0, y1 - y0, 0, 0, x1 - x0, y1 - y0);
  }
  blurPixels(small, sigma / shrink, Rect{0, 0, static_cast<double>(w), static_cast<double>(h)});
  host::CanvasSaver saver(frame);
  frame.resetTransform();
  frame.setGlobalAlpha(1);
  frame.beginPath();
  frame.rect(x0, y0, x1 - x0, y1 - y0);
  frame.clip();
  frame.beginPath();
  frame.drawImage(small, x0, y0, w * shrink, h * shrink);
}

}  // namespace sproutle::kit
