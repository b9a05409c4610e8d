#pragma once
// The one text selected whole (a key shown to be copied). A press on a selectable text selects it, a
// press anywhere else lets it go; the layer draws it with a highlight.
#include <string>
#include <unordered_set>

#include "kit/layer.h"

namespace sproutle::kit {

class TextSelection {
 public:
  // A press landed on the selectable text `id` of `layer`, or (empty id) on anything else.
  void pressed(const LayerMap& layers, Layer* layer, const std::string& id);
  // Selects the selectable text `id` where it shows inside `window`, topmost layer first; false
  // (and the selection stays as it was) when it is not on screen.
  bool select(const LayerMap& layers, const std::string& id, Rect window);
  // The selected text as displayed; empty when none.
  std::string text(const LayerMap& layers) const;
  // A new tree in `layer` holding the boxes `ids`: a selected text that is gone is let go.
  void treeReplaced(Layer& layer, const std::unordered_set<std::string>& ids);
  void forgetLayer(int z);

 private:
  void set(const LayerMap& layers, Layer* layer, const std::string& id);
  int layer_ = -1;
  std::string id_;
};

// Whether the box shows a text that a press selects whole.
bool isSelectableText(const Box& box);

}  // namespace sproutle::kit
