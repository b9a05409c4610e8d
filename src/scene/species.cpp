/*
 * Draws a fully grown plant from its species id: a table leads from the id to one drawing
 * function, which paints the plant from back to front. Plants stand on the origin and grow towards
 * negative y. Shapes are sized as fractions of a, but ink widths are fixed numbers, so a smaller a
 * gives relatively heavier outlines. Each function sets its own fill and stroke styles and leaves
 * them changed on the canvas.
 */
#include "scene/species.h"

#include <cmath>
#include <numbers>

#include "scene/primitives.h"

namespace sproutle::scene {

using host::Canvas;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr std::string_view kDarkLeaf = "#3d8f46";
// One colour for each orchid petal, indexed directly by the petal loop, so the two counts must
// stay equal.
constexpr std::string_view kRainbow[6] = {"#ff5d4f", "#ffb347", "#ffe066", "#43cf6b", "#36a3f7", "#a46cff"};

// Strokes whatever path is current, so it must follow the fill of the same shape, before another
// path begins; the line then lies over the edge of the fill.
void inkStroke(Canvas& canvas, double width) {
  canvas.setStrokeStyle(kInk);
  canvas.setLineWidth(width);
  canvas.stroke();
}

// A closed star of ten vertices, the first straight up.
void starOutline(Canvas& canvas, double cx, double cy, double outer, double inner) {
  // Vertices are 36 degrees apart, even ones on the outer radius and odd ones on the inner. Since
  // y grows downwards, the quarter turn back puts the first at the top. This only builds the path;
  // the caller fills and inks it.
  canvas.beginPath();
  for (int k = 0; k < 10; ++k) {
    double angle = k * 2 * kPi / 10 - kPi / 2;
    double distance = k % 2 == 0 ? outer : inner;
    double x = cx + distance * std::cos(angle), y = cy + distance * std::sin(angle);
    if (k == 0) canvas.moveTo(x, y); else canvas.lineTo(x, y);
  }
  canvas.closePath();
}

void drawMoonbell(Canvas& canvas, double a, const SpeciesColors& c) {
  drawStem(canvas, 0, 0, -0.8 * a, 0.05 * a, 0.1 * a);
  drawLeaf(canvas, 0, -0.2 * a, 0.3 * a, -0.5);
  drawLeaf(canvas, 0, -0.3 * a, 0.3 * a, kPi + 0.5);
  // Bell centres as fractions of a; the top bell comes last and so lies over the others where they
  // meet.
  const double bells[3][2] = {{-0.22, -0.55}, {0.2, -0.62}, {0, -0.82}};
  for (const auto& bell : bells) {
    const double bx = bell[0] * a, by = bell[1] * a, r = 0.12 * a;
    canvas.beginPath();
    canvas.moveTo(bx - r, by + r);
    canvas.quadTo(bx - r, by - r, bx, by - r);
    canvas.quadTo(bx + r, by - r, bx + r, by + r);
    // The control point lifts the middle of the rim to by + 0.09 a, while its corners stay at by +
    // 0.12 a. The white dot, from 0.10 a to 0.16 a, therefore hangs just below the arch.
    canvas.quadTo(bx, by + 0.06 * a, bx - r, by + r);
    canvas.closePath();
    auto shade = host::Gradient::linear(bx, by - r, bx, by + r);
    shade.addStop(0, c.hi).addStop(1, c.color);
    canvas.setFillStyle(shade);
    canvas.fill();
    inkStroke(canvas, 3);
    drawDot(canvas, bx, by + 0.13 * a, 0.03 * a, "#fff", false);
  }
}

void drawSunpetal(Canvas& canvas, double a, const SpeciesColors& c) {
  drawStem(canvas, 0, 0, -0.62 * a, 0.06 * a);
  drawLeaf(canvas, 0, -0.18 * a, 0.32 * a, -0.4);
  drawLeaf(canvas, 0, -0.3 * a, 0.32 * a, kPi + 0.4);
  const double hx = 0, hy = -0.7 * a;
  // Petals stand 30 degrees apart and reach from 0.08 a to 0.32 a from the centre, so the disc of
  // 0.13 a drawn afterwards hides their inner ends. The even count lets the two colours alternate
  // all the way round.
  for (int k = 0; k < 12; ++k) {
    double direction = k * 2 * kPi / 12;
    canvas.beginPath();
    canvas.ellipse(hx + 0.2 * a * std::cos(direction), hy + 0.2 * a * std::sin(direction), 0.12 * a,
                   0.06 * a, direction, 0, 2 * kPi);
    canvas.setFillStyle(k % 2 == 1 ? c.color : std::string_view("#ffdc6b"));
    canvas.fill();
    inkStroke(canvas, 2.5);
  }
  drawDot(canvas, hx, hy, 0.13 * a, "#8a5a1b");
  drawDot(canvas, -0.04 * a, -0.74 * a, 0.04 * a, "#b07a2c", false);
}

void drawGlowshroom(Canvas& canvas, double a, const SpeciesColors& c) {
  drawGlow(canvas, 0, -0.35 * a, 0.55 * a, "rgba(120,255,230,.55)");
  // Each row holds the x offset, stem height and cap radius, as fractions of a. The tallest is
  // last, so it stands in front of the other two.
  const double mushrooms[3][3] = {{-0.22, 0.35, 0.17}, {0.2, 0.28, 0.14}, {0, 0.55, 0.22}};
  for (const auto& m : mushrooms) {
    const double mx = m[0] * a, h = m[1] * a, s = m[2] * a;
    canvas.beginPath();
    canvas.roundRect(mx - 0.3 * s, -h, 0.6 * s, h, 0.2 * s);
    canvas.setFillStyle("#f4ead8");
    canvas.fill();
    inkStroke(canvas, 3);

    canvas.beginPath();
    // With y downwards, the arc from pi to 2 pi is the upper half, and closing the path gives the
    // cap its flat underside. The cap is painted after the stem to cover its top.
    canvas.ellipse(mx, -h, s, 0.7 * s, 0, kPi, 2 * kPi);
    canvas.closePath();
    // The light spot sits up and to the left, 0.5 s from the centre of the outer circle, which has
    // radius 1.2 s.
    auto cap = host::Gradient::radial(mx - 0.3 * s, -h - 0.4 * s, 1, mx, -h, 1.2 * s);
    cap.addStop(0, c.hi).addStop(1, c.color);
    canvas.setFillStyle(cap);
    canvas.fill();
    inkStroke(canvas, 3);

    for (double k : {-0.4, 0.3}) drawDot(canvas, mx + k * s, -h - 0.35 * s, 0.12 * s, "rgba(255,255,255,.8)", false);
  }
}

void drawCrystalRose(Canvas& canvas, double a, const SpeciesColors& c) {
  drawStem(canvas, 0, 0, -0.55 * a, 0.05 * a);
  drawLeaf(canvas, 0, -0.2 * a, 0.3 * a, -0.3);
  drawLeaf(canvas, 0, -0.32 * a, 0.28 * a, kPi + 0.4);
  drawGlow(canvas, 0, -0.68 * a, 0.4 * a, "rgba(255,170,230,.5)");
  for (int k = 0; k < 6; ++k) {
    // Restores the transform after each petal. Otherwise the turns would add up: the third petal
    // would stand at 60 + 120 = 180 degrees instead of 120.
    host::CanvasSaver saved(canvas);
    canvas.translate(0, -0.68 * a);
    canvas.rotate(k * 2 * kPi / 6);
    canvas.beginPath();
    canvas.moveTo(0, 0);
    canvas.lineTo(0.08 * a, -0.12 * a);
    canvas.lineTo(0, -0.24 * a);
    canvas.lineTo(-0.08 * a, -0.12 * a);
    canvas.closePath();
    canvas.setFillStyle(k % 2 == 1 ? c.color : c.hi);
    canvas.fill();
    inkStroke(canvas, 2.5);
  }
  // Covers the point where the six petals meet.
  drawDot(canvas, 0, -0.68 * a, 0.07 * a, "#fff");
}

void drawStarfruit(Canvas& canvas, double a, const SpeciesColors& c) {
  canvas.beginPath();
  canvas.moveTo(-0.06 * a, 0);
  canvas.lineTo(-0.04 * a, -0.4 * a);
  canvas.lineTo(0.04 * a, -0.4 * a);
  canvas.lineTo(0.06 * a, 0);
  canvas.closePath();
  canvas.setFillStyle("#7a5230");
  canvas.fill();
  inkStroke(canvas, 3);

  drawDot(canvas, -0.2 * a, -0.55 * a, 0.22 * a, "#3f9a4c");
  drawDot(canvas, 0.2 * a, -0.55 * a, 0.22 * a, "#3f9a4c");
  drawDot(canvas, 0, -0.75 * a, 0.26 * a, "#3f9a4c");

  // Drawn after the crown so that the stars lie on the leaves. Their ink is thinner than the
  // trunk's, since the inner radius is only 0.035 a.
  const double fruits[4][2] = {{-0.24, -0.5}, {0.22, -0.6}, {0, -0.82}, {0.06, -0.52}};
  for (const auto& fruit : fruits) {
    starOutline(canvas, fruit[0] * a, fruit[1] * a, 0.08 * a, 0.035 * a);
    canvas.setFillStyle(c.color);
    canvas.fill();
    inkStroke(canvas, 2);
  }
}

void drawDragonLily(Canvas& canvas, double a, const SpeciesColors& c) {
  drawStem(canvas, 0, 0, -0.45 * a, 0.06 * a);
  drawLeaf(canvas, 0, -0.15 * a, 0.34 * a, -0.25, kDarkLeaf);
  drawLeaf(canvas, 0, -0.2 * a, 0.34 * a, kPi + 0.25, kDarkLeaf);
  drawGlow(canvas, 0, -0.65 * a, 0.45 * a, "rgba(255,140,90,.45)");
  // Petals fan out to about 52 degrees on either side of upright. They are drawn from left to
  // right, so each overlaps the one on its left.
  for (double turn : {-0.9, -0.45, 0.0, 0.45, 0.9}) {
    host::CanvasSaver saved(canvas);
    canvas.translate(0, -0.5 * a);
    canvas.rotate(turn);
    canvas.beginPath();
    canvas.moveTo(-0.07 * a, 0);
    canvas.quadTo(-0.1 * a, -0.22 * a, 0, -0.36 * a);
    canvas.quadTo(0.1 * a, -0.22 * a, 0.07 * a, 0);
    canvas.closePath();
    // Set in the turned frame, so the gradient runs from base to tip in each petal, whatever its
    // angle.
    auto flame = host::Gradient::linear(0, 0, 0, -0.36 * a);
    flame.addStop(0, "#ffcf4a").addStop(1, c.color);
    canvas.setFillStyle(flame);
    canvas.fill();
    inkStroke(canvas, 2.5);
  }
}

// The species colours go unused, as the puffs are white; the parameter stays because the table
// needs one signature for all drawings.
void drawCloudCotton(Canvas& canvas, double a, const SpeciesColors&) {
  drawStem(canvas, 0, 0, -0.55 * a, 0.05 * a, -0.06 * a);
  drawLeaf(canvas, 0, -0.2 * a, 0.28 * a, -0.4);
  drawLeaf(canvas, 0, -0.28 * a, 0.28 * a, kPi + 0.4);
  drawDot(canvas, -0.16 * a, -0.62 * a, 0.15 * a, "#ffffff");
  drawDot(canvas, 0.16 * a, -0.6 * a, 0.15 * a, "#ffffff");
  drawDot(canvas, 0, -0.74 * a, 0.19 * a, "#ffffff");
  drawDot(canvas, -0.02 * a, -0.58 * a, 0.14 * a, "#ffffff");
  // The inner puffs hide the outlines that fall inside the cloud.
  drawDot(canvas, -0.16 * a, -0.62 * a, 0.12 * a, "#ffffff", false);
  // Each inner puff shares the centre of an outlined one and is 0.03 a smaller, which leaves the
  // outer outline visible: at a = 100 the radius is 12 inside 15.
  drawDot(canvas, 0.16 * a, -0.6 * a, 0.12 * a, "#ffffff", false);
  drawDot(canvas, 0, -0.74 * a, 0.16 * a, "#ffffff", false);
  drawDot(canvas, -0.06 * a, -0.8 * a, 0.05 * a, "#e3ecff", false);
}

void drawRainbowOrchid(Canvas& canvas, double a, const SpeciesColors&) {
  drawStem(canvas, 0, 0, -0.5 * a, 0.05 * a, 0.08 * a);
  drawLeaf(canvas, 0, -0.1 * a, 0.36 * a, -0.15, kDarkLeaf);
  drawLeaf(canvas, 0, -0.12 * a, 0.36 * a, kPi + 0.15, kDarkLeaf);
  drawGlow(canvas, 0, -0.62 * a, 0.45 * a, "rgba(255,255,255,.5)");
  for (int k = 0; k < 6; ++k) {
    host::CanvasSaver saved(canvas);
    canvas.translate(0, -0.62 * a);
    canvas.rotate(k * 2 * kPi / 6 + 0.3);
    canvas.beginPath();
    // The petal's centre is 0.15 a out and its half length 0.16 a, so the petals cross slightly at
    // the middle, where the last dot covers them.
    canvas.ellipse(0, -0.15 * a, 0.09 * a, 0.16 * a, 0, 0, 2 * kPi);
    canvas.setFillStyle(kRainbow[k]);
    canvas.fill();
    inkStroke(canvas, 2.5);
  }
  drawDot(canvas, 0, -0.62 * a, 0.07 * a, "#fff6cf");
}

using RipeDrawing = void (*)(Canvas&, double, const SpeciesColors&);

struct RipeEntry {
  std::string_view id;
  RipeDrawing draw;
};

// Ids must match the caller's species ids exactly. A new plant needs a row here, and also colours
// if it is drawn through the overload that looks them up.
constexpr RipeEntry kRipeDrawings[] = {
    {"moonbell", drawMoonbell},       {"sunpetal", drawSunpetal},     {"glowshroom", drawGlowshroom},
    {"crystalrose", drawCrystalRose}, {"starfruit", drawStarfruit},   {"dragonlily", drawDragonLily},
    {"cloudcotton", drawCloudCotton}, {"rainbow", drawRainbowOrchid},
};

}  // namespace

// Searches the table in order; an id without a row leaves the canvas untouched. The colours come
// from the caller, so a plant can be drawn in colours other than its own.
void drawSpecies(Canvas& canvas, std::string_view species, double a, const SpeciesColors& colors) {
  for (const auto& entry : kRipeDrawings) {
    if (entry.id == species) {
      entry.draw(canvas, a, colors);
      return;
    }
  }
}

// Draws nothing when the species has no colours, even if the table has a drawing for it.
void drawSpecies(Canvas& canvas, std::string_view species, double a) {
  if (auto colors = speciesColors(species)) drawSpecies(canvas, species, a, *colors);
}

}  // namespace sproutle::scene
