#pragma once
// Finding laid-out boxes of a layer by their id.
#include <string>

#include "kit/box.h"

namespace sproutle::ui::testing {

inline const kit::Box* findById(const kit::Box& box, const std::string& id) {
  if (box.id == id) return &box;
  for (const kit::Box& child : box.children) {
    if (const kit::Box* found = findById(child, id)) return found;
  }
  return nullptr;
}

// The parent of the box with that id.
inline const kit::Box* parentOf(const kit::Box& box, const std::string& id) {
  for (const kit::Box& child : box.children) {
    if (child.id == id) return &box;
    if (const kit::Box* found = parentOf(child, id)) return found;
  }
  return nullptr;
}

}  // namespace sproutle::ui::testing
