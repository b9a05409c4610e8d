#pragma once
// What the layers show, listed for the automation driver: every visible button and text run,
// topmost layer first.
#include <vector>

#include "kit/layer.h"

namespace sproutle::kit {

std::vector<ButtonInfo> listButtons(const LayerMap& layers, Rect window);
std::vector<TextInfo> listTexts(const LayerMap& layers, Rect window);

}  // namespace sproutle::kit
