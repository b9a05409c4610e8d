/*
 * Shows a centred title on a plain background through a frame listener held for the object's
 * lifetime. Each frame compares the window's size and scale with those last drawn and presents a
 * new image only when they differ.
 */
#include "app/placeholder.h"

#include <cmath>

#include "host/text.h"

namespace sproutle::app {

Placeholder::Placeholder(host::Platform& platform)
    : platform_(platform), frameListener_(platform.addFrameListener([this](double) { drawIfResized(); })) {}

// The listener captures this object, so it must not outlive it.
Placeholder::~Placeholder() { platform_.removeFrameListener(frameListener_); }

void Placeholder::drawIfResized() {
  host::WindowSize size = platform_.windowSize();
  if (size == drawnSize_) return;
  drawnSize_ = size;

  // A 560x900 window at scale 1.5 needs 840x1350 device pixels.
  host::Image frame(static_cast<int>(std::lround(size.width * size.scale)),
                    static_cast<int>(std::lround(size.height * size.scale)));
  host::Canvas canvas(frame);
  canvas.scale(size.scale, size.scale);
  canvas.setFillStyle("#131824");
  canvas.fillRect(0, 0, size.width, size.height);

  host::TextStyle style;
  style.size = 56;
  style.weight = 700;
  host::TextLayout title("sproutle", style);
  host::TextSize measured = title.size();
  title.fill(canvas, (size.width - measured.width) / 2, (size.height - measured.height) / 2,
             host::Paint{host::colorOr("#a5e07a")});
  platform_.present(frame);
}

}  // namespace sproutle::app
