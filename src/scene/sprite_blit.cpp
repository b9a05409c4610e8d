/*
 * Puts cached pictures on a Cairo canvas by painting the source surface directly under a temporary
 * transform, and crops pictures to their drawn part. Each drawing function restores the Cairo
 * state it changes, but the current path is not part of that state, so a path the caller had open
 * is lost. trimTransparent records the crop's offset and the full size, which blitTrimmed uses to
 * put the crop back in place.
 */
#include "scene/sprite_blit.h"

#include <algorithm>
#include <cmath>
#include <cairo.h>
#include <cstdint>
#include <cstring>

namespace sproutle::scene {

void blitSprite(host::Canvas& canvas, const host::Image& image, double x, double y, double w, double h) {
  const double alpha = canvas.globalAlpha();
  if (!image.valid() || image.width() <= 0 || image.height() <= 0 || w <= 0 || h <= 0 || alpha <= 0) return;
  cairo_t* cr = canvas.raw();
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_translate(cr, x, y);
  // After this the picture's own pixels are the units: a 40 px wide image drawn at w = 20 is
  // scaled by 0.5. Zero sizes must have returned earlier, or the matrix could not be inverted.
  cairo_scale(cr, w / image.width(), h / image.height());
  cairo_set_source_surface(cr, image.surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_NONE);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void blitAtDevicePixel(host::Canvas& canvas, const host::Image& image, double x, double y) {
  const double alpha = canvas.globalAlpha();
  if (!image.valid() || alpha <= 0) return;
  cairo_t* cr = canvas.raw();
  double deviceX = x, deviceY = y;
  cairo_user_to_device(cr, &deviceX, &deviceY);
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_identity_matrix(cr);
  // The corner is rounded in device space, with the matrix reset so that it is not applied twice:
  // device x 10.4 lands on 10, and 10.5 on 11.
  cairo_set_source_surface(cr, image.surface(), std::floor(deviceX + 0.5), std::floor(deviceY + 0.5));
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void copyOpaqueFrame(host::Canvas& canvas, const host::Image& image) {
  if (!image.valid()) return;
  cairo_t* cr = canvas.raw();
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, image.surface(), 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  // SOURCE replaces alpha as well as colour. Filling a rectangle instead of painting keeps pixels
  // beyond the image from being cleared.
  cairo_rectangle(cr, 0, 0, image.width(), image.height());
  cairo_fill(cr);
  cairo_restore(cr);
}

TrimmedImage trimTransparent(const host::Image& image) {
  TrimmedImage trimmed;
  trimmed.fullWidth = image.width();
  trimmed.fullHeight = image.height();
  if (!image.valid()) return trimmed;
  cairo_surface_flush(image.surface());
  const unsigned char* data = image.data();
  const int stride = image.stride();
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < image.width(); ++x) {
      if ((row[x] >> 24) == 0) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right < 0) {  // nothing drawn: keep a single clear pixel
    trimmed.image = host::Image(1, 1);
    return trimmed;
  }
  // Clamped to the picture, so a drawing that touches an edge gets no border there. Columns 3 to 7
  // of a 10 px wide picture give left 2, right 8 and a width of 7.
  left = std::max(0, left - 1), top = std::max(0, top - 1);
  right = std::min(image.width() - 1, right + 1), bottom = std::min(image.height() - 1, bottom + 1);
  trimmed.x = left, trimmed.y = top;
  trimmed.image = host::Image(right - left + 1, bottom - top + 1);
  unsigned char* out = trimmed.image.data();
  for (int y = top; y <= bottom; ++y) {
    std::memcpy(out + (y - top) * trimmed.image.stride(), data + y * stride + left * 4, (right - left + 1) * 4);
  }
  trimmed.image.markDirty();
  return trimmed;
}

void blitTrimmed(host::Canvas& canvas, const TrimmedImage& sprite, double x, double y, double w, double h) {
  blitTrimmed(canvas, sprite, sprite.image, x, y, w, h);
}

void blitTrimmed(host::Canvas& canvas, const TrimmedImage& sprite, const host::Image& picture, double x, double y,
                 double w, double h) {
  if (sprite.fullWidth <= 0 || sprite.fullHeight <= 0) return;
  const double sx = w / sprite.fullWidth, sy = h / sprite.fullHeight;
  // The size comes from the sprite's own crop, so `picture` is stretched to it. A 100 px wide
  // original drawn at w = 50 puts a crop from x = 20 ten units in.
  blitSprite(canvas, picture, x + sprite.x * sx, y + sprite.y * sy, sprite.image.width() * sx,
             sprite.image.height() * sy);
}

}  // namespace sproutle::scene
