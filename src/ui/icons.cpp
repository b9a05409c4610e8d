/*
 * Turns an icon name into a box of the requested size, image or not.
 */
#include "ui/icons.h"

namespace sproutle::ui {

kit::Box Icons::box(std::string_view name, double size) const {
  if (const host::Image* image = find(name)) return kit::image(*image, size, size);
  return kit::Box().size(size, size);
}

}  // namespace sproutle::ui
