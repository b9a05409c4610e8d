/*
 * Searches the stack of layers for the one that takes a press and for scroll containers by id.
 * Presses are tried from the highest z down, ids from the lowest z up, and the first match ends
 * either search. Scrolling writes the layer's live state and invalidates its cached images, so the
 * new offset shows once they are drawn again.
 */
#include "kit/layer.h"

#include <algorithm>

#include "kit/hit_path.h"
#include "kit/hit_test.h"
#include "kit/paint_box.h"
#include "kit/tree_walk.h"

namespace sproutle::kit {

Layer* findLayer(const LayerMap& layers, int z) {
  auto it = layers.find(z);
  return it == layers.end() ? nullptr : it->second.get();
}

Layer* topmostTaking(const LayerMap& layers, double x, double y) {
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    Layer& layer = *it->second;
    if (layer.rule == InputRule::None) continue;
    // A painter has no boxes to test, so under Content or Buttons the press falls through to lower
    // layers.
    if (layer.painter) {
      if (layer.rule == InputRule::Window) return &layer;
      continue;
    }
    if (!layer.tree) continue;
    switch (layer.rule) {
      case InputRule::Window: return &layer;
      case InputRule::Content:
        if (onContent(*layer.tree, x, y, &layer.live)) return &layer;
        break;
      case InputRule::Buttons:
        for (const PathStep& step : pathAt(*layer.tree, x, y, &layer.live)) {
          if (step.box->button) return &layer;
        }
        break;
      case InputRule::None: break;
    }
  }
  return nullptr;
}

void scrollTo(const LayerMap& layers, const std::string& id, double y) {
  for (auto& [z, layer] : layers) {
    if (!layer->tree) continue;
    if (const Box* box = findBox(*layer->tree, id); box && box->scrolls) {
      // With a maximum of 300, a request for 450 stores 300; repeating it changes nothing and
      // keeps the images.
      const double clamped = std::clamp(y, 0.0, maxScrollOf(*box));
      double& offset = layer->live.scroll[id];
      if (offset != clamped) layer->cache.invalidate();
      offset = clamped;
      return;
    }
  }
}

double scrollPosition(const LayerMap& layers, const std::string& id) {
  for (const auto& [z, layer] : layers) {
    if (!layer->tree) continue;
    if (const Box* box = findBox(*layer->tree, id); box && box->scrolls) return scrollOffsetOf(*box, &layer->live);
  }
  return 0;
}

}  // namespace sproutle::kit
