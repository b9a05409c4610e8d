#pragma once
// One layer of the window's stack, as the parts of the stack share it: composing, input, listings.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/box.h"
#include "kit/layer_cache.h"
#include "kit/layer_types.h"
#include "kit/live_state.h"

namespace sproutle::kit {

struct Layer {
  int z = 0;
  InputRule rule = InputRule::None;
  std::optional<Box> tree;  // a tree layer, or
  Painter painter;          // a layer drawn by a function every frame
  PainterDamage painterDamage;  // where the painter's drawing changed; none: all of the window
  LiveState live;
  LayerCache cache;
};

using LayerMap = std::map<int, std::unique_ptr<Layer>>;

Layer* findLayer(const LayerMap& layers, int z);

// The topmost layer whose input rule takes a press at (x, y), or null.
Layer* topmostTaking(const LayerMap& layers, double x, double y);

// Scroll containers, found by id in any layer.
void scrollTo(const LayerMap& layers, const std::string& id, double y);
double scrollPosition(const LayerMap& layers, const std::string& id);

}  // namespace sproutle::kit
