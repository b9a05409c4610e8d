/*
 * Boils the garden down to four counts and joins them with level, XP, coins and the last seed into
 * one text, so a changed HUD is found by comparing two strings. The numbers are written without
 * losing digits, so even a fractional gain changes the text. XP is also turned into the share of
 * the bar to fill.
 */
#include "ui/hud_counts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "ui/hud_signature.h"

namespace sproutle::ui {
namespace {

// Shortest text that reads back as the same double, so a change of a fraction still shows. Written
// through a buffer on the stack: the signature is made every frame and must not allocate.
void appendExactNumber(std::string& into, double v) {
  char text[32];
  // Below 1e15 a whole value converts to long long exactly, so 250.0 becomes "250".
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    const auto end = std::to_chars(text, text + sizeof text, static_cast<long long>(v)).ptr;
    into.append(text, end);
    return;
  }
  std::snprintf(text, sizeof text, "%.17g", v);
  // 0.1 already reads back at precision 1, while 0.1 + 0.2 needs all 17 digits.
  for (int precision = 1; precision <= 17; ++precision) {
    char shorter[32];
    std::snprintf(shorter, sizeof shorter, "%.*g", precision, v);
    double back = 0;
    if (std::sscanf(shorter, "%lf", &back) == 1 && back == v) {
      into.append(shorter);
      return;
    }
  }
  // NaN ends up here, since it equals nothing and no precision can match.
  into.append(text);
}

void appendCount(std::string& into, int n) {
  char text[16];
  into.append(text, std::to_chars(text, text + sizeof text, n).ptr);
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
      // Readiness is tested before water, so a ripe plant that has run dry counts as ready, not
      // thirsty.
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

void writeHudSignature(std::string& into, const garden::Garden& g, const HudCounts& counts) {
  into.clear();
  appendCount(into, g.s.level);
  into += '|';
  appendExactNumber(into, g.s.xp);
  into += '|';
  appendExactNumber(into, g.s.coins);
  for (int count : {counts.ready, counts.empty, counts.thirsty, counts.finished}) {
    into += '|';
    appendCount(into, count);
  }
  into += '|';
  into += g.s.lastSeed;
}

std::string hudSignature(const garden::Garden& g, const HudCounts& counts) {
  std::string signature;
  writeHudSignature(signature, g, counts);
  return signature;
}

double xpShare(const garden::Garden& g) {
  const double needed = g.xpToNext();
  // Also keeps the division below away from zero.
  if (needed <= 0) return 1;
  return std::clamp(g.s.xp / needed, 0.0, 1.0);
}

}  // namespace sproutle::ui
