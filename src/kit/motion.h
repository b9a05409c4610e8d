#pragma once
// Easing curves and the timed movements a box can play.
#include <string>

namespace sproutle::kit {

// A cubic Bézier easing curve from (0, 0) to (1, 1) with two control points; y may leave 0..1
// (the movement then passes its target and settles back).
struct CubicBezier {
  double x1 = 0.25, y1 = 0.1, x2 = 0.25, y2 = 1;
  // Progress at time share t (0..1, clamped).
  double operator()(double t) const;
  static CubicBezier ease() { return {0.25, 0.1, 0.25, 1}; }
  static CubicBezier linear() { return {0, 0, 1, 1}; }
  static CubicBezier easeInOut() { return {0.42, 0, 0.58, 1}; }
};

enum class Motion {
  Pop,      // opacity 0 and `fromScale` size to full, about the centre
  Drop,     // opacity 0 and `distance` px above to full at its place
  Bob,      // at rest at the start and end, `distance` px up at half time
  FadeIn,   // opacity 0 to 1
  FadeOut,  // opacity 1 to 0 while moving `distance` px down; stays out when done
  Spin,     // one clockwise turn about the centre per duration
};

// Plays once from when a box with this id first shows this motion (give a new id to replay it).
struct Animation {
  Motion motion = Motion::FadeIn;
  double durationMs = 300;
  CubicBezier curve = CubicBezier::ease();
  double delayMs = 0;
  bool repeat = false;
  double distance = 0;
  double fromScale = 1;

  static Animation pop(double ms, CubicBezier curve, double fromScale = 0.85) {
    return {Motion::Pop, ms, curve, 0, false, 0, fromScale};
  }
  static Animation drop(double ms, CubicBezier curve, double distance = 14) {
    return {Motion::Drop, ms, curve, 0, false, distance, 1};
  }
  static Animation bob(double ms, CubicBezier curve, double delayMs, double distance = 6) {
    return {Motion::Bob, ms, curve, delayMs, true, distance, 1};
  }
  static Animation fadeIn(double ms, CubicBezier curve = CubicBezier::ease()) {
    return {Motion::FadeIn, ms, curve, 0, false, 0, 1};
  }
  static Animation spin(double msPerTurn) { return {Motion::Spin, msPerTurn, CubicBezier::linear(), 0, true, 0, 1}; }
  static Animation fadeOut(double ms, double moveDown = 0, CubicBezier curve = CubicBezier::ease()) {
    return {Motion::FadeOut, ms, curve, 0, false, moveDown, 1};
  }
};

// What a motion does to a box at a moment.
struct MotionFrame {
  double opacity = 1;
  double dx = 0, dy = 0;
  double scale = 1;
  double rotation = 0;   // radians, clockwise, about the centre
  bool running = false;  // still changing (the layer must be redrawn)
};

// The frame of `animation` at `elapsedMs` since it started.
MotionFrame motionAt(const Animation& animation, double elapsedMs);

// A change of width (a progress fill) eased to its new value.
struct WidthTransition {
  double durationMs = 300;
  CubicBezier curve = CubicBezier::ease();
};

}  // namespace sproutle::kit
