#include "kit/text_selection.h"

#include "kit/tree_walk.h"

namespace sproutle::kit {

bool isSelectableText(const Box& box) {
  const Text* text = box.text();
  return text && text->style.selectable && !box.id.empty();
}

void TextSelection::set(const LayerMap& layers, Layer* layer, const std::string& id) {
  const int z = layer ? layer->z : -1;
  if (z == layer_ && id == id_) return;
  if (Layer* old = findLayer(layers, layer_); old && !id_.empty()) {
    old->live.selectedText.clear();
    old->cache.markChanged(id_);
  }
  layer_ = z;
  id_ = layer ? id : std::string();
  if (layer && !id_.empty()) {
    layer->live.selectedText = id_;
    layer->cache.markChanged(id_);
  }
}

void TextSelection::pressed(const LayerMap& layers, Layer* layer, const std::string& id) {
  set(layers, id.empty() ? nullptr : layer, id);
}

bool TextSelection::select(const LayerMap& layers, const std::string& id, Rect window) {
  if (id.empty()) return false;
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    Layer& layer = *it->second;
    if (!layer.tree) continue;
    bool shown = false;
    walkVisible(*layer.tree, window, &layer.live, [&](const Box& box, double, double, Rect) {
      if (box.id == id && isSelectableText(box)) shown = true;
      return !shown;
    });
    if (shown) {
      set(layers, &layer, id);
      return true;
    }
  }
  return false;
}

std::string TextSelection::text(const LayerMap& layers) const {
  const Layer* layer = findLayer(layers, layer_);
  if (!layer || !layer->tree || id_.empty()) return {};
  const Box* box = findBox(*layer->tree, id_);
  return box && isSelectableText(*box) ? box->text()->displayed() : std::string();
}

void TextSelection::treeReplaced(Layer& layer, const std::unordered_set<std::string>& ids) {
  if (layer.z != layer_ || ids.count(id_)) return;
  layer.live.selectedText.clear();
  layer_ = -1;
  id_.clear();
}

void TextSelection::forgetLayer(int z) {
  if (z != layer_) return;
  layer_ = -1;
  id_.clear();
}

}  // namespace sproutle::kit
