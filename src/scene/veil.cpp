/*
 * Mixes a translucent colour into single colours or whole images, so that a tint can be baked into
 * cached pictures. over, then and veilImage share one blend, keeping (1 - alpha) of what lies
 * below and adding alpha of the veil. VeiledImages applies it to a copy, never to the source, and
 * files the copy by the source's surface address for the one veil in force.
 */
#include "scene/veil.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace sproutle::scene {

host::Color Veil::over(host::Color c) const {
  if (none()) return c;
  return {c.r + (color.r - c.r) * alpha, c.g + (color.g - c.g) * alpha, c.b + (color.b - c.b) * alpha, c.a};
}

Veil Veil::then(const Veil& above) const {
  if (above.none()) return *this;
  if (none()) return above;
  const double below = alpha * (1 - above.alpha);
  const double total = below + above.alpha;
  // Each colour counts by its share of the result: 0.5 laid over 0.5 leaves 0.25 of the lower
  // veil, a total of 0.75, so the upper colour has two thirds of the weight.
  auto channel = [&](double mine, double theirs) { return (mine * below + theirs * above.alpha) / total; };
  return {{channel(color.r, above.color.r), channel(color.g, above.color.g), channel(color.b, above.color.b), 1},
          total};
}

std::string Veil::key() const {
  if (none()) return "none";
  char text[96];
  std::snprintf(text, sizeof text, "%.6f,%.6f,%.6f@%.6f", color.r, color.g, color.b, alpha);
  return text;
}

Veil nightTint(double u) {
  if (u >= 1) return {};
  return {{30 / 255.0, 20 / 255.0, 80 / 255.0, 1}, 0.12 * (1 - u)};
}

Veil veilOf(std::string_view cssColor) {
  host::Color c = host::colorOr(cssColor);
  const double alpha = c.a;
  // Equality compares this alpha too, so it is set to 1 as in the other veils.
  c.a = 1;
  return {c, alpha};
}

void veilImage(host::Image& image, const Veil& veil) {
  if (veil.none() || !image.valid()) return;
  cairo_surface_flush(image.surface());
  // Premultiplied pixels: each channel keeps (1 - alpha) of itself and gains the veil's colour in
  // proportion to the pixel's own opacity. 16.16 fixed point.
  const double a = std::clamp(veil.alpha, 0.0, 1.0);
  const std::uint64_t keep = std::llround((1 - a) * 65536);
  const std::uint64_t gainR = std::llround(veil.color.r * a * 65536);
  const std::uint64_t gainG = std::llround(veil.color.g * a * 65536);
  const std::uint64_t gainB = std::llround(veil.color.b * a * 65536);
  unsigned char* data = image.data();
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * image.stride());
    for (int x = 0; x < image.width(); ++x) {
      const std::uint32_t p = row[x];
      const std::uint32_t alpha = p >> 24;
      if (alpha == 0) continue;
      auto mix = [&](int shift, std::uint64_t gain) {
        // Adding 32768 rounds to nearest. Red 100 in an opaque pixel under a full red veil at 0.5
        // gives (100 + 255 + 1) x 32768 >> 16 = 178. The cap at the pixel's alpha keeps the result
        // valid as a premultiplied channel.
        const std::uint64_t v = ((p >> shift) & 0xff) * keep + gain * alpha + 32768;
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(alpha, v >> 16)) << shift;
      };
      row[x] = (alpha << 24) | mix(16, gainR) | mix(8, gainG) | mix(0, gainB);
    }
  }
  image.markDirty();
}

const host::Image& VeiledImages::get(const host::Image& source, const Veil& veil) {
  if (veil.none() || !source.valid()) return source;
  // A new veil makes every copy stale. References handed out earlier die here, so draw with them
  // before asking for another veil.
  if (veil != veil_) {
    copies_.clear();
    veil_ = veil;
  }
  auto [it, fresh] = copies_.try_emplace(source.surface());
  it->second.used = true;
  if (fresh) {
    it->second.source = source;
    it->second.veiled = host::Image(source.width(), source.height());
    {
      host::Canvas canvas(it->second.veiled);
      canvas.drawImage(source, 0, 0);
    }
    veilImage(it->second.veiled, veil);
  }
  return it->second.veiled;
}

void VeiledImages::forgetUnused() {
  // A copy used since the last call survives, but its flag is then cleared, so it goes next time
  // unless get asks for it again.
  std::erase_if(copies_, [](const auto& entry) { return !entry.second.used; });
  for (auto& [surface, copy] : copies_) copy.used = false;
}

}  // namespace sproutle::scene
