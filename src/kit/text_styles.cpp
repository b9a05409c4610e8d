#include "kit/text_styles.h"

namespace sproutle::kit {

TextStyle textStyleOf(double size, int weight, std::string_view color) {
  TextStyle style;
  style.size = size;
  style.weight = weight;
  style.color = rgba(color);
  return style;
}

TextStyle centred(TextStyle style) {
  style.align = host::TextAlign::Center;
  return style;
}

TextStyle oneLine(TextStyle style) {
  style.wrap = false;
  return style;
}

}  // namespace sproutle::kit
