#include "scene/motifs.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <numbers>
#include <string_view>

namespace sproutle::scene {

using host::Canvas;
using host::Color;

namespace {

constexpr double kPi = std::numbers::pi;

// Each motif draws around the origin in units of its size s; rows of paint in painter's order.
using MotifDrawing = void (*)(Canvas& canvas, double s, const Color& c1, const Color& c2);

void fillWith(Canvas& canvas, const Color& color, host::FillRule rule = host::FillRule::NonZero) {
  canvas.setFillStyle(color);
  canvas.fill(rule);
}

void strokeWith(Canvas& canvas, const Color& color, double width) {
  canvas.setStrokeStyle(color);
  canvas.setLineWidth(width);
  canvas.stroke();
}

void disc(Canvas& canvas, double x, double y, double r) {
  canvas.beginPath();
  canvas.arc(x, y, r, 0, 2 * kPi);
}

void oval(Canvas& canvas, double x, double y, double rx, double ry) {
  canvas.beginPath();
  canvas.ellipse(x, y, rx, ry, 0, 0, 2 * kPi);
}

// Adds to the path a line along the ray at `angle` from distance `from` to distance `to`.
void addRay(Canvas& canvas, double angle, double from, double to) {
  canvas.moveTo(from * std::cos(angle), from * std::sin(angle));
  canvas.lineTo(to * std::cos(angle), to * std::sin(angle));
}

void snowflake(Canvas& canvas, double s, const Color& c1, const Color&) {
  // The arms cross at the centre. Each is its own stroke, so that a see-through flake is brighter
  // where they cross; an opaque one looks the same stroked whole, at a sixth of the work.
  const bool opaque = c1.a >= 1 && canvas.globalAlpha() >= 1;
  host::CanvasSaver turned(canvas);
  canvas.beginPath();
  for (int arm = 0; arm < 6; ++arm) {
    canvas.rotate(kPi / 3);
    if (!opaque) canvas.beginPath();
    canvas.moveTo(0, 0);
    canvas.lineTo(0, -s);
    canvas.moveTo(0, -0.55 * s);
    canvas.lineTo(-0.28 * s, -0.8 * s);
    canvas.moveTo(0, -0.55 * s);
    canvas.lineTo(0.28 * s, -0.8 * s);
    if (!opaque || arm == 5) strokeWith(canvas, c1, std::max(1.0, 0.14 * s));
  }
}

// Rays and dots stand apart from each other, so each set is one stroke or one fill.
void firework(Canvas& canvas, double s, const Color& c1, const Color& c2) {
  canvas.beginPath();
  for (int k = 0; k < 12; ++k) addRay(canvas, k * kPi / 6, 0.3 * s, 0.85 * s);
  strokeWith(canvas, c1, std::max(1.0, 0.1 * s));
  canvas.beginPath();
  for (int k = 0; k < 12; ++k) {
    const double angle = k * kPi / 6 + 0.26;
    const double x = s * std::cos(angle), y = s * std::sin(angle);
    canvas.moveTo(x + 0.09 * s, y);
    canvas.arc(x, y, 0.09 * s, 0, 2 * kPi);
  }
  fillWith(canvas, c2);
}

void crescent(Canvas& canvas, double s, const Color& c1, const Color& c2) {
  // Two circles in one path, the second traced the other way: even-odd leaves what lies in one only.
  canvas.beginPath();
  canvas.arc(0, 0, 0.8 * s, 0, 2 * kPi);
  canvas.arc(0.35 * s, -0.18 * s, 0.66 * s, 2 * kPi, 0, true);
  fillWith(canvas, c1, host::FillRule::EvenOdd);
  starPath(canvas, 0.55 * s, -0.45 * s, 0.26 * s, 5, 0.45);
  fillWith(canvas, c2);
}

void lantern(Canvas& canvas, double s, const Color& c1, const Color& c2) {
  const double opacity = canvas.globalAlpha();
  canvas.setGlobalAlpha(0.35 * opacity);
  disc(canvas, 0, 0.1 * s, 0.95 * s);
  fillWith(canvas, c2);
  canvas.setGlobalAlpha(opacity);

  canvas.beginPath();
  canvas.moveTo(0, -s);
  canvas.lineTo(0, -0.75 * s);
  strokeWith(canvas, c1, std::max(1.0, 0.08 * s));

  canvas.beginPath();
  canvas.moveTo(-0.3 * s, -0.75 * s);
  canvas.lineTo(0.3 * s, -0.75 * s);
  canvas.lineTo(0.42 * s, -0.55 * s);
  canvas.lineTo(-0.42 * s, -0.55 * s);
  canvas.closePath();
  fillWith(canvas, c1);

  oval(canvas, 0, 0.05 * s, 0.42 * s, 0.58 * s);
  fillWith(canvas, c1);
  oval(canvas, 0, 0.05 * s, 0.2 * s, 0.36 * s);
  fillWith(canvas, c2);

  canvas.beginPath();
  canvas.rect(-0.3 * s, 0.6 * s, 0.6 * s, 0.12 * s);
  fillWith(canvas, c1);
}

void blossom(Canvas& canvas, double s, const Color& c1, const Color& c2) {
  {
    host::CanvasSaver turned(canvas);
    for (int petal = 0; petal < 5; ++petal) {
      canvas.rotate(2 * kPi / 5);
      oval(canvas, 0, -0.5 * s, 0.32 * s, 0.48 * s);
      fillWith(canvas, c1);
    }
  }
  disc(canvas, 0, 0, 0.22 * s);
  fillWith(canvas, c2);
}

void sun(Canvas& canvas, double s, const Color& c1, const Color& c2) {
  // The rays stand apart from each other: one stroke.
  canvas.beginPath();
  for (int k = 0; k < 10; ++k) addRay(canvas, k * kPi / 5, 0.62 * s, 0.95 * s);
  strokeWith(canvas, c2, std::max(1.0, 0.12 * s));
  disc(canvas, 0, 0, 0.48 * s);
  fillWith(canvas, c1);
}

void leaf(Canvas& canvas, double s, const Color& c1, const Color& c2) {
  canvas.beginPath();
  canvas.moveTo(0, -s);
  canvas.cubicTo(0.9 * s, -0.5 * s, 0.7 * s, 0.5 * s, 0, 0.8 * s);
  canvas.cubicTo(-0.7 * s, 0.5 * s, -0.9 * s, -0.5 * s, 0, -s);
  fillWith(canvas, c1);

  canvas.beginPath();
  canvas.moveTo(0, -0.8 * s);
  canvas.lineTo(0, s);
  canvas.moveTo(0, -0.1 * s);
  canvas.lineTo(0.35 * s, -0.4 * s);
  canvas.moveTo(0, 0.25 * s);
  canvas.lineTo(-0.35 * s, -0.05 * s);
  strokeWith(canvas, c2, std::max(1.0, 0.08 * s));
}

void pumpkin(Canvas& canvas, double s, const Color& c1, const Color& c2) {
  for (double lobe : {-0.42, 0.42, 0.0}) {
    oval(canvas, lobe * s, 0.1 * s, 0.48 * s, 0.68 * s);
    fillWith(canvas, c1);
  }
  const Color rib = host::colorOr("rgba(0,0,0,.25)");
  for (double x : {-0.22, 0.22}) {
    oval(canvas, x * s, 0.1 * s, 0.2 * s, 0.62 * s);
    strokeWith(canvas, rib, std::max(1.0, 0.06 * s));
  }
  canvas.beginPath();
  canvas.rect(-0.08 * s, -0.78 * s, 0.16 * s, 0.24 * s);
  fillWith(canvas, host::colorOr("#3a6b2a"));
  for (double x : {-0.3, 0.3}) {
    starPath(canvas, x * s, 0, 0.14 * s, 3, 0.5);
    fillWith(canvas, c2);
  }
  canvas.beginPath();
  canvas.moveTo(-0.4 * s, 0.32 * s);
  canvas.quadTo(0, 0.62 * s, 0.4 * s, 0.32 * s);
  canvas.quadTo(0, 0.46 * s, -0.4 * s, 0.32 * s);
  fillWith(canvas, c2);
}

void star(Canvas& canvas, double s, const Color& c1, const Color& c2) {
  starPath(canvas, 0, 0, s, 5, 0.45);
  fillWith(canvas, c1);
  starPath(canvas, 0, 0, 0.4 * s, 5, 0.45);
  fillWith(canvas, c2);
}

void heart(Canvas& canvas, double s, const Color& c1, const Color&) {
  canvas.beginPath();
  canvas.moveTo(0, 0.85 * s);
  canvas.cubicTo(-1.2 * s, 0, -0.6 * s, -0.95 * s, 0, -0.35 * s);
  canvas.cubicTo(0.6 * s, -0.95 * s, 1.2 * s, 0, 0, 0.85 * s);
  fillWith(canvas, c1);
}

void gift(Canvas& canvas, double s, const Color& c1, const Color& c2) {
  canvas.beginPath();
  canvas.rect(-0.75 * s, -0.35 * s, 1.5 * s, 1.1 * s);
  fillWith(canvas, c1);
  canvas.beginPath();
  canvas.rect(-0.12 * s, -0.35 * s, 0.24 * s, 1.1 * s);
  fillWith(canvas, c2);
  canvas.beginPath();
  canvas.rect(-0.75 * s, -0.05 * s, 1.5 * s, 0.22 * s);
  fillWith(canvas, c2);
  canvas.beginPath();
  canvas.ellipse(-0.25 * s, -0.5 * s, 0.25 * s, 0.15 * s, -0.5, 0, 2 * kPi);
  canvas.ellipse(0.25 * s, -0.5 * s, 0.25 * s, 0.15 * s, 0.5, 0, 2 * kPi);
  fillWith(canvas, c2);
}

void bat(Canvas& canvas, double s, const Color& c1, const Color&) {
  // (control point; end point) in units of s.
  static constexpr double curves[7][4] = {
      {-0.4, -0.6, -1, -0.3}, {-0.75, -0.1, -0.8, 0.2}, {-0.5, 0, -0.3, 0.25}, {0, 0.1, 0.3, 0.25},
      {0.5, 0, 0.8, 0.2},     {0.75, -0.1, 1, -0.3},    {0.4, -0.6, 0, -0.2},
  };
  canvas.beginPath();
  canvas.moveTo(0, -0.2 * s);
  for (const auto& q : curves) canvas.quadTo(q[0] * s, q[1] * s, q[2] * s, q[3] * s);
  fillWith(canvas, c1);
}

void confetti(Canvas& canvas, double s, const Color& c1, const Color&) {
  canvas.beginPath();
  canvas.rect(-0.5 * s, -0.25 * s, s, 0.5 * s);
  fillWith(canvas, c1);
}

struct NamedMotif {
  std::string_view name;
  MotifDrawing draw;
};

constexpr NamedMotif kMotifs[] = {
    {"snowflake", snowflake}, {"firework", firework}, {"crescent", crescent}, {"lantern", lantern},
    {"blossom", blossom},     {"sun", sun},           {"leaf", leaf},         {"pumpkin", pumpkin},
    {"star", star},           {"heart", heart},       {"gift", gift},         {"bat", bat},
    {"confetti", confetti},
};

MotifDrawing motifNamed(std::string_view name) {
  for (const auto& motif : kMotifs)
    if (motif.name == name) return motif.draw;
  return nullptr;
}

}  // namespace

void starPath(Canvas& canvas, double x, double y, double r, int points, double inner) {
  canvas.beginPath();
  for (int k = 0; k < 2 * points; ++k) {
    const double angle = -kPi / 2 + k * kPi / points;
    const double distance = k % 2 == 0 ? r : r * inner;
    const double px = x + distance * std::cos(angle), py = y + distance * std::sin(angle);
    if (k == 0) {
      canvas.moveTo(px, py);
    } else {
      canvas.lineTo(px, py);
    }
  }
  canvas.closePath();
}

bool isMotifName(const std::string& motif) { return motifNamed(motif) != nullptr; }

void drawMotif(Canvas& canvas, const std::string& motif, double x, double y, double s, const std::string& c1,
               const std::string& c2) {
  const MotifDrawing draw = motifNamed(motif);
  if (!draw) return;
  const Color first = host::colorOr(c1);
  const Color second = c2.empty() ? first : host::colorOr(c2);
  host::CanvasSaver saved(canvas);
  canvas.translate(x, y);
  canvas.setLineCap(host::LineCap::Round);
  canvas.setLineJoin(host::LineJoin::Round);
  draw(canvas, s, first, second);
}

namespace {

// True when the canvas draws upright at the same scale across and down (no turn, no skew): then one
// device pixel of a picture made aside lands on one pixel of the canvas.
bool uprightAndEven(const host::Matrix& m) { return m.b == 0 && m.c == 0 && m.a > 0 && m.a == m.d; }

// Draws `picture` as it is with its corner on the device pixel (x, y), whatever the transform and
// the opacity: a plain copy of its pixels over the canvas's, through the canvas's clip.
void drawAtPixel(Canvas& canvas, const host::Image& picture, int x, int y) {
  cairo_t* cr = canvas.raw();
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, picture.surface(), x, y);
  cairo_paint(cr);
  cairo_restore(cr);
}

// Fills the rounded square with the gradient from base at its top-left corner to deep at its
// bottom-right one. Across a square drawn upright that gradient is the same along every rising
// diagonal, so each row of pixels is the row above moved one pixel left: one row is worked out,
// the rest copied, and the picture laid through the rounded outline.
void diagonalGradient(Canvas& canvas, double side, double corner, const Palette& palette) {
  const host::Paint gradient{host::Gradient::linear(0, 0, side, side).addStop(0, palette.base).addStop(1, palette.deep)};
  const host::Matrix m = canvas.getTransform();
  const int x0 = static_cast<int>(std::floor(m.e)), y0 = static_cast<int>(std::floor(m.f));
  const int width = static_cast<int>(std::ceil(m.a * side + m.e)) - x0;
  const int height = static_cast<int>(std::ceil(m.d * side + m.f)) - y0;
  if (!uprightAndEven(m) || canvas.globalAlpha() != 1 || width <= 0 || height <= 0 || width > 4096 || height > 4096) {
    canvas.beginPath();
    canvas.roundRect(0, 0, side, side, corner);
    canvas.setFillStyle(gradient);
    canvas.fill();
    return;
  }
  host::Image row(width + height - 1, 1);
  {
    host::Canvas rowCanvas(row);
    rowCanvas.setTransform(host::Matrix{m.a, 0, 0, m.d, m.e - x0, m.f - y0});
    rowCanvas.paintWith(gradient, [](cairo_t* cr) { cairo_paint(cr); });
  }
  cairo_surface_flush(row.surface());
  host::Image square(width, height);
  for (int y = 0; y < height; ++y) {
    std::memcpy(square.data() + static_cast<std::ptrdiff_t>(y) * square.stride(), row.data() + 4 * y,
                static_cast<std::size_t>(width) * 4);
  }
  square.markDirty();
  host::CanvasSaver saved(canvas);
  canvas.beginPath();
  canvas.roundRect(0, 0, side, side, corner);
  canvas.clip();
  drawAtPixel(canvas, square, x0, y0);
}

// The faint pattern: six copies of the motif at 18 % of the canvas's opacity, not clipped (the one
// at the corner also shows outside the rounded corner). On an upright canvas the motif is drawn
// once aside, each of its parts at that opacity as it would be on the tile, and the copies are laid
// on whole device pixels (a copy moves at most half a pixel from its place).
void faintPattern(Canvas& canvas, double w, double h, const std::string& motif, const std::string& color,
                  double opacity) {
  const double size = 0.12 * w;
  auto placeOf = [&](int a) { return std::pair{(37 * a % 100) / 100.0 * w, (61 * a % 100) / 100.0 * h}; };
  const host::Matrix m = canvas.getTransform();
  if (!uprightAndEven(m) || size * m.a > 512) {
    canvas.setGlobalAlpha(0.18 * opacity);
    for (int a = 0; a < 6; ++a) drawMotif(canvas, motif, placeOf(a).first, placeOf(a).second, size, color, color);
    return;
  }
  // Every motif stays within its size (a little more with a stroke's width) of its centre.
  const int reach = static_cast<int>(std::ceil((1.25 * size + 1) * m.a)) + 1;
  host::Image copy(2 * reach, 2 * reach);
  {
    host::Canvas aside(copy);
    aside.setTransform(host::Matrix{m.a, 0, 0, m.d, static_cast<double>(reach), static_cast<double>(reach)});
    aside.setGlobalAlpha(0.18 * opacity);
    drawMotif(aside, motif, 0, 0, size, color, color);
  }
  for (int a = 0; a < 6; ++a) {
    const auto [x, y] = placeOf(a);
    const double px = m.a * x + m.e, py = m.d * y + m.f;
    drawAtPixel(canvas, copy, static_cast<int>(std::lround(px)) - reach, static_cast<int>(std::lround(py)) - reach);
  }
}

}  // namespace

void drawItemTile(Canvas& canvas, double w, double h, const Palette& palette, const std::string& motif,
                  const std::string& style) {
  host::CanvasSaver saved(canvas);
  const double opacity = canvas.globalAlpha();
  const double side = std::min(w, h);

  // 1. The diagonal gradient.
  if (w == h) {
    diagonalGradient(canvas, side, 0.16 * side, palette);
  } else {
    canvas.beginPath();
    canvas.roundRect(0, 0, w, h, 0.16 * side);
    canvas.setFillStyle(host::Gradient::linear(0, 0, w, h).addStop(0, palette.base).addStop(1, palette.deep));
    canvas.fill();
  }

  // 2. The gold border.
  if (style == "deluxe" || style == "supporter") {
    canvas.beginPath();
    canvas.roundRect(2, 2, w - 4, h - 4, 0.14 * side);
    canvas.setStrokeStyle("#ffe48a");
    canvas.setLineWidth(std::max(2.0, 0.05 * w));
    canvas.stroke();
  }

  // 3. The faint pattern.
  faintPattern(canvas, w, h, motif, palette.light, opacity);

  // 4. The motif in the middle.
  canvas.setGlobalAlpha(opacity);
  drawMotif(canvas, motif, w / 2, h / 2, 0.3 * side, palette.light, palette.accent);
}

}  // namespace sproutle::scene
