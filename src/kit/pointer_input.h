#pragma once
// The pointer over the layers: hover, press and release of buttons, dragging and wheeling scroll
// containers.
#include <string>
#include <unordered_set>

#include "kit/layer.h"

namespace sproutle::kit {

// What a press landed on.
struct Press {
  PointerResult result;
  Layer* layer = nullptr;  // the layer that took it
  std::string fieldId;     // the text field under it, when there is one
  std::string argField;    // the field whose text becomes the click's argument, when there is one
  std::string selectableText;  // the selectable text under it, when there is one
};

class PointerInput {
 public:
  // Presses the button under (x, y) at `nowMs`; the click's argument is left as the button's own.
  Press down(const LayerMap& layers, double x, double y, double nowMs);
  void move(const LayerMap& layers, double x, double y, double nowMs);
  void up(const LayerMap& layers, double nowMs);
  bool wheel(const LayerMap& layers, double x, double y, double deltaY);
  // A new tree in layer `z` holding the boxes `ids`: what no longer exists is let go.
  void treeReplaced(int z, const std::unordered_set<std::string>& ids);
  void forgetLayer(int z);

 private:
  std::string hoverId_;
  int hoverLayer_ = -1;
  std::string heldId_;
  int heldLayer_ = -1;
  std::string dragScrollId_;
  int dragLayer_ = -1;
  double dragLastY_ = 0;
  bool down_ = false;
};

}  // namespace sproutle::kit
