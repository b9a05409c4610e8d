/*
 * Goes through the layers in reverse map order and copies what their visible buttons and texts
 * show into flat records. Both lists share one walk, which passes on each box with its layer and
 * an offset; the reported position is the box's laid-out frame plus that offset, while its size is
 * taken from the frame as it is.
 */
#include "kit/listing.h"

#include "kit/tree_walk.h"

namespace sproutle::kit {

namespace {

// The visible text lines of a button, joined by "\n".
std::string labelOf(const Box& box) {
  std::string label;
  bool first = true;
  walkTree(box, [&](const Box& b) {
    if (const Text* text = b.text()) {
      // The separator goes before every text but the first: "Play" and "Level 3" give "Play\nLevel
      // 3", and a button without text gives an empty label.
      if (!first) label += "\n";
      label += text->displayed();
      first = false;
    }
    return true;
  });
  return label;
}

// Every box shown on the visible layers, topmost layer first, with its layer and its offset.
template <typename Visit>
void eachShownBox(const LayerMap& layers, Rect window, Visit visit) {
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    const Layer& layer = *it->second;
    if (!layer.tree) continue;
    walkVisible(*layer.tree, window, &layer.live, [&](const Box& box, double dx, double dy, Rect) {
      visit(layer, box, dx, dy);
      return true;
    });
  }
}

}  // namespace

std::vector<ButtonInfo> listButtons(const LayerMap& layers, Rect window) {
  std::vector<ButtonInfo> list;
  eachShownBox(layers, window, [&](const Layer& layer, const Box& box, double dx, double dy) {
    // A button without an action is left out; a disabled one is listed, with its flag.
    if (box.button && !box.button->action.empty()) {
      list.push_back({layer.z, box.button->action, box.button->arg, labelOf(box), box.accessibleName,
                      box.button->enabled, box.frame.x + dx, box.frame.y + dy, box.frame.w, box.frame.h});
    }
  });
  return list;
}

std::vector<TextInfo> listTexts(const LayerMap& layers, Rect window) {
  std::vector<TextInfo> list;
  eachShownBox(layers, window, [&](const Layer& layer, const Box& box, double dx, double dy) {
    if (const Text* text = box.text()) {
      list.push_back({layer.z, text->displayed(), box.frame.x + dx, box.frame.y + dy, box.frame.w, box.frame.h});
    }
  });
  return list;
}

}  // namespace sproutle::kit
