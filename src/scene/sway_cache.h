#pragma once
// The plants' sway, drawn once and reused while it moves less than half a device pixel. Turning a
// picture costs far more than placing one, and a plant sways by a fraction of a pixel per frame, so
// each plot keeps its plant as last turned and turns it again only when some part of it would show
// half a pixel away.
#include <array>
#include <memory>

#include "garden/catalogue.h"
#include "host/canvas.h"
#include "host/pixel_region.h"
#include "scene/sprite_blit.h"

namespace sproutle::scene {

// How a plant stands this frame, in device pixels: its foot, its angle, and the picture drawn.
struct PlantPose {
  const TrimmedImage* sprite = nullptr;  // where the picture sits in the full sprite
  const host::Image* picture = nullptr;  // the trimmed picture as it shows (veiled or not)
  double footX = 0, footY = 0;           // device px
  double angle = 0;                      // radians
  double width = 0, height = 0;          // the full sprite's size on screen, device px
  double footDepth = 0;                  // from the sprite's top to its foot, device px
};

class SwayCache {
 public:
  static constexpr double kTolerance = 0.5;  // device px any part of the plant may lag behind

  // Draws plot i's plant in `pose` onto the canvas (any transform; drawn in device pixels).
  void draw(host::Canvas& canvas, int i, const PlantPose& pose);
  // The same in two steps: turns the picture if it must, answering where it lands (device px) and
  // which turn it is, then draws it.
  struct Placed {
    host::PixelRect where;
    int turn = 0;  // changes whenever the picture is turned anew
  };
  Placed place(int i, const PlantPose& pose);
  void drawPlaced(host::Canvas& canvas, int i) const;
  // How many turned pictures were drawn anew since the cache was made.
  int turns() const { return turns_; }

 private:
  struct Entry {
    PlantPose pose;
    host::Image picture;  // holds the drawn picture, so its surface is not reused while cached
    host::Image image;
    std::unique_ptr<host::Canvas> canvas;  // drawing into `image`, kept while the image is
    int left = 0, top = 0;                 // device px of the image's top-left corner
    int turn = 0;
  };
  bool fits(const Entry& entry, const PlantPose& pose) const;
  void turn(Entry& entry, const PlantPose& pose);

  std::array<Entry, garden::plotSlots> entries_;
  int turns_ = 0;
};

}  // namespace sproutle::scene
