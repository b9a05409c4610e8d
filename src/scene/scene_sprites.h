#pragma once
// The Scene's own sprites: the ready glow, the two fairy frames and one picture per decoration,
// built together for one cell, device scale and decoration size.
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "host/canvas.h"

namespace sproutle::scene {

// What the Scene's sprites are drawn for.
struct SpritesKey {
  double cell = 0, scale = 0, decorSize = 0;
  bool operator==(const SpritesKey&) const = default;
};

struct SceneSprites {
  SpritesKey key;
  host::Image glow;                    // 1.2 x 1.2 cells
  std::array<host::Image, 2> fairy;    // 0.63 x 0.63 cells, frames 0 and 1
  std::map<std::string, host::Image, std::less<>> decor;  // 1.3p x 1.3p, foot at (0.65p, 1.2p)
};



// Images have ceil(logical size x scale) device pixels; drawing inside them is in logical px.
SceneSprites buildSceneSprites(double cell, double scale, double decorSize);

}  // namespace sproutle::scene
