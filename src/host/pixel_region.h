#pragma once
// A set of device pixels made of rectangles: what changed in a frame, where the frame is drawn
// again, and which bands of the window are sent to the display.
#include <vector>

typedef struct _cairo_region cairo_region_t;

namespace sproutle::host {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  // Some pixel lies in both.
  bool overlaps(const PixelRect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
  bool operator==(const PixelRect&) const = default;
};

// The device pixels that hold any part of the logical rectangle (x, y, w, h) at `scale`, grown by
// `margin` device pixels on every side for smoothed edges.
PixelRect pixelsCovering(double x, double y, double w, double h, double scale, int margin = 0);

// Rectangles added are gathered and joined into the region all at once when it is next asked
// about: joining them one by one costs more the more there are.
class PixelRegion {
 public:
  PixelRegion();
  ~PixelRegion();
  PixelRegion(const PixelRegion&) = delete;
  PixelRegion& operator=(const PixelRegion&) = delete;

  void clear();
  void add(const PixelRect& rect);
  void add(const PixelRegion& other);
  // Keeps only the pixels inside a frame of `width` x `height`.
  void limitTo(int width, int height);

  bool empty() const;
  bool intersects(const PixelRect& rect) const;
  bool contains(const PixelRect& rect) const;  // every pixel of `rect` is in the region
  PixelRect extents() const;
  long long area() const;
  // The rectangles, top to bottom and left to right, none overlapping.
  const std::vector<PixelRect>& rects() const;
  // At most `most` rectangles, none overlapping, that cover the region: each row band joined into
  // one, then neighbouring bands joined until few enough remain. Drawing clipped to a single
  // rectangle gives exactly the pixels of drawing unclipped; clipped to several at once, smoothed
  // edges that cross from one to the next come out slightly different, so a frame is drawn again
  // band by band. The last answer is kept until the region changes.
  void bands(int most, std::vector<PixelRect>& out) const;

 private:
  // Joins the gathered rectangles into the region.
  void settle() const;

  cairo_region_t* region_;
  mutable std::vector<PixelRect> pending_;
  mutable std::vector<PixelRect> rects_;
  mutable bool rectsStale_ = true;
  mutable std::vector<PixelRect> bands_;  // the last answer of bands(), for bandsMost_
  mutable int bandsMost_ = 0;             // 0: none kept
};

}  // namespace sproutle::host
