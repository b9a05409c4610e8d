#pragma once
// Fast ways to put the Scene's cached pictures on the frame. Cairo's general image drawing clips
// and pads every picture, which under the plants' sway turns each one into a masked, transformed
// composite; these draw straight from the picture instead, with the same look.
#include "host/canvas.h"

namespace sproutle::scene {

// Draws `image` into the rectangle (x, y, w, h) in the canvas's current transform and opacity,
// bilinearly filtered and transparent beyond its edges. Meant for pictures with a transparent
// margin (sprites, tiles, glows), where that edge treatment cannot show.
void blitSprite(host::Canvas& canvas, const host::Image& image, double x, double y, double w, double h);

// Draws `image` unscaled with its top-left corner at (x, y) moved to the nearest device pixel.
// For pictures built at the device scale (the Scene's sprites): they land one to one, which is
// both sharper and much cheaper than filtering them by a fraction of a pixel. The canvas's
// transform must be a plain scale and move.
void blitAtDevicePixel(host::Canvas& canvas, const host::Image& image, double x, double y);

// Replaces the whole frame with an opaque image of the frame's own size, pixel for pixel.
void copyOpaqueFrame(host::Canvas& canvas, const host::Image& image);

// The part of a picture that holds anything, with where it sat in the full picture.
struct TrimmedImage {
  host::Image image;
  int x = 0, y = 0;             // top-left of the trimmed part in the full picture
  int fullWidth = 0, fullHeight = 0;
};

// Keeps a one-pixel transparent border around the drawn part, so filtering sees the same edges.
TrimmedImage trimTransparent(const host::Image& image);

// Draws a trimmed picture where the full picture would go in (x, y, w, h).
void blitTrimmed(host::Canvas& canvas, const TrimmedImage& sprite, double x, double y, double w, double h);
// The same, drawing `picture` (a copy of the trimmed part, for example veiled) in its place.
void blitTrimmed(host::Canvas& canvas, const TrimmedImage& sprite, const host::Image& picture, double x, double y,
                 double w, double h);

}  // namespace sproutle::scene
