#pragma once
// The garden's short-lived feedback: floating texts ("pops") that rise and fade over 1.1 s, and
// sparks that fly, fall and fade over 0.7 s.
#include <map>
#include <string>
#include <vector>

#include "host/canvas.h"
#include "host/pixel_region.h"
#include "scene/veil.h"

namespace sproutle::scene {

inline constexpr double kPopLife = 1.1;    // seconds
inline constexpr double kSparkLife = 0.7;  // seconds
inline constexpr double kSparkGravity = 160;  // px/s²

struct Pop {
  double x = 0, y = 0;  // where the text starts, logical px
  std::string text;     // may be empty: then only its sparks show
  double t = 0;         // age, seconds
  std::string color;
};

struct Spark {
  double x = 0, y = 0;    // centre, logical px
  double vx = 0, vy = 0;  // px/s, y downwards
  double t = 0;           // age, seconds
  std::string color;
};

// A pop's text drawn once as two pictures at the device scale, its ink outline and its fill, so
// that a frame only places them: stroking letter outlines anew every frame is costly.
class PopTextCache {
 public:
  struct Pictures {
    host::Image outline, fill;
    double width = 0, height = 0;  // the text's own box, logical px
  };
  static constexpr double kMargin = 4;  // logical px around the box, room for the outline

  const Pictures& get(const std::string& text, const std::string& color, double fontSize, double scale);
  // Drops the pictures of pops that were not drawn since the last call.
  void forgetUnused();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Pictures pictures;
    bool used = true;
  };
  std::map<std::string, Entry> entries_;
};

// Ages and moves each spark by dt and drops the ones that have lived out; then draws them fading.
void stepSparks(std::vector<Spark>& sparks, double dt);
// Only those touching `area` (device px) are drawn; all of them when it is null.
void drawSparks(host::Canvas& canvas, const std::vector<Spark>& sparks, const Veil& veil,
                const host::PixelRect* area = nullptr, double scale = 1);
// The device pixels a spark touches.
host::PixelRect sparkPixels(const Spark& spark, double scale);

// Where a pop's text shows this frame: its pictures as they show through the veil, placed.
struct PopPlace {
  const host::Image* outline = nullptr;
  const host::Image* fill = nullptr;
  double left = 0, top = 0;  // logical px
  double alpha = 1;
};
// Ages each pop by dt and drops the lived-out ones, and places their texts risen 0.7 cells a second
// and fading (`veiled` keeps the texts' pictures as they show through the veil); then draws them.
void stepPops(std::vector<Pop>& pops, double dt, double cell, double scale, PopTextCache& texts, const Veil& veil,
              VeiledImages& veiled, std::vector<PopPlace>& places);
// Only those touching `area` (device px) are drawn; all of them when it is null.
void drawPops(host::Canvas& canvas, const std::vector<PopPlace>& places, const host::PixelRect* area = nullptr,
              double scale = 1);
// The device pixels a placed pop covers.
host::PixelRect popPixels(const PopPlace& place, double scale);

}  // namespace sproutle::scene
