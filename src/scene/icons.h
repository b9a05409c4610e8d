#pragma once
// The icon set: the eight plants' ripe drawings and eight emblems, each a 96 x 96 image with a
// transparent background whatever the device scale. The interface looks them up by name.
#include <map>
#include <string>
#include <string_view>

#include "host/canvas.h"

namespace sproutle::scene {

inline constexpr int kIconSize = 96;

// Names: the plant ids, and "coin", "water", "basket", "fairy", "gift", "letter", "shop", "star".
using Icons = std::map<std::string, host::Image, std::less<>>;

Icons buildIcons();

// The icon of that name, or null.
const host::Image* findIcon(const Icons& icons, std::string_view name);

}  // namespace sproutle::scene
