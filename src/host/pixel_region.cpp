/*
 * Keeps a pixel set as a cairo region, with added rectangles waiting in pending_ until a query or
 * limitTo calls settle. Two answers are cached beside it, the rectangle list and the last bands,
 * and whatever changes region_ must mark both out of date. For bands, the rectangles are first
 * joined row by row, then a heap of neighbouring pairs picks the cheapest joins until few enough
 * remain.
 */
#include "host/pixel_region.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace sproutle::host {

namespace {

cairo_rectangle_int_t toCairo(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

// The smallest rectangle around both, including pixels that lie in neither.
PixelRect unite(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

long long areaOf(const PixelRect& r) { return static_cast<long long>(r.w) * r.h; }

}  // namespace

PixelRect pixelsCovering(double x, double y, double w, double h, double scale, int margin) {
  // Written as negations so that a NaN size also gives an empty rectangle.
  if (!(w > 0) || !(h > 0)) return {};
  // Rounds outwards: x 10.2 and w 5.5 at scale 1.5 span 15.3 to 23.55, so pixels 15 to 24, 9 wide.
  // A margin of 1 makes it 14 to 25, 11 wide.
  const double x0 = std::floor(x * scale) - margin, y0 = std::floor(y * scale) - margin;
  const double x1 = std::ceil((x + w) * scale) + margin, y1 = std::ceil((y + h) * scale) + margin;
  // Far beyond any window: keep the numbers inside int.
  static constexpr double kFar = 1 << 24;
  auto fit = [](double v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); };
  // The size comes from the clamped edges, so it is at most 2^25 and the subtraction can't
  // overflow.
  return {fit(x0), fit(y0), fit(x1) - fit(x0), fit(y1) - fit(y0)};
}

PixelRegion::PixelRegion() : region_(cairo_region_create()) {}

PixelRegion::~PixelRegion() { cairo_region_destroy(region_); }

// Const because queries call it; it changes only mutable members and what region_ points to. With
// nothing pending it returns early and the caches stay good.
void PixelRegion::settle() const {
  if (pending_.empty()) return;
  if (pending_.size() == 1) {
    const cairo_rectangle_int_t r = toCairo(pending_.front());
    cairo_region_union_rectangle(region_, &r);
  } else {
    thread_local std::vector<cairo_rectangle_int_t> boxes;
    boxes.clear();
    for (const PixelRect& r : pending_) boxes.push_back(toCairo(r));
    // Cairo builds one region from the whole array, so region_ takes part in a single union
    // however many rectangles were waiting.
    cairo_region_t* gathered = cairo_region_create_rectangles(boxes.data(), static_cast<int>(boxes.size()));
    cairo_region_union(region_, gathered);
    cairo_region_destroy(gathered);
  }
  pending_.clear();
  rectsStale_ = true;
  bandsMost_ = 0;
}

void PixelRegion::clear() {
  // Waiting rectangles must go too, or the next settle would bring them back.
  pending_.clear();
  if (cairo_region_is_empty(region_)) return;
  const cairo_rectangle_int_t none{0, 0, 0, 0};
  // Intersecting with an empty rectangle empties the region in place, without creating a new one.
  cairo_region_intersect_rectangle(region_, &none);
  rectsStale_ = true;
  bandsMost_ = 0;
}

void PixelRegion::add(const PixelRect& rect) {
  if (rect.empty()) return;
  pending_.push_back(rect);
}

void PixelRegion::add(const PixelRegion& other) {
  // Only other.region_ is read below, so its waiting rectangles must be in it. This region's own
  // may keep waiting, since the order of unions doesn't change the set.
  other.settle();
  cairo_region_union(region_, other.region_);
  rectsStale_ = true;
  bandsMost_ = 0;
}

void PixelRegion::limitTo(int width, int height) {
  // Rectangles still waiting would otherwise be joined after the cut and reach outside the frame.
  settle();
  const cairo_rectangle_int_t frame{0, 0, std::max(0, width), std::max(0, height)};
  cairo_region_intersect_rectangle(region_, &frame);
  rectsStale_ = true;
  bandsMost_ = 0;
}

bool PixelRegion::empty() const {
  settle();
  return cairo_region_is_empty(region_);
}

bool PixelRegion::intersects(const PixelRect& rect) const {
  if (rect.empty()) return false;
  settle();
  const cairo_rectangle_int_t r = toCairo(rect);
  // Cairo answers in, out or part; both in and part mean that some pixel is shared.
  return cairo_region_contains_rectangle(region_, &r) != CAIRO_REGION_OVERLAP_OUT;
}

bool PixelRegion::contains(const PixelRect& rect) const {
  settle();
  const cairo_rectangle_int_t r = toCairo(rect);
  return cairo_region_contains_rectangle(region_, &r) == CAIRO_REGION_OVERLAP_IN;
}

PixelRect PixelRegion::extents() const {
  settle();
  cairo_rectangle_int_t r;
  cairo_region_get_extents(region_, &r);
  return {r.x, r.y, r.width, r.height};
}

long long PixelRegion::area() const {
  long long sum = 0;
  // The rectangles don't overlap, so no pixel is counted twice.
  for (const PixelRect& r : rects()) sum += areaOf(r);
  return sum;
}

// The reference is to the cached vector, whose contents are rewritten by the first call after a
// change.
const std::vector<PixelRect>& PixelRegion::rects() const {
  settle();
  if (rectsStale_) {
    rects_.clear();
    const int count = cairo_region_num_rectangles(region_);
    for (int i = 0; i < count; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(region_, i, &r);
      rects_.push_back({r.x, r.y, r.width, r.height});
    }
    rectsStale_ = false;
  }
  return rects_;
}

namespace {

// Joins the neighbouring pair that adds the fewest pixels (the upper pair of equals first) until at
// most `most` remain. `rects` are in order from top to bottom, none overlapping; joined ones are left
// with no width and then dropped.
void joinNeighbours(std::vector<PixelRect>& rects, int most) {
  const int count = static_cast<int>(rects.size());
  if (count <= most) return;
  // The bands form a list; a pair waiting to be joined is still good while neither of its bands
  // has changed since.
  thread_local std::vector<int> next, previous, turn;
  // next and previous link the bands by index, with count and -1 as the ends. A band's turn goes
  // up when it is joined, which outdates the pairs that recorded the old value.
  next.assign(count, 0);
  previous.assign(count, 0);
  turn.assign(count, 0);
  for (int i = 0; i < count; ++i) next[i] = i + 1, previous[i] = i - 1;
  struct Pair {
    long long cost;
    int upper, lower, upperTurn, lowerTurn;
    bool operator>(const Pair& o) const { return cost != o.cost ? cost > o.cost : upper > o.upper; }
  };
  auto pairOf = [&](int upper) {
    const int lower = next[upper];
    // The pixels a join would add: bands of 100 x 10 at y 0 and y 20 unite to 100 x 30, so 3000 -
    // 1000 - 1000 = 1000.
    const long long cost = areaOf(unite(rects[upper], rects[lower])) - areaOf(rects[upper]) - areaOf(rects[lower]);
    return Pair{cost, upper, lower, turn[upper], turn[lower]};
  };
  // Kept from frame to frame: steady frames allocate nothing.
  thread_local std::vector<Pair> pairs;
  pairs.clear();
  const auto push = [](const Pair& pair) {
    pairs.push_back(pair);
    // std::greater turns the standard max-heap into one with the cheapest pair on top.
    std::push_heap(pairs.begin(), pairs.end(), std::greater<Pair>{});
  };
  for (int i = 0; i + 1 < count; ++i) push(pairOf(i));
  int left = count;
  while (left > most && !pairs.empty()) {
    std::pop_heap(pairs.begin(), pairs.end(), std::greater<Pair>{});
    const Pair pair = pairs.back();
    pairs.pop_back();
    // Outdated pairs are not searched for in the heap, just dropped when they surface.
    if (next[pair.upper] != pair.lower || turn[pair.upper] != pair.upperTurn || turn[pair.lower] != pair.lowerTurn) {
      continue;
    }
    // The upper slot takes the joined band and the lower one leaves the list. Only list neighbours
    // are joined, so no third band lies between them.
    rects[pair.upper] = unite(rects[pair.upper], rects[pair.lower]);
    rects[pair.lower].w = 0;
    ++turn[pair.upper];
    ++turn[pair.lower];
    next[pair.upper] = next[pair.lower];
    if (next[pair.upper] < count) previous[next[pair.upper]] = pair.upper;
    --left;
    // The joined band has new costs with the bands above and below, so both pairs are entered
    // afresh.
    if (previous[pair.upper] >= 0) push(pairOf(previous[pair.upper]));
    if (next[pair.upper] < count) push(pairOf(pair.upper));
  }
  rects.erase(std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.w == 0; }), rects.end());
}

// The region's rows (rectangles sharing their top and height) each joined into one, then joined
// with their neighbours until few enough remain.
void rowBands(const std::vector<PixelRect>& all, int most, std::vector<PixelRect>& out) {
  out.clear();
  for (const PixelRect& r : all) {
    // Cairo lists a row's rectangles one after another, so comparing with the last band is enough.
    // Joining them fills the gaps between them.
    if (!out.empty() && out.back().y == r.y && out.back().h == r.h) {
      out.back() = unite(out.back(), r);
    } else {
      out.push_back(r);
    }
  }
  joinNeighbours(out, most);
}

}  // namespace

void PixelRegion::bands(int most, std::vector<PixelRect>& out) const {
  // At least 1, which also keeps a request from matching the 0 that means no answer is kept.
  most = std::max(1, most);
  // Must come before the cache check, because joining waiting rectangles resets bandsMost_.
  settle();
  if (bandsMost_ == most) {
    out = bands_;
    return;
  }
  rowBands(rects(), most, out);
  // Never more than `most` bands: room for them all at once, so that steady frames allocate nothing.
  bands_.reserve(static_cast<std::size_t>(most));
  bands_ = out;
  bandsMost_ = most;
}

}  // namespace sproutle::host
