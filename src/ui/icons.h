#pragma once
// The icon table, looked up by name (plant ids, coin, water, basket, fairy, gift, letter, shop, star).
#include <functional>
#include <string_view>

#include "host/canvas.h"
#include "kit/box.h"

namespace sproutle::ui {

// Answers the icon's image, or nullptr when the set has no icon of that name.
using IconLookup = std::function<const host::Image*(std::string_view name)>;

class Icons {
 public:
  explicit Icons(IconLookup lookup) : lookup_(std::move(lookup)) {}
  bool has(std::string_view name) const { return find(name) != nullptr; }
  const host::Image* find(std::string_view name) const { return lookup_ ? lookup_(name) : nullptr; }
  // The icon drawn `size` px square; an empty square of that size when the set lacks it.
  kit::Box box(std::string_view name, double size) const;

 private:
  IconLookup lookup_;
};

}  // namespace sproutle::ui
