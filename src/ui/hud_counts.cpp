#include "ui/hud_counts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sproutle::ui {
namespace {

// Shortest text that reads back as the same double, so a change of a fraction still shows.
std::string exactNumber(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  for (int precision = 1; precision <= 17; ++precision) {
    char shorter[32];
    std::snprintf(shorter, sizeof shorter, "%.*g", precision, v);
    double back = 0;
    if (std::sscanf(shorter, "%lf", &back) == 1 && back == v) return shorter;
  }
  return buffer;
}

}  // namespace

HudCounts countHud(const garden::Garden& g) {
  HudCounts counts;
  for (int i = 0; i < garden::plotSlots; ++i) {
    const auto& plot = g.s.plots[i];
    if (!plot) continue;
    if (!plot->plant) {
      ++counts.empty;
    } else if (g.ready(i)) {
      ++counts.ready;
    } else if (plot->water <= 1) {
      ++counts.thirsty;
    }
  }
  for (const auto& request : g.s.orders) {
    if (garden::Garden::orderDone(request)) ++counts.finished;
  }
  return counts;
}

std::string hudSignature(const garden::Garden& g, const HudCounts& counts) {
  std::string signature;
  signature.reserve(64);
  signature += std::to_string(g.s.level);
  signature += '|';
  signature += exactNumber(g.s.xp);
  signature += '|';
  signature += exactNumber(g.s.coins);
  signature += '|';
  signature += std::to_string(counts.ready);
  signature += '|';
  signature += std::to_string(counts.empty);
  signature += '|';
  signature += std::to_string(counts.thirsty);
  signature += '|';
  signature += std::to_string(counts.finished);
  signature += '|';
  signature += g.s.lastSeed;
  return signature;
}

double xpShare(const garden::Garden& g) {
  const double needed = g.xpToNext();
  if (needed <= 0) return 1;
  return std::clamp(g.s.xp / needed, 0.0, 1.0);
}

}  // namespace sproutle::ui
