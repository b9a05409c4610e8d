/*
 * Draws the garden decorations from simple filled and outlined shapes. drawDecor looks the id up
 * in a table, saves the canvas, sets round joins, the ink colour and a line width, and calls the
 * drawing it found. The drawings count on that state, so one that changes the stroke colour or
 * width must set it back before its next inked outline, while the saver undoes whatever is left at
 * the end. y grows downwards, so negative heights stand above the foot.
 */
#include "scene/decorations.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "scene/primitives.h"

namespace sproutle::scene {

using host::Canvas;

namespace {

constexpr double kPi = std::numbers::pi;

// Filling comes first because a stroke straddles its path: the other way round the fill would
// cover the inner half of the outline. The stroke takes whatever colour and width the canvas
// holds.
void fillThenStroke(Canvas& canvas, std::string_view fill) {
  canvas.setFillStyle(fill);
  canvas.fill();
  canvas.stroke();
}

void fillRectangle(Canvas& canvas, double x, double y, double w, double h, std::string_view fill) {
  canvas.beginPath();
  canvas.rect(x, y, w, h);
  canvas.setFillStyle(fill);
  canvas.fill();
}

// Only builds the path, leaving the painting to the caller. Closing it gives the first corner a
// proper join like the others.
void closedPolygon(Canvas& canvas, std::initializer_list<std::pair<double, double>> points) {
  canvas.beginPath();
  bool first = true;
  for (auto [x, y] : points) {
    if (first) canvas.moveTo(x, y); else canvas.lineTo(x, y);
    first = false;
  }
  canvas.closePath();
}

void drawLanterns(Canvas& canvas, double n, double) {
  canvas.beginPath();
  canvas.moveTo(-0.5 * n, -0.9 * n);
  // A quadratic curve passes half-way to its control point: from ends at -0.9 n and a control at
  // -0.7 n the string sags to -0.8 n, just above the lanterns' tops at -0.74 n.
  canvas.quadTo(0, -0.7 * n, 0.5 * n, -0.9 * n);
  canvas.stroke();
  const std::pair<double, std::string_view> lanterns[3] = {
      {-0.3, "#ff7a6b"}, {0, "#ffd56b"}, {0.3, "#7ad1ff"}};
  for (auto [x, color] : lanterns) {
    const double lx = x * n;
    drawGlow(canvas, lx, -0.62 * n, 0.25 * n, "rgba(255,220,150,.45)");
    canvas.beginPath();
    canvas.roundRect(lx - 0.08 * n, -0.74 * n, 0.16 * n, 0.22 * n, 0.06 * n);
    fillThenStroke(canvas, color);
  }
  // Drawn last so that the posts, centred on the string's two ends, cover them.
  for (double px : {-0.5 * n, 0.5 * n}) fillRectangle(canvas, px - 0.03 * n, -0.92 * n, 0.06 * n, 0.92 * n, "#7a5230");
}

void drawBench(Canvas& canvas, double n, double) {
  for (double y : {-0.42 * n, -0.3 * n}) {
    canvas.beginPath();
    canvas.roundRect(-0.45 * n, y, 0.9 * n, 0.08 * n, 4);
    fillThenStroke(canvas, "#b07a46");
  }
  canvas.beginPath();
  canvas.roundRect(-0.45 * n, -0.2 * n, 0.9 * n, 0.1 * n, 4);
  fillThenStroke(canvas, "#b07a46");
  // lx is a leg's left edge, hence the uneven numbers: the legs span -0.38 n to -0.32 n and 0.32 n
  // to 0.38 n, mirror images of each other.
  for (double lx : {-0.38 * n, 0.32 * n}) fillRectangle(canvas, lx, -0.12 * n, 0.06 * n, 0.12 * n, "#5a5f6e");
}

void drawBirdhouse(Canvas& canvas, double n, double) {
  fillRectangle(canvas, -0.04 * n, -0.6 * n, 0.08 * n, 0.6 * n, "#7a5230");
  canvas.beginPath();
  canvas.roundRect(-0.18 * n, -0.9 * n, 0.36 * n, 0.32 * n, 4);
  fillThenStroke(canvas, "#7ad1ff");
  // The roof's lower edge at -0.88 n lies a little below the box's top at -0.9 n, so it hides that
  // edge and must come after the box.
  closedPolygon(canvas, {{-0.26 * n, -0.88 * n}, {0, -1.08 * n}, {0.26 * n, -0.88 * n}});
  fillThenStroke(canvas, "#ff7a6b");
  drawDot(canvas, 0, -0.76 * n, 0.06 * n, kInk, false);
}

void drawFountain(Canvas& canvas, double n, double t) {
  canvas.beginPath();
  canvas.ellipse(0, -0.12 * n, 0.48 * n, 0.14 * n, 0, 0, 2 * kPi);
  fillThenStroke(canvas, "#c9d2e6");
  canvas.beginPath();
  canvas.ellipse(0, -0.15 * n, 0.4 * n, 0.09 * n, 0, 0, 2 * kPi);
  canvas.setFillStyle("#5cc8ff");
  canvas.fill();
  canvas.beginPath();
  canvas.rect(-0.05 * n, -0.55 * n, 0.1 * n, 0.4 * n);
  fillThenStroke(canvas, "#c9d2e6");
  // The jets' colour and width stay set after the loop; drawDecor's saver takes them back.
  canvas.setStrokeStyle("rgba(160,220,255,.9)");
  canvas.setLineWidth(0.03 * n);
  for (double s : {-1.0, 1.0}) {
    canvas.beginPath();
    canvas.moveTo(0, -0.55 * n);
    // Both ends of a jet stand still and only the control point moves, between 0.72 n and 0.78 n
    // above the foot. s mirrors the jet to the other side, and both share one sine, so they sway
    // together.
    canvas.quadTo(0.2 * n * s, -n * (0.75 + 0.03 * std::sin(3 * t)), 0.3 * n * s, -0.18 * n);
    canvas.stroke();
  }
  drawDot(canvas, 0, -0.6 * n, 0.07 * n, "#e8f6ff");
}

void drawWindmill(Canvas& canvas, double n, double t) {
  closedPolygon(canvas, {{-0.2 * n, 0}, {-0.12 * n, -0.7 * n}, {0.12 * n, -0.7 * n}, {0.2 * n, 0}});
  fillThenStroke(canvas, "#f1e4cf");
  closedPolygon(canvas, {{-0.16 * n, -0.68 * n}, {0, -0.86 * n}, {0.16 * n, -0.68 * n}});
  fillThenStroke(canvas, "#c9493c");
  {
    // Keeps the turning to this block: the hub below is placed from the foot again, in the
    // unturned canvas.
    host::CanvasSaver saved(canvas);
    canvas.translate(0, -0.66 * n);
    canvas.rotate(1.2 * t);
    for (int sail = 0; sail < 4; ++sail) {
      // The turns add up, so each sail stands a quarter turn on from the last. A sail reaches from
      // 0.06 n to 0.42 n off the hub's centre, which leaves the hub's 0.04 n clear.
      canvas.rotate(kPi / 2);
      canvas.beginPath();
      canvas.rect(-0.04 * n, -0.42 * n, 0.08 * n, 0.36 * n);
      fillThenStroke(canvas, "#ffffff");
    }
  }
  drawDot(canvas, 0, -0.66 * n, 0.04 * n, "#7a5230");
}

void drawGazebo(Canvas& canvas, double n, double) {
  for (double px : {-0.4 * n, -0.13 * n, 0.13 * n, 0.4 * n}) {
    canvas.beginPath();
    canvas.rect(px - 0.03 * n, -0.6 * n, 0.06 * n, 0.6 * n);
    fillThenStroke(canvas, "#ffffff");
  }
  // The roof follows the posts because its edge at -0.58 n has to cover their tops at -0.6 n.
  canvas.beginPath();
  canvas.moveTo(-0.52 * n, -0.58 * n);
  canvas.quadTo(0, -1.05 * n, 0.52 * n, -0.58 * n);
  canvas.closePath();
  fillThenStroke(canvas, "#6fa8ff");
  drawDot(canvas, 0, -0.9 * n, 0.05 * n, "#ffd56b");
  // The floor keeps the outline width the finial left.
  canvas.beginPath();
  canvas.roundRect(-0.5 * n, -0.06 * n, n, 0.08 * n, 3);
  fillThenStroke(canvas, "#d9cbb3");
}

void drawArch(Canvas& canvas, double n, double) {
  drawGlow(canvas, 0, -0.55 * n, 0.6 * n, "rgba(200,170,255,.5)");
  canvas.beginPath();
  canvas.arc(0, -0.45 * n, 0.38 * n, kPi, 2 * kPi);
  canvas.setStrokeStyle("#c79bff");
  canvas.setLineWidth(0.1 * n);
  canvas.stroke();
  canvas.beginPath();
  // With y downwards, angles from pi to 2 pi run over the top; this part, 207 to 270 degrees, is
  // the upper left of the band and ends at its crown.
  canvas.arc(0, -0.45 * n, 0.38 * n, 1.15 * kPi, 1.5 * kPi);
  canvas.setStrokeStyle("#ffffff");
  canvas.setLineWidth(0.03 * n);
  canvas.stroke();
  // Back to ink, or the pillars would be outlined in the highlight's white.
  canvas.setStrokeStyle(kInk);
  canvas.setLineWidth(2);
  for (double px : {-0.38 * n, 0.38 * n}) {
    canvas.beginPath();
    canvas.rect(px - 0.05 * n, -0.45 * n, 0.1 * n, 0.45 * n);
    fillThenStroke(canvas, "#c79bff");
  }
}

void drawBridge(Canvas& canvas, double n, double) {
  constexpr std::string_view kBands[6] = {"#ff5d4f", "#ffb347", "#ffe066", "#43cf6b", "#36a3f7", "#a46cff"};
  // The width equals the step between radii (0.48 n, 0.43 n, down to 0.23 n), so neighbouring
  // bands meet without a gap. Change both together.
  canvas.setLineWidth(0.05 * n);
  for (int k = 0; k < 6; ++k) {
    canvas.beginPath();
    canvas.arc(0, 0, n * (0.48 - 0.05 * k), kPi, 2 * kPi);
    canvas.setStrokeStyle(kBands[k]);
    canvas.stroke();
  }
  canvas.beginPath();
  canvas.ellipse(0, -0.02 * n, 0.5 * n, 0.05 * n, 0, 0, 2 * kPi);
  canvas.setStrokeStyle(kInk);
  canvas.setLineWidth(2);
  fillThenStroke(canvas, "#b07a46");
}

using DecorDrawing = void (*)(Canvas&, double, double);

struct DecorEntry {
  std::string_view id;
  DecorDrawing draw;
};

// A new decoration needs only a drawing of the shared signature and a row here. Ids must differ,
// since the first match wins.
constexpr DecorEntry kDecorDrawings[] = {
    {"lanterns", drawLanterns}, {"bench", drawBench},   {"birdhouse", drawBirdhouse}, {"fountain", drawFountain},
    {"windmill", drawWindmill}, {"gazebo", drawGazebo}, {"arch", drawArch},           {"bridge", drawBridge},
};

}  // namespace

void drawDecor(Canvas& canvas, std::string_view id, double n, double t) {
  auto entry = std::find_if(std::begin(kDecorDrawings), std::end(kDecorDrawings),
                            [id](const DecorEntry& e) { return e.id == id; });
  if (entry == std::end(kDecorDrawings)) return;
  host::CanvasSaver saved(canvas);
  canvas.setLineJoin(host::LineJoin::Round);
  // The outline grows with the decoration but never gets thinner than 2: n = 50 would give 1.5 and
  // gets 2, n = 100 gets 3.
  canvas.setLineWidth(std::max(2.0, 0.03 * n));
  canvas.setStrokeStyle(kInk);
  entry->draw(canvas, n, t);
}

}  // namespace sproutle::scene
