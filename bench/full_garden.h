#pragma once
// The benchmarks' garden: every plot owned and planted, four fairies, decorations and maxed perks.
#include <string>

#include "garden/catalogue.h"
#include "garden/garden.h"

namespace sproutle::bench {

inline garden::Garden fullGarden() {
  garden::Garden g(2024);
  g.s.level = 20;
  g.s.coins = 1e9;
  for (int i = 0; i < garden::plotSlots; ++i) g.s.plots[i] = garden::Plot{};
  for (const auto& u : garden::upgrades) g.s.perks.push_back({std::string(u.id), u.max});
  for (const auto& d : garden::decorations) g.s.decor.push_back(std::string(d.id));
  for (int i = 0; i < garden::plotSlots; ++i) {
    g.plant(i, garden::plants[i % garden::plants.size()].id);
    g.s.plots[i]->grown = garden::plants[i % garden::plants.size()].grow * (i % 3) / 2;
  }
  g.events.clear();
  return g;
}

}  // namespace sproutle::bench
