#pragma once
// Small builders of text styles shared by every screen: a size, weight and colour, centred, one line.
#include <string_view>

#include "kit/box.h"

namespace sproutle::kit {

TextStyle textStyleOf(double size, int weight, std::string_view color);
TextStyle centred(TextStyle style);
TextStyle oneLine(TextStyle style);

}  // namespace sproutle::kit
