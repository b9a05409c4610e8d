/*
 * Evaluates and redirects tweens, and builds the keys under which animation start times are kept.
 */
#include "kit/live_state.h"

#include <algorithm>

namespace sproutle::kit {

double Tween::at(double nowMs) const {
  if (durationMs <= 0 || nowMs >= startMs + durationMs) return to;
  if (nowMs <= startMs) return from;
  return from + (to - from) * curve((nowMs - startMs) / durationMs);
}

void Tween::retarget(double target, double nowMs, double ms) {
  // Already heading there or arrived: restarting on each repeated call would keep the value from
  // ever settling.
  if (target == to && (running(nowMs) || at(nowMs) == target)) return;
  // Read first, as at() depends on the fields changed below.
  from = at(nowMs);
  to = target;
  startMs = nowMs;
  durationMs = ms;
}

std::string animationKey(const std::string& id, Motion motion) {
  return id + "|" + std::to_string(static_cast<int>(motion));
}

}  // namespace sproutle::kit
