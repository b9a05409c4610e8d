/*
 * Renders the splash view once into a new image through a short-lived layer stack, with layout in
 * window units and pixels scaled by the device scale.
 */
#include "app/splash_frame.h"

#include <algorithm>
#include <cmath>

#include "app/resolution.h"
#include "kit/layers.h"
#include "ui/layer_order.h"
#include "ui/views.h"

namespace sproutle::app {

host::Image drawSplashFrame(const host::WindowSize& size) {
  const double scale = deviceScaleFor(size.scale, QualityMeter{}.step());
  // At least one pixel each way, even for a window of zero size.
  host::Image frame(std::max(1, static_cast<int>(std::lround(size.width * scale))),
                    std::max(1, static_cast<int>(std::lround(size.height * scale))));
  // Callers must check valid() too.
  if (!frame.valid()) return frame;
  kit::Layers layers([] { return 0.0; });
  layers.resize(size.width, size.height, scale);
  layers.show(ui::layer::splash, ui::splashView(size.width, size.height, false), kit::InputRule::None);
  host::Canvas canvas(frame);
  layers.compose(canvas);
  return frame;
}

}  // namespace sproutle::app
