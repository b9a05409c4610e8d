#pragma once
// Shared helpers for the scene tests: a scripted random source, a fixed clock, gardens in chosen
// states and pixel comparisons.
#include <cmath>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include "garden/garden.h"
#include "host/canvas.h"
#include "scene/scene.h"

namespace sproutle::scene::testing {

// Answers the queued values in turn, then `fallback` forever; counts the draws.
struct ScriptedRandom {
  std::deque<double> queued;
  double fallback = 0.5;
  int draws = 0;
  double next() {
    ++draws;
    if (queued.empty()) return fallback;
    double value = queued.front();
    queued.pop_front();
    return value;
  }
};

inline host::LocalTime at(int hour, int minute, int second = 0) {
  host::LocalTime time;
  time.year = 2026, time.month = 6, time.day = 15;
  time.hour = hour, time.minute = minute, time.second = second;
  return time;
}

// A Scene whose random draws and clock the test controls.
struct SceneRig {
  std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
  std::shared_ptr<host::LocalTime> now = std::make_shared<host::LocalTime>(at(12, 0));
  Scene scene{[r = random] { return r->next(); }, [n = now] { return *n; }};
};

inline const garden::Plant& plantNamed(std::string_view id) { return *garden::findPlant(id); }

// Owns plot i and puts a plant in it at a fraction of its growth.
inline void plantAt(garden::Garden& garden, int i, std::string_view id, double progress, double water = 0) {
  const garden::Plant& plant = plantNamed(id);
  garden.s.plots[i] = garden::Plot{&plant, plant.grow * progress, water};
}

inline void ownEmpty(garden::Garden& garden, int i) { garden.s.plots[i] = garden::Plot{}; }

// A full garden: every plot owned and planted at every stage, every decoration, four fairies.
garden::Garden fullGarden();

inline bool near(const host::Color& a, const host::Color& b, double tolerance = 2.0 / 255) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance && std::fabs(a.a - b.a) <= tolerance;
}

inline host::Color rgb(int r, int g, int b, double a = 1) { return {r / 255.0, g / 255.0, b / 255.0, a}; }

inline const host::Color kInkColor = rgb(0x2a, 0x1f, 0x2e);

// Where the test's pictures go, so a person can open them.
std::string outPath(const std::string& name);

}  // namespace sproutle::scene::testing
