// Writes one labelled sheet of every garden drawing: the plot tiles, the four stages of every
// species, the decorations, both fairy frames and the sixteen icons, at two art sizes.
//   artsheet <out.png>
#include <algorithm>
#include <cstdio>
#include <string>

#include "garden/catalogue.h"
#include "host/canvas.h"
#include "host/text.h"
#include "scene/art_set.h"
#include "scene/decorations.h"
#include "scene/fairy.h"
#include "scene/icons.h"
#include "scene/tiles.h"

using namespace sproutle;
using host::Canvas;
using host::Image;

namespace {

constexpr double kSheetWidth = 1800;
constexpr double kMargin = 24;
constexpr double kLabelGap = 18;

// Draws pictures left to right with a label under each, wrapping to new rows.
class Shelf {
 public:
  Shelf(Canvas& canvas, double top) : canvas_(canvas), x_(kMargin), y_(top) {}

  void heading(const std::string& text) {
    newRow();
    canvas_.setFont({22, 700, "Fredoka"});
    canvas_.setTextAlign(host::TextAlign::Left);
    canvas_.setTextBaseline(host::TextBaseline::Top);
    canvas_.setFillStyle("#1d2433");
    canvas_.fillText(text, kMargin, y_);
    y_ += 34;
  }

  void put(const Image& image, double w, double h, const std::string& label) {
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

  void newRow() {
    if (x_ > kMargin) y_ += rowHeight_;
    x_ = kMargin;
    rowHeight_ = 0;
  }

  double bottom() const { return y_ + rowHeight_; }

 private:
  Canvas& canvas_;
  double x_, y_;
  double rowHeight_ = 0;
};

Image decorationPicture(std::string_view id, double n) {
  Image image(static_cast<int>(1.3 * n), static_cast<int>(1.3 * n));
  Canvas canvas(image);
  canvas.translate(0.65 * n, 1.2 * n);
  scene::drawDecor(canvas, id, n, 0.6);
  return image;
}

Image fairyPicture(double cell, double phase) {
  const double f = 0.09 * cell;
  Image image(static_cast<int>(7 * f), static_cast<int>(7 * f));
  Canvas canvas(image);
  scene::drawFairy(canvas, 3.5 * f, 3.5 * f, f, phase);
  return image;
}

double drawSection(Canvas& canvas, double top, int artSize, double iconSize) {
  Shelf shelf(canvas, top);
  const scene::ArtSet art = scene::buildArt(artSize);
  const double s = art.size;

  shelf.heading("Art size " + std::to_string(art.size) + " px: plot tiles");
  shelf.put(art.soil, s, s, "soil");
  shelf.put(art.wet, s, s, "wet");
  shelf.put(art.locked, s, s, "locked");

  shelf.heading("Growth stages 0 to 3");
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
    const Image fairy = fairyPicture(s, frame == 0 ? 0 : 0.05);
    shelf.put(fairy, fairy.width(), fairy.height(), "fairy " + std::to_string(frame));
    shelf.put(fairy, 3 * fairy.width(), 3 * fairy.height(), "fairy " + std::to_string(frame) + " x3");
  }

  shelf.heading("Icons, 96 x 96, shown at " + std::to_string(static_cast<int>(iconSize)));
  for (const auto& [name, icon] : scene::buildIcons()) shelf.put(icon, iconSize, iconSize, name);
  shelf.newRow();
  return shelf.bottom() + kMargin;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: artsheet <out.png>\n");
    return 2;
  }
  host::registerEmbeddedFonts();
  // Drawn twice: once to measure the height, once for real.
  double height = 0;
  {
    Image probe(static_cast<int>(kSheetWidth), 4000);
    Canvas canvas(probe);
    height = drawSection(canvas, kMargin, 64, 48);
    height = drawSection(canvas, height, 128, 96);
  }
  Image sheet(static_cast<int>(kSheetWidth), static_cast<int>(height));
  {
    Canvas canvas(sheet);
    canvas.setFillStyle("#8fc480");
    canvas.fillRect(0, 0, kSheetWidth, height);
    double next = drawSection(canvas, kMargin, 64, 48);
    drawSection(canvas, next, 128, 96);
  }
  if (!sheet.writePng(argv[1])) {
    std::fprintf(stderr, "artsheet: could not write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s\n", argv[1]);
  return 0;
}
