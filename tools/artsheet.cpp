// Writes one labelled sheet of every garden drawing: the plot tiles, the four stages of every
// species, the decorations, both fairy frames and the sixteen icons, at two art sizes; then the
// player services' art: the thirteen motifs, the item tiles of every style and the particle
// pictures of every effect.
//   artsheet <out.png>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "garden/catalogue.h"
#include "host/canvas.h"
#include "host/headless_platform.h"
#include "host/memory_store.h"
#include "host/text.h"
#include "kit/layers.h"
#include "scene/art_set.h"
#include "scene/decorations.h"
#include "scene/fairy.h"
#include "scene/icons.h"
#include "scene/motifs.h"
#include "scene/tiles.h"
#include "services/effects_overlay.h"
#include "services/looks_catalogue.h"
#include "services/seasons_file.h"

using namespace sproutle;
using host::Canvas;
using host::Image;

namespace {

// The width is fixed and the height follows from the layout, which main measures first.
constexpr double kSheetWidth = 1800;
constexpr double kMargin = 24;
constexpr double kLabelGap = 18;

// Draws pictures left to right with a label under each, wrapping to new rows.
class Shelf {
 public:
  Shelf(Canvas& canvas, double top) : canvas_(canvas), x_(kMargin), y_(top) {}

  // Closes the row in progress and moves 34 pixels down, so the next picture starts at the left
  // margin below the heading.
  void heading(const std::string& text) {
    newRow();
    canvas_.setFont({22, 700, "Fredoka"});
    canvas_.setTextAlign(host::TextAlign::Left);
    canvas_.setTextBaseline(host::TextBaseline::Top);
    canvas_.setFillStyle("#1d2433");
    canvas_.fillText(text, kMargin, y_);
    y_ += 34;
  }

  // Places one picture, scaled to w by h, and moves the position along. The row becomes as tall as
  // its tallest picture plus label.
  void put(const Image& image, double w, double h, const std::string& label) {
    // Small pictures still take 80 pixels so that their labels have room. With the gap of 14, a 48
    // pixel icon moves the position by 94, and 18 of them fit between the margins.
    const double slot = std::max(w, 80.0);
    if (x_ + slot > kSheetWidth - kMargin) newRow();
    // A dark backing square shows the extent of the picture and its transparent parts.
    canvas_.setFillStyle("rgba(20,30,40,.18)");
    canvas_.fillRect(x_, y_, w, h);
    canvas_.drawImage(image, x_, y_, w, h);
    canvas_.setFont({13, 600, "Fredoka"});
    canvas_.setTextAlign(host::TextAlign::Left);
    canvas_.setTextBaseline(host::TextBaseline::Top);
    canvas_.setFillStyle("#1d2433");
    canvas_.fillText(label, x_, y_ + h + 3);
    x_ += slot + 14;
    rowHeight_ = std::max(rowHeight_, h + kLabelGap + 8);
  }

  // Does nothing to the height when the row is empty, so a heading followed by a wrap leaves no
  // blank band.
  void newRow() {
    if (x_ > kMargin) y_ += rowHeight_;
    x_ = kMargin;
    rowHeight_ = 0;
  }

  // Includes the row still being filled, so it is correct with or without a newRow before it.
  double bottom() const { return y_ + rowHeight_; }

 private:
  Canvas& canvas_;
  double x_, y_;
  double rowHeight_ = 0;
};

// The origin is moved to the middle, 1.2 n down, which leaves 0.1 n below it. For n = 64 the
// picture is 83 pixels square with its origin at 41.6, 76.8.
Image decorationPicture(std::string_view id, double n) {
  Image image(static_cast<int>(1.3 * n), static_cast<int>(1.3 * n));
  Canvas canvas(image);
  canvas.translate(0.65 * n, 1.2 * n);
  scene::drawDecor(canvas, id, n, 0.6);
  return image;
}

// The picture is 7 f wide with the fairy at its centre. A cell of 64 gives f = 5.76 and a side of
// 40 pixels after rounding down.
Image fairyPicture(double cell, double phase) {
  const double f = 0.09 * cell;
  Image image(static_cast<int>(7 * f), static_cast<int>(7 * f));
  Canvas canvas(image);
  scene::drawFairy(canvas, 3.5 * f, 3.5 * f, f, phase);
  return image;
}

// Draws one block of garden art from top downwards and returns the y where the next block can
// start. Sizes come from the built art set, not from the argument.
double drawSection(Canvas& canvas, double top, int artSize, double iconSize) {
  Shelf shelf(canvas, top);
  const scene::ArtSet art = scene::buildArt(artSize);
  const double s = art.size;

  shelf.heading("Art size " + std::to_string(art.size) + " px: plot tiles");
  shelf.put(art.soil, s, s, "soil");
  shelf.put(art.wet, s, s, "wet");
  shelf.put(art.locked, s, s, "locked");

  shelf.heading("Growth stages 0 to 3");
  // The heading above spells out stages 0 to 3, so it must change along with kStages. The art set
  // must hold a sprite for every plant and stage, as the result is dereferenced unchecked.
  for (const auto& plant : garden::plants) {
    for (int stage = 0; stage < scene::kStages; ++stage) {
      const Image sprite = *art.plant(plant.id, stage);
      shelf.put(sprite, sprite.width(), sprite.height(), std::string(plant.id) + " " + std::to_string(stage));
    }
  }

  shelf.heading("Decorations (size " + std::to_string(art.size) + ") and fairy frames");
  for (const auto& decoration : garden::decorations) {
    const Image picture = decorationPicture(decoration.id, s);
    shelf.put(picture, picture.width(), picture.height(), std::string(decoration.id));
  }
  for (int frame = 0; frame < 2; ++frame) {
    // The two phases are picked so that one falls in each wing frame.
    const Image fairy = fairyPicture(s, frame == 0 ? 0 : 0.05);
    shelf.put(fairy, fairy.width(), fairy.height(), "fairy " + std::to_string(frame));
    shelf.put(fairy, 3 * fairy.width(), 3 * fairy.height(), "fairy " + std::to_string(frame) + " x3");
  }

  shelf.heading("Icons, 96 x 96, shown at " + std::to_string(static_cast<int>(iconSize)));
  for (const auto& [name, icon] : scene::buildIcons()) shelf.put(icon, iconSize, iconSize, name);
  shelf.newRow();
  return shelf.bottom() + kMargin;
}

// These strings are passed to drawMotif as they are, and their order is the order on the sheet.
constexpr const char* kMotifNames[] = {"snowflake", "firework", "crescent", "lantern", "blossom",
                                       "sun",       "leaf",     "pumpkin",  "star",    "heart",
                                       "gift",      "bat",      "confetti"};

// The colours are passed by position, so their order here must follow the fields of
// scene::Palette.
scene::Palette scenePalette(const services::Palette& p) { return {p.base, p.deep, p.light, p.accent, p.glow}; }

// The side is rounded up so that the motif is not cut: size 14 gives 33.6 and so 34 pixels, size
// 40 gives 96.
Image motifPicture(const std::string& motif, double s, const std::string& c1, const std::string& c2) {
  const int side = static_cast<int>(std::ceil(2.4 * s));
  Image image(side, side);
  Canvas canvas(image);
  scene::drawMotif(canvas, motif, side / 2.0, side / 2.0, s, c1, c2);
  return image;
}

Image tilePicture(const services::CatalogueItem& item, double side) {
  Image image(static_cast<int>(side), static_cast<int>(side));
  Canvas canvas(image);
  scene::drawItemTile(canvas, side, side, scenePalette(item.palette), item.motif, item.style);
  return image;
}

// The style and whose the item is: "night winter", "shop aurora", "supporter".
std::string tileLabel(const services::CatalogueItem& item) {
  // Without a season the owner is the id up to its first dash, so aurora-garden gives "aurora". An
  // id without a dash is taken whole. Where owner and style are the same word, it is written once.
  const std::string owner = item.season ? *item.season : item.id.substr(0, item.id.find('-'));
  return owner == item.style ? item.style : item.style + " " + owner;
}

// Gives the first season that uses this kind of particle, or null if none does; the caller then
// falls back to a default palette.
const services::SeasonEntry* seasonWithParticles(const std::string& kind) {
  for (const auto& entry : services::builtInSeasonsFile().seasons)
    if (entry.particles == kind) return &entry;
  return nullptr;
}

// Lays out the motifs, item tiles and particle pictures below the garden blocks and returns the y
// after them, as drawSection does.
double drawServicesSection(Canvas& canvas, double top) {
  Shelf shelf(canvas, top);
  struct Pair {
    const char* c1;
    const char* c2;
  };
  for (const Pair pair : {Pair{"#f3c86b", "#1f9e6e"}, Pair{"#e8f4ff", "#8a3cff"}}) {
    for (double s : {14.0, 40.0}) {
      shelf.heading("Motifs at size " + std::to_string(static_cast<int>(s)) + ", colours " + pair.c1 + " and " +
                    pair.c2);
      for (const char* motif : kMotifNames) {
        const Image picture = motifPicture(motif, s, pair.c1, pair.c2);
        shelf.put(picture, picture.width(), picture.height(), motif);
      }
    }
  }

  // Every look of the garden slot and every effect, as the shop and the panels show them.
  const auto catalogue = services::buildCatalogue(services::gardenSlots(), services::builtInSeasonsFile().seasons);
  for (const char* slot : {"garden", services::kEffectSlot}) {
    shelf.heading(std::string("Item tiles of slot ") + slot + ", labelled with their style");
    for (const auto& item : catalogue) {
      if (item.slot != slot) continue;
      shelf.put(tilePicture(item, 100), 100, 100, tileLabel(item));
    }
  }
  shelf.heading("Item tiles at 40 px, one of each style");
  for (const char* id : {"winter-garden", "winter-garden-night", "winter-garden-deluxe", "aurora-garden",
                         "supporter-garden", "fx-halloween-gold"}) {
    // An id the catalogue does not have is left out without a message, so a missing tile here
    // means a renamed or removed item.
    if (const auto* item = services::findItem(catalogue, id)) shelf.put(tilePicture(*item, 40), 40, 40, item->style);
  }

  // The particle pictures of every kind, in each season's own palette, then in gold.
  host::MemoryStore store;
  host::HeadlessPlatform platform(store);
  kit::Layers layers([&platform] { return platform.monotonicMs(); });
  services::EffectsOverlay overlay(platform, layers);
  for (bool gold : {false, true}) {
    shelf.heading(std::string("Particle pictures (48 x 48, shown at 72)") + (gold ? ", gold" : ""));
    for (const char* kind : {"snow", "petals", "leaves", "bats", "lanterns", "stars", "confetti", "sunbeams"}) {
      const auto* season = seasonWithParticles(kind);
      // The overlay holds one effect at a time, so each kind must be set before its sprites are
      // read.
      overlay.set(kind, season ? scenePalette(season->palette) : scene::Palette{}, "", gold);
      int k = 0;
      for (const Image& sprite : overlay.sprites())
        shelf.put(sprite, 72, 72, std::string(kind) + " " + std::to_string(k++));
    }
  }
  overlay.set("none", {}, "");
  shelf.newRow();
  return shelf.bottom() + kMargin;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: artsheet <out.png>\n");
    // Wrong usage ends with 2 and a file that cannot be written with 1, so a script can tell them
    // apart.
    return 2;
  }
  // Must come before any drawing, because headings and labels use the Fredoka font by name.
  host::registerEmbeddedFonts();
  // Drawn twice: once to measure the height, once for real.
  double height = 0;
  {
    // The probe's 4000 pixels need not hold the whole layout: the height comes from the positions
    // the shelves add up, not from what was painted.
    Image probe(static_cast<int>(kSheetWidth), 4000);
    Canvas canvas(probe);
    height = drawSection(canvas, kMargin, 64, 48);
    // Each block starts where the one before ended, so height carries the running position until
    // the last block makes it the total.
    height = drawSection(canvas, height, 128, 96);
    height = drawServicesSection(canvas, height);
  }
  Image sheet(static_cast<int>(kSheetWidth), static_cast<int>(height));
  {
    Canvas canvas(sheet);
    canvas.setFillStyle("#8fc480");
    canvas.fillRect(0, 0, kSheetWidth, height);
    // These calls must match the measuring pass in order and sizes; a block added only here would
    // run past the bottom of the sheet.
    double next = drawSection(canvas, kMargin, 64, 48);
    next = drawSection(canvas, next, 128, 96);
    drawServicesSection(canvas, next);
  }
  if (!sheet.writePng(argv[1])) {
    std::fprintf(stderr, "artsheet: could not write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s\n", argv[1]);
  return 0;
}
