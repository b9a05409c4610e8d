/*
 * Checks the random generator against known numbers and the request shuffle against scripted
 * draws. The shuffle takes its draws from a callable, so a script can replace the generator and
 * count what is taken. That count matters as much as the resulting order: one draw more or less
 * would shift the numbers that later requests are made from.
 */
#include "garden/random.h"

#include <gtest/gtest.h>

#include <deque>

#include "garden/garden.h"

namespace sproutle::garden {
namespace {

// The values are compared exactly, not within a tolerance, because saved gardens rely on a state
// giving the same draws again.
TEST(Mulberry32, CheckValues) {
  Mulberry32 one(1);
  EXPECT_EQ(one.next(), 0.6270739405881613);
  Mulberry32 g(12345);
  EXPECT_EQ(g.next(), 0.9797282677609473);
  EXPECT_EQ(g.next(), 0.3067522644996643);
  EXPECT_EQ(g.next(), 0.484205421525985);
}

TEST(Mulberry32, SeedZeroStartsAtOneButARestoredZeroStaysZero) {
  EXPECT_EQ(Mulberry32(0).state(), 1u);
  Mulberry32 restored;
  // setState bypasses the rule of the seeded constructor, which turns 0 into 1. The last check
  // shows that the two states really lead to different draws.
  restored.setState(0);
  EXPECT_EQ(restored.state(), 0u);
  const double first = restored.next();
  EXPECT_GE(first, 0.0);
  EXPECT_LT(first, 1.0);
  EXPECT_NE(first, Mulberry32(1).next());
}

// Plays back a fixed list of draws, and remembers how many were taken.
struct ScriptedDraws {
  std::deque<double> left;
  int taken = 0;
  double operator()() {
    ++taken;
    // Running out of script does not stop the shuffle, but taken still goes up, so the count check
    // in the test reports it.
    if (left.empty()) return 0.5;
    double d = left.front();
    left.pop_front();
    return d;
  }
};

std::vector<std::string_view> idsOf(const std::vector<const Plant*>& list) {
  std::vector<std::string_view> ids;
  for (const Plant* p : list) ids.push_back(p->id);
  return ids;
}

TEST(RequestShuffle, OneTwoAndThreeEntries) {
  const Plant* a = &plants[0];
  const Plant* b = &plants[1];
  const Plant* c = &plants[2];
  const auto A = a->id, B = b->id, C = c->id;
  struct Case {
    std::vector<const Plant*> list;
    std::deque<double> draws;
    std::vector<std::string_view> expected;
  };
  const Case cases[] = {
      {{a}, {}, {A}},
      {{a, b}, {0.2}, {B, A}},
      {{a, b}, {0.5}, {A, B}},
      {{a, b, c}, {0.1, 0.3}, {C, B, A}},        // falling run takes C, reversed
      {{a, b, c}, {0.7, 0.9}, {A, B, C}},        // rising run takes C
      {{a, b, c}, {0.1, 0.9, 0.6}, {B, A, C}},   // falling pair [B, A]; C above Q
      {{a, b, c}, {0.1, 0.9, 0.2, 0.3}, {C, B, A}},  // C below Q, below P
      {{a, b, c}, {0.7, 0.2, 0.2, 0.8}, {A, C, B}},  // rising pair; C between
      {{a, b, c}, {0.0620, 0.9769, 0.6990}, {B, A, C}},
  };
  for (const Case& k : cases) {
    ScriptedDraws draws{k.draws};
    std::vector<const Plant*> list = k.list;
    // std::ref lets the shuffle draw from this very object; with a copy, taken would stay 0 here.
    shuffleForRequest(list, std::ref(draws));
    EXPECT_EQ(idsOf(list), k.expected);
    EXPECT_EQ(draws.taken, static_cast<int>(k.draws.size())) << "every scripted draw is used, no more";
  }
}

}  // namespace
}  // namespace sproutle::garden
