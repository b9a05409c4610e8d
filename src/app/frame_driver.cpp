#include "app/frame_driver.h"

#include <algorithm>
#include <cmath>

#include "app/game_flow.h"
#include "ui/format.h"

namespace sproutle::app {

FrameDriver::FrameDriver(GameFlow& flow) : flow_(flow), lastFrameTime_(flow.platform().monotonicMs()) {
  // Room for the region's rows before they are joined into a few bands: steady frames allocate nothing.
  bands_.reserve(64);
}

FrameDriver::~FrameDriver() {
  if (listening_) flow_.platform().removeFrameListener(listener_);
}

void FrameDriver::applyResolution() {
  const host::WindowSize window = flow_.platform().windowSize();
  width_ = window.width;
  height_ = window.height;
  deviceScale_ = deviceScaleFor(window.scale, meter_.step());
  const int w = std::max(1, static_cast<int>(std::lround(width_ * deviceScale_)));
  const int h = std::max(1, static_cast<int>(std::lround(height_ * deviceScale_)));
  if (!surface_.valid() || surface_.width() != w || surface_.height() != h) {
    canvas_.reset();
    surface_ = host::Image(w, h);
    canvas_ = std::make_unique<host::Canvas>(surface_);
  }
  redrawAll_ = true;
  flow_.scene().layout(width_, height_, kHudBand, kToolBand, deviceScale_);
  flow_.layers().resize(width_, height_, deviceScale_);
}

void FrameDriver::startFrames() {
  if (listening_) return;
  listening_ = true;
  listener_ = flow_.platform().addFrameListener([this](double t) { frame(t); });
}

void FrameDriver::frame(double timestampMs) {
  const double step = std::max(0.0, (timestampMs - lastFrameTime_) / 1000);
  lastFrameTime_ = timestampMs;
  flow_.grow(std::min(simulationStepCap, step));
  const garden::Garden& garden = flow_.garden();

  if (flow_.inGarden() && meter_.measure(step)) applyResolution();

  const int nextPlot = garden.nextPlot();

  ui::InterfaceController& ui = flow_.ui();
  flow_.scene().selected = ui.sheetOpen() && ui.sheetPlot >= 0 ? ui.sheetPlot : -1;
  // The price text changes only when a plot is bought: format it then, not every frame.
  if (garden.nextPlotCost() != priceOf_) {
    priceOf_ = garden.nextPlotCost();
    priceText_ = ui::shortNumber(priceOf_, flow_.grouping());
  }
  // Under the menu the whole garden is dimmed: the scene lays that veil over its own drawing.
  flow_.scene().dimming = flow_.inGarden() ? scene::Veil{} : scene::veilOf(menuDimming);
  if (flow_.inGarden()) ui.updateHud();

  damage_.clear();
  if (redrawAll_ || wholeFrames_) damage_.add(wholeFrame());
  redrawAll_ = false;
  flow_.scene().advance(garden, width_, height_, deviceScale_, std::min(sceneStepCap, step),
                        flow_.inGarden() ? nextPlot : -1, priceText_, damage_);
  addLayerDamage();
  damage_.limitTo(surface_.width(), surface_.height());
  if (!damage_.empty()) {
    damage_.bands(kMostBands, bands_);
    for (const host::PixelRect& band : bands_) drawBand(band);
    flow_.platform().present(surface_, damage_);
  }

  autosaveClock_ += step;
  if (autosaveClock_ > autosaveEvery) {
    autosaveClock_ = 0;
    flow_.save();
  }
}

void FrameDriver::drawBand(const host::PixelRect& band) {
  host::Canvas& canvas = *canvas_;
  host::CanvasSaver limited(canvas);
  canvas.resetTransform();
  canvas.beginPath();
  canvas.rect(band.x, band.y, band.w, band.h);
  canvas.clip();
  canvas.beginPath();
  canvas.scale(deviceScale_, deviceScale_);
  flow_.scene().draw(canvas, &band);
  canvas.resetTransform();
  flow_.layers().draw(canvas);
}

void FrameDriver::addLayerDamage() {
  kit::Layers& layers = flow_.layers();
  layers.update();
  // One device pixel more on every side: smoothed edges reach into their neighbours.
  for (const kit::Rect& area : layers.changes()) {
    damage_.add(host::pixelsCovering(area.x, area.y, area.w, area.h, deviceScale_, 1));
  }
  // A blurred backdrop is made from what lies under it: it is made again from a whole frame.
  if (!damage_.empty() && layers.blursBehind()) damage_.add(wholeFrame());
}

}  // namespace sproutle::app
