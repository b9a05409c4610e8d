/*
 * Checks a garden's record for broken rules: amounts out of range, clashing requests, impossible
 * plots, and plots opened out of turn. Both helpers read the garden by const reference and use
 * EXPECT checks, so one broken rule is reported and the walk goes on to the next.
 */
#pragma once
// The promises every garden keeps, checked with GoogleTest expectations.
#include <gtest/gtest.h>

#include <set>

#include "garden/garden.h"

namespace sproutle::garden::testing {

inline void expectInvariants(const Garden& g) {
  const GardenRecord& s = g.s;
  EXPECT_GE(s.coins, 0);
  EXPECT_GE(s.level, 1);
  EXPECT_LE(s.level, maxLevel);
  EXPECT_GE(s.xp, 0);
  // The size of the board follows from the level alone.
  EXPECT_EQ(s.orders.size(), s.level >= levelOfThirdRequest ? 3u : 2u);

  std::set<std::int64_t> ids;
  for (const Request& r : s.orders) {
    EXPECT_TRUE(ids.insert(r.id).second) << "request ids are unique";
    EXPECT_LT(r.id, s.nextId);
    EXPECT_GE(r.wants.size(), 1u);
    EXPECT_LE(r.wants.size(), 2u);
    if (r.wants.size() == 2) {
      EXPECT_NE(r.wants[0].plant, r.wants[1].plant);
    }
    for (const Want& w : r.wants) {
      EXPECT_NE(findPlant(w.plant), nullptr) << w.plant;
      EXPECT_GE(w.got, 0);
      EXPECT_LE(w.got, w.n);
    }
  }

  for (const auto& plot : s.plots) {
    // A slot without a value is a plot not yet owned; an owned but empty plot has a value whose
    // plant is null.
    if (!plot) continue;
    EXPECT_GE(plot->water, 0);
    if (!plot->plant) {
      EXPECT_EQ(plot->grown, 0);
      EXPECT_EQ(plot->water, 0) << "an empty plot is dry";
      continue;
    }
    EXPECT_GE(plot->grown, 0);
    EXPECT_LE(plot->grown, plot->plant->grow);
  }
  for (const Perk& p : s.perks) EXPECT_LE(p.level, findUpgrade(p.id)->max) << p.id;
  std::set<std::string> decor(s.decor.begin(), s.decor.end());
  EXPECT_EQ(decor.size(), s.decor.size()) << "each decoration at most once";
  EXPECT_NE(findPlant(s.lastSeed), nullptr);
}

// Plots open only in the fixed order: the owned ones are exactly the first n of it.
inline void expectPlotsOwnedInOrder(const Garden& g) {
  const int owned = g.ownedPlots();
  // With 4 owned plots, steps 0 to 3 must hold a value and step 4 onward must not.
  for (int k = 0; k < plotSlots; ++k)
    EXPECT_EQ(g.s.plots[plotUnlockOrder[k]].has_value(), k < owned) << "unlock step " << k + 1;
}

}  // namespace sproutle::garden::testing
