/*
 * Keeps one turned picture per plot and redraws it only when the new pose would move part of the
 * plant beyond the tolerance. place tests the cached entry with fits, calls turn if it fails, and
 * reports the rectangle and turn number; drawPlaced then copies the cached picture at whole device
 * pixels. drawPlaced shows whatever the plot last held, so place must come first. Poses are
 * compared with the one last drawn, not with the last frame's, so small movements add up until
 * they force a redraw.
 */
#include "scene/sway_cache.h"

#include <algorithm>
#include <cmath>

namespace sproutle::scene {

namespace {

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// The trimmed picture's rectangle, relative to the foot, before turning.
Box trimmedArea(const PlantPose& pose) {
  const TrimmedImage& sprite = *pose.sprite;
  const double sx = pose.width / sprite.fullWidth, sy = pose.height / sprite.fullHeight;
  const double left = -pose.width / 2 + sprite.x * sx, top = -pose.footDepth + sprite.y * sy;
  return {left, top, left + sprite.image.width() * sx, top + sprite.image.height() * sy};
}

// The farthest any drawn pixel lies from the foot.
double reachOf(const PlantPose& pose) {
  const Box area = trimmedArea(pose);
  // The larger extents of both axes always meet at one corner: x from -30 to 20 and y from -40 to
  // 5 give hypot(30, 40) = 50.
  return std::hypot(std::max(std::abs(area.left), std::abs(area.right)),
                    std::max(std::abs(area.top), std::abs(area.bottom)));
}

}  // namespace

bool SwayCache::fits(const Entry& entry, const PlantPose& pose) const {
  const PlantPose& was = entry.pose;
  if (!entry.image.valid() || was.sprite != pose.sprite || entry.picture.surface() != pose.picture->surface() ||
      was.width != pose.width || was.height != pose.height || was.footDepth != pose.footDepth) {
    return false;
  }
  const double moved = std::hypot(pose.footX - was.footX, pose.footY - was.footY);
  // An arc is never shorter than its chord, so the shift plus angle times reach bounds how far any
  // pixel moves. With a still foot and a reach of 100 px, a turn of 0.004 rad fits (0.4 px) and
  // 0.006 does not.
  return moved + std::abs(pose.angle - was.angle) * reachOf(pose) <= kTolerance;
}

void SwayCache::turn(Entry& entry, const PlantPose& pose) {
  const Box area = trimmedArea(pose);
  const double cosA = std::cos(pose.angle), sinA = std::sin(pose.angle);
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (double x : {area.left, area.right}) {
    for (double y : {area.top, area.bottom}) {
      const double turnedX = pose.footX + x * cosA - y * sinA, turnedY = pose.footY + x * sinA + y * cosA;
      minX = std::min(minX, turnedX), maxX = std::max(maxX, turnedX);
      minY = std::min(minY, turnedY), maxY = std::max(maxY, turnedY);
    }
  }
  // The extra pixel on each side leaves room for the soft edge that filtering adds beyond the
  // exact bounds.
  const int left = static_cast<int>(std::floor(minX)) - 1, top = static_cast<int>(std::floor(minY)) - 1;
  const int width = static_cast<int>(std::ceil(maxX)) + 1 - left, height = static_cast<int>(std::ceil(maxY)) + 1 - top;
  // The turned picture's size changes a little with every turn: keep a picture with room to
  // spare and clear it, rather than make a new one each time.
  constexpr int kSpare = 16;
  // A picture made for a width of 100 is 116 wide and serves widths from 84 to 116; outside that
  // it is too small or wastes too much.
  const bool roomy = entry.image.valid() && entry.image.width() >= width && entry.image.height() >= height &&
                     entry.image.width() <= width + 2 * kSpare && entry.image.height() <= height + 2 * kSpare;
  if (roomy) {
    entry.image.clear();
  } else {
    // The canvas draws into the old image, so it goes before that image is replaced.
    entry.canvas.reset();
    entry.image = host::Image(width + kSpare, height + kSpare);
    entry.canvas = std::make_unique<host::Canvas>(entry.image);
  }
  entry.left = left, entry.top = top;
  entry.pose = pose;
  entry.picture = *pose.picture;
  host::Canvas& canvas = *entry.canvas;
  canvas.resetTransform();
  // Puts the origin on the foot, so the rotation that follows turns the plant about its foot.
  canvas.translate(pose.footX - left, pose.footY - top);
  canvas.rotate(pose.angle);
  blitTrimmed(canvas, *pose.sprite, *pose.picture, -pose.width / 2, -pose.footDepth, pose.width, pose.height);
  // One counter serves all plots, so pictures of different plots never share a turn number either.
  entry.turn = ++turns_;
}

SwayCache::Placed SwayCache::place(int i, const PlantPose& pose) {
  if (i < 0 || i >= garden::plotSlots || !pose.sprite || !pose.picture) return {};
  Entry& entry = entries_[i];
  if (!fits(entry, pose)) turn(entry, pose);
  return {{entry.left, entry.top, entry.image.width(), entry.image.height()}, entry.turn};
}

void SwayCache::drawPlaced(host::Canvas& canvas, int i) const {
  if (i < 0 || i >= garden::plotSlots || !entries_[i].image.valid()) return;
  const Entry& entry = entries_[i];
  host::CanvasSaver saved(canvas);
  canvas.resetTransform();
  blitAtDevicePixel(canvas, entry.image, entry.left, entry.top);
}

void SwayCache::draw(host::Canvas& canvas, int i, const PlantPose& pose) {
  if (i < 0 || i >= garden::plotSlots || !pose.sprite || !pose.picture) return;
  place(i, pose);
  drawPlaced(canvas, i);
}

}  // namespace sproutle::scene
