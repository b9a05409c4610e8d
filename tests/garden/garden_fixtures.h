#pragma once
// Small gardens in known states, built from a new garden by setting its record directly.
#include <string_view>

#include "garden/garden.h"

namespace sproutle::garden::testing {

inline Plot growing(std::string_view id, double grown = 0, double water = 0) {
  return Plot{findPlant(id), grown, water};
}

inline Plot readyPlant(std::string_view id) { return growing(id, findPlant(id)->grow); }

inline void setPerk(Garden& g, std::string_view id, int level) {
  for (Perk& p : g.s.perks)
    if (p.id == id) {
      p.level = level;
      return;
    }
  g.s.perks.push_back({std::string(id), level});
}

// Owns the first `owned` plots of the unlock order, all empty.
inline void ownPlots(Garden& g, int owned) {
  for (int k = 0; k < plotSlots; ++k)
    g.s.plots[plotUnlockOrder[k]] = k < owned ? std::optional<Plot>(Plot{}) : std::nullopt;
}

inline Request requestFor(std::int64_t id, std::vector<Want> wants, double coins = 100, double xp = 10) {
  return Request{id, "Mira", std::move(wants), coins, xp};
}

}  // namespace sproutle::garden::testing
