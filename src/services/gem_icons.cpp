// The small drawn pictures of the player services: the gem, the coin, the gift and the bag.
#include <cmath>
#include <string>

#include "kit/kept_drawing.h"
#include "services/services_look.h"

namespace sproutle::services::look {

using kit::Box;

namespace {

// Where the gem's side corners sit, as a share of its height.
constexpr double kGemWaist = 0.38;

// Radial gradients centred at 35% across and down reach the farthest corner of their square.
const double kToFarthestCorner = std::sqrt(2 * 0.65 * 0.65);

}  // namespace

// Corners at the top centre, at 38% down on both sides and at the bottom centre; the gradient
// runs from the top left to the bottom right. Every price shows one, so it is drawn once at each
// size and place on the pixels and copied after.
Box gemIcon(double size) {
  return kit::drawing(size, size, [](host::Canvas& canvas, double w, double h) {
    auto draw = [w, h](host::Canvas& on) {
      host::Gradient shine = host::Gradient::linear(0, 0, w, h);
      shine.addStop(0, "#b8f3ff").addStop(0.55, "#3fb8ff").addStop(1, "#2a6fd6");
      on.beginPath();
      on.moveTo(w / 2, 0);
      on.lineTo(w, h * kGemWaist);
      on.lineTo(w / 2, h);
      on.lineTo(0, h * kGemWaist);
      on.closePath();
      on.setFillStyle(shine);
      on.fill();
    };
    const std::string what = "svc:gem:" + std::to_string(w) + "x" + std::to_string(h);
    if (!kit::drawKept(canvas, kit::Rect{0, 0, w, h}, what, draw)) draw(canvas);
  });
}

Box coinIcon(double size) {
  kit::RadialGradient gold;
  gold.centerX = 0.35;
  gold.centerY = 0.35;
  gold.radius = kToFarthestCorner;
  gold.stops = {{0, kit::rgba("#fff2b0")}, {0.45, kit::rgba("#f3c86b")}, {1, kit::rgba("#c48a1a")}};
  return Box().size(size, size).capsule().fill(gold);
}

// A present: a red box under a lid, a gold ribbon across both and a bow on top.
Box giftIcon(double size) {
  return kit::drawing(size, size, [](host::Canvas& canvas, double w, double h) {
    const double lidTop = h * 0.3, lidHeight = h * 0.2, boxTop = lidTop + lidHeight;
    canvas.setFillStyle("#ff6b7d");
    canvas.beginPath();
    canvas.roundRect(w * 0.12, boxTop, w * 0.76, h - boxTop, 2);
    canvas.fill();
    canvas.setFillStyle("#ff8f9c");
    canvas.beginPath();
    canvas.roundRect(w * 0.04, lidTop, w * 0.92, lidHeight, 2);
    canvas.fill();
    canvas.setFillStyle(kGold);
    canvas.fillRect(w * 0.43, lidTop, w * 0.14, h - lidTop);
    canvas.beginPath();
    canvas.ellipse(w * 0.36, lidTop - h * 0.1, w * 0.13, h * 0.09, -0.5, 0, 2 * M_PI);
    canvas.ellipse(w * 0.64, lidTop - h * 0.1, w * 0.13, h * 0.09, 0.5, 0, 2 * M_PI);
    canvas.fill();
  });
}

// A shopping bag: a rounded body with two handles.
Box bagIcon(double size) {
  return kit::drawing(size, size, [](host::Canvas& canvas, double w, double h) {
    canvas.setStrokeStyle("#ffe48a");
    canvas.setLineWidth(std::max(1.5, w * 0.09));
    canvas.setLineCap(host::LineCap::Round);
    canvas.beginPath();
    canvas.arc(w / 2, h * 0.36, w * 0.2, M_PI, 2 * M_PI);
    canvas.stroke();
    canvas.setFillStyle("#7fd7ff");
    canvas.beginPath();
    canvas.roundRect(w * 0.1, h * 0.32, w * 0.8, h * 0.64, 3);
    canvas.fill();
    canvas.setFillStyle("#3fb8ff");
    canvas.beginPath();
    canvas.roundRect(w * 0.1, h * 0.32, w * 0.8, h * 0.14, 2);
    canvas.fill();
  });
}

Box tickMark(double size) {
  return kit::drawing(size, size, [](host::Canvas& canvas, double w, double h) {
    canvas.setStrokeStyle(kTick);
    canvas.setLineWidth(std::max(2.0, w * 0.14));
    canvas.setLineCap(host::LineCap::Round);
    canvas.setLineJoin(host::LineJoin::Round);
    canvas.beginPath();
    canvas.moveTo(w * 0.18, h * 0.52);
    canvas.lineTo(w * 0.42, h * 0.76);
    canvas.lineTo(w * 0.84, h * 0.26);
    canvas.stroke();
  });
}

}  // namespace sproutle::services::look
