#pragma once
// What changes between rebuilds of a tree, kept by box id: hover and press, scroll positions,
// typed text, running animations and width transitions.
#include <cstddef>
#include <string>
#include <unordered_map>

#include "kit/motion.h"

namespace sproutle::kit {

// A value moving from `from` to `to` over `durationMs`, starting at `startMs`.
struct Tween {
  double from = 0, to = 0;
  double startMs = 0, durationMs = 0;
  CubicBezier curve = CubicBezier::ease();
  double at(double nowMs) const;
  bool running(double nowMs) const { return durationMs > 0 && nowMs < startMs + durationMs && from != to; }
  // Heads for `target` from wherever it is at `nowMs`.
  void retarget(double target, double nowMs, double ms);
};

struct ButtonMotion {
  Tween hover;     // 0..1: share of the 10% brightening
  Tween press;     // 0..1: share of the press offset
  bool held = false;
};

struct FieldState {
  std::string text;
  bool focused = false;
};

struct LiveState {
  double nowMs = 0;
  std::unordered_map<std::string, ButtonMotion> buttons;
  std::unordered_map<std::string, double> scroll;
  std::unordered_map<std::string, FieldState> fields;
  std::unordered_map<std::string, double> animationStart;  // "id|motion" -> start time
  std::unordered_map<std::string, Tween> widths;           // id -> width in px
  std::string selectedText;                                // id of the text selected whole, if any
};

std::string animationKey(const std::string& id, Motion motion);

}  // namespace sproutle::kit
