#pragma once
// A translucent colour laid over the whole garden: the faint blue-violet tint after dark, and the
// dimming under the menu. Laying a veil over a finished frame gives the same pixels as laying it
// over each part as that part is drawn, so the garden's still picture and each moving sprite are
// veiled once and cached, and a frame never pays a full-window pass for it.
#include <map>
#include <string>

#include "host/canvas.h"

namespace sproutle::scene {

struct Veil {
  host::Color color{0, 0, 0, 1};  // the alpha of `color` is ignored: `alpha` says how strong it is
  double alpha = 0;

  bool none() const { return alpha <= 0; }
  // How a colour shows under the veil: its red, green and blue mixed toward the veil's, its
  // opacity kept.
  host::Color over(host::Color c) const;
  host::Color over(std::string_view cssColor) const { return over(host::colorOr(cssColor)); }
  // This veil with `above` laid over it, as one veil.
  Veil then(const Veil& above) const;
  std::string key() const;
  bool operator==(const Veil&) const = default;
};

// The night tint for daylight u: (30, 20, 80) at 0.12 x (1 - u); none in full day.
Veil nightTint(double u);

// A translucent colour such as "rgba(14,19,32,.62)" as a veil.
Veil veilOf(std::string_view cssColor);

// Lays the veil over every pixel of `image`, in place, in proportion to each pixel's opacity.
void veilImage(host::Image& image, const Veil& veil);

// Veiled copies of pictures, made on first use and kept while the veil stays the same.
class VeiledImages {
 public:
  // `source` itself when the veil is none.
  const host::Image& get(const host::Image& source, const Veil& veil);
  // Drops the copies not asked for since the last call (pictures that left the garden).
  void forgetUnused();
  std::size_t size() const { return copies_.size(); }

 private:
  struct Copy {
    host::Image source;  // keeps the source alive, so its address is never reused while cached
    host::Image veiled;
    bool used = true;
  };
  Veil veil_;
  std::map<const void*, Copy> copies_;
};

}  // namespace sproutle::scene
