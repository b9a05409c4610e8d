/*
 * Turns elapsed time into the opacity, offset, scale and rotation of a box. The time becomes a
 * share of the duration, the curve turns that share into progress, and the kind of motion decides
 * what the progress drives.
 */
#include "kit/motion.h"

#include <algorithm>
#include <cmath>

namespace sproutle::kit {

namespace {

double bezier(double a, double b, double t) {
  // One coordinate of a cubic Bézier from 0 to 1 with control values a and b.
  const double u = 1 - t;
  return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
}

double bezierSlope(double a, double b, double t) {
  const double u = 1 - t;
  // The derivative of bezier() by t, which the Newton step divides by.
  return 3 * u * u * a + 6 * u * t * (b - a) + 3 * t * t * (1 - b);
}

}  // namespace

double CubicBezier::operator()(double t) const {
  t = std::clamp(t, 0.0, 1.0);
  if (t == 0 || t == 1) return t;
  // Solve x(s) = t for s (Newton, then bisection when the slope is flat), then answer y(s).
  double s = t;
  for (int i = 0; i < 8; ++i) {
    const double err = bezier(x1, x2, s) - t;
    if (std::abs(err) < 1e-7) return bezier(y1, y2, s);
    const double slope = bezierSlope(x1, x2, s);
    if (std::abs(slope) < 1e-6) break;
    // A shallow slope can throw the step outside 0..1, where the curve has no meaning.
    s = std::clamp(s - err / slope, 0.0, 1.0);
  }
  double lo = 0, hi = 1;
  s = t;
  // Halving works because x rises with s as long as x1 and x2 lie in 0..1; 40 rounds narrow the
  // interval to about 1e-12.
  for (int i = 0; i < 40; ++i) {
    const double x = bezier(x1, x2, s);
    if (std::abs(x - t) < 1e-7) break;
    (x < t ? lo : hi) = s;
    s = (lo + hi) / 2;
  }
  return bezier(y1, y2, s);
}

MotionFrame motionAt(const Animation& a, double elapsedMs) {
  MotionFrame frame;
  double t = elapsedMs - a.delayMs;
  // Keeps the division below defined when the duration is zero.
  const double duration = std::max(a.durationMs, 1e-9);
  bool before = t < 0;
  if (a.repeat) {
    frame.running = true;
    // With a delay of 200 and a duration of 1000, 2450 ms elapsed gives t = 250, a share of 0.25.
    t = before ? 0 : std::fmod(t, duration);
  } else {
    // Also true during the delay, when t is negative.
    frame.running = t < duration;
    t = std::clamp(t, 0.0, duration);
  }
  const double share = t / duration;
  switch (a.motion) {
    case Motion::Pop: {
      const double p = a.curve(share);
      frame.opacity = std::clamp(p, 0.0, 1.0);
      // Left unclamped so the size can overshoot: from 0.85, p = 1.1 gives 1.015.
      frame.scale = a.fromScale + (1 - a.fromScale) * p;
      break;
    }
    case Motion::Drop: {
      const double p = a.curve(share);
      frame.opacity = std::clamp(p, 0.0, 1.0);
      frame.dy = -a.distance * (1 - p);
      break;
    }
    case Motion::Bob: {
      // Keyframes at 0 (rest), 1/2 (up) and 1 (rest), eased between them.
      const double half = share < 0.5 ? a.curve(share * 2) : 1 - a.curve((share - 0.5) * 2);
      frame.dy = -a.distance * half;
      break;
    }
    case Motion::FadeIn:
      frame.opacity = std::clamp(a.curve(share), 0.0, 1.0);
      break;
    case Motion::Spin:
      frame.rotation = 2 * M_PI * a.curve(share);
      break;
    case Motion::FadeOut: {
      const double p = a.curve(share);
      frame.opacity = std::clamp(1 - p, 0.0, 1.0);
      frame.dy = a.distance * p;
      break;
    }
  }
  return frame;
}

}  // namespace sproutle::kit
