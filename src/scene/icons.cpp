/*
 * Draws the icons into a map of images keyed by name. buildIcons makes the plants from their ripe
 * sprites and the emblems from a table of drawings, each on an image and canvas of its own. That
 * is why the emblem drawings may move the origin and leave styles set without restoring anything.
 * Most shift the origin near the middle of the square and draw around it. findIcon only looks up
 * what was built.
 */
#include "scene/icons.h"

#include <cmath>
#include <numbers>

#include "scene/art_set.h"
#include "scene/fairy.h"
#include "scene/primitives.h"
#include "scene/species.h"

namespace sproutle::scene {

using host::Canvas;
using host::Image;

namespace {

constexpr double kPi = std::numbers::pi;

// Leaves the ink and width set on the canvas; the plain stroke calls that follow it in several
// emblems rely on that.
void inkOutline(Canvas& canvas, double width = 4) {
  canvas.setStrokeStyle(kInk);
  canvas.setLineWidth(width);
  canvas.stroke();
}

// The ripe sprite at width 96 is 120 rows high; the icon shows rows 12 to 107.
void drawPlantIcon(Canvas& canvas, std::string_view species) {
  Image ripe = makeStageSprite(species, 3, kIconSize);
  canvas.drawImage(ripe, 0, -12);
}

void drawCoin(Canvas& canvas) {
  canvas.translate(48, 48);
  // The inner circle sits up and to the left of the centre, which puts the highlight there. The
  // outer radius of 38 reaches past the coin's 36, so the last colour stop lies just outside the
  // disc.
  auto gold = host::Gradient::radial(-12, -12, 4, 0, 0, 38);
  gold.addStop(0, "#fff3b0").addStop(0.7, "#e0a225").addStop(1, "#8a5a1b");
  drawDot(canvas, 0, 0, 36, gold);
  for (int k = 0; k < 5; ++k) {
    const double angle = k * 2 * kPi / 5;
    drawDot(canvas, 12 * std::cos(angle), 12 * std::sin(angle), 8, "#b07a2c", false);
  }
  drawDot(canvas, 0, 0, 7, "#fff3b0", false);
}

void drawWater(Canvas& canvas) {
  canvas.translate(48, 52);
  canvas.beginPath();
  canvas.moveTo(0, -36);
  canvas.quadTo(30, 0, 22, 18);
  // Going from 0.2 to pi - 0.2 with y downwards takes the arc through the bottom, at 14 + 24 = 38,
  // where the gradient below also ends.
  canvas.arc(0, 14, 24, 0.2, kPi - 0.2);  // joined by a straight line from (22, 18)
  canvas.quadTo(-30, 0, 0, -36);
  auto water = host::Gradient::linear(0, -36, 0, 38);
  water.addStop(0, "#c9ecff").addStop(1, "#2e86de");
  canvas.setFillStyle(water);
  canvas.fill();
  inkOutline(canvas);
}

void drawBasket(Canvas& canvas) {
  canvas.translate(48, 56);
  canvas.beginPath();
  canvas.moveTo(-34, -8);
  canvas.lineTo(34, -8);
  canvas.lineTo(26, 26);
  canvas.lineTo(-26, 26);
  canvas.closePath();
  canvas.setFillStyle("#c98a4b");
  canvas.fill();
  inkOutline(canvas);
  canvas.beginPath();
  // The upper half of a circle centred on the rim makes the handle. It is only stroked, so the
  // background shows through it.
  canvas.arc(0, -8, 26, kPi, 2 * kPi);
  inkOutline(canvas);
  drawDot(canvas, -12, -14, 9, "#ff6fcf");
  drawDot(canvas, 8, -16, 9, "#ffc93c");
  drawDot(canvas, 0, -6, 9, "#6fa8ff");
}

// Needs no shift of origin, as drawFairy takes the centre itself. Phase 0.1 fixes the wings at a
// spread of about 0.67.
void drawFairyIcon(Canvas& canvas) { drawFairy(canvas, 48, 50, 16, 0.1); }

void drawGift(Canvas& canvas) {
  canvas.translate(48, 52);
  canvas.beginPath();
  canvas.roundRect(-30, -14, 60, 40, 6);
  canvas.setFillStyle("#ff6f8f");
  canvas.fill();
  inkOutline(canvas);
  canvas.beginPath();
  canvas.roundRect(-34, -24, 68, 14, 4);
  canvas.setFillStyle("#ff8fab");
  canvas.fill();
  canvas.stroke();
  canvas.beginPath();
  canvas.rect(-6, -24, 12, 50);
  canvas.setFillStyle("#ffd56b");
  canvas.fill();
  canvas.stroke();
  // The loops mirror each other through s, in both place and tilt, and take the fill colour left
  // by the ribbon.
  for (double s : {-1.0, 1.0}) {
    canvas.beginPath();
    canvas.ellipse(12 * s, -30, 12, 7, 0.5 * s, 0, 2 * kPi);
    canvas.fill();
    canvas.stroke();
  }
}

void drawLetter(Canvas& canvas) {
  canvas.translate(48, 48);
  canvas.beginPath();
  canvas.roundRect(-34, -24, 68, 48, 6);
  canvas.setFillStyle("#fff6e5");
  canvas.fill();
  inkOutline(canvas);
  canvas.beginPath();
  canvas.moveTo(-34, -22);
  canvas.lineTo(0, 4);
  canvas.lineTo(34, -22);
  // The flap stays an open line, with no closing edge along the top.
  canvas.stroke();
  drawDot(canvas, 0, 4, 8, "#ff6f8f");
}

void drawShop(Canvas& canvas) {
  canvas.translate(48, 50);
  canvas.beginPath();
  canvas.roundRect(-30, -6, 60, 36, 4);
  canvas.setFillStyle("#7ad1a0");
  canvas.fill();
  inkOutline(canvas);
  for (int k = 0; k < 4; ++k) {
    // Four stripes 16 wide start at -32, -16, 0 and 16, so the awning reaches 2 beyond the wall on
    // either side.
    const double left = -32 + 16 * k;
    canvas.beginPath();
    canvas.moveTo(left, -6);
    canvas.lineTo(left, -22);
    canvas.lineTo(left + 16, -22);
    canvas.lineTo(left + 16, -6);
    // Starts where the last line ended and runs through the bottom back to the stripe's first
    // point, so the outline is complete without closePath.
    canvas.arc(left + 8, -6, 8, 0, kPi);  // the scallop hangs below the awning
    canvas.setFillStyle(k % 2 == 0 ? "#ff6f8f" : "#fff");
    canvas.fill();
    canvas.stroke();
  }
}

void drawStar(Canvas& canvas) {
  canvas.translate(48, 48);
  canvas.beginPath();
  for (int k = 0; k < 10; ++k) {
    // Steps of 36 degrees, turned back a quarter so that the first tip points up: k = 0 gives (0,
    // -38), and k = 1 the inner corner near (9.4, -12.9).
    const double angle = k * 2 * kPi / 10 - kPi / 2;
    const double distance = k % 2 == 0 ? 38 : 16;
    if (k == 0) canvas.moveTo(distance * std::cos(angle), distance * std::sin(angle));
    else canvas.lineTo(distance * std::cos(angle), distance * std::sin(angle));
  }
  canvas.closePath();
  canvas.setFillStyle("#ffcf4a");
  canvas.fill();
  inkOutline(canvas);
}

using EmblemDrawing = void (*)(Canvas&);

struct Emblem {
  std::string_view name;
  EmblemDrawing draw;
};

// The names become map keys beside the species ids and must differ from them: emplace keeps the
// entry already there.
constexpr Emblem kEmblems[] = {
    {"coin", drawCoin},     {"water", drawWater},   {"basket", drawBasket}, {"fairy", drawFairyIcon},
    {"gift", drawGift},     {"letter", drawLetter}, {"shop", drawShop},     {"star", drawStar},
};

}  // namespace

Icons buildIcons() {
  Icons icons;
  for (std::string_view species : speciesIds()) {
    Image icon(kIconSize, kIconSize);
    Canvas canvas(icon);
    drawPlantIcon(canvas, species);
    icons.emplace(std::string(species), std::move(icon));
  }
  for (const Emblem& emblem : kEmblems) {
    Image icon(kIconSize, kIconSize);
    Canvas canvas(icon);
    emblem.draw(canvas);
    icons.emplace(std::string(emblem.name), std::move(icon));
  }
  return icons;
}

// The pointer leads into the map itself, so it holds only while the map keeps that entry.
const Image* findIcon(const Icons& icons, std::string_view name) {
  auto found = icons.find(name);
  return found == icons.end() ? nullptr : &found->second;
}

}  // namespace sproutle::scene
