/*
 * Finds catalogue entries by id and computes the rounded prices, rewards and level thresholds of
 * the garden. Lookups return pointers into the constant tables, so they stay valid for the whole
 * run and nobody frees them.
 */
#include "garden/catalogue.h"

#include <algorithm>
#include <cmath>

namespace sproutle::garden {

namespace {

template <typename Entry, std::size_t N>
const Entry* findById(const std::array<Entry, N>& table, std::string_view id) {
  auto found = std::find_if(table.begin(), table.end(), [&](const Entry& e) { return e.id == id; });
  return found == table.end() ? nullptr : &*found;
}

}  // namespace

const Plant* findPlant(std::string_view id) { return findById(plants, id); }
const Upgrade* findUpgrade(std::string_view id) { return findById(upgrades, id); }
const Decoration* findDecoration(std::string_view id) { return findById(decorations, id); }

double roundHalfUp(double x) {
  // floor(x + 0.5) would misround 0.49999999999999994; the fraction below is exact.
  const double whole = std::floor(x);
  return x - whole >= 0.5 ? whole + 1 : whole;
}

double levelCurve(int level) {
  const double L = level;
  // Above level 10 the second term gains 30% per level: the factor is 1 at level 10 and 1.6 at
  // level 12.
  const double steep = 1 + 0.3 * std::max(0.0, L - 10);
  return roundHalfUp(20 * std::pow(L, 1.6) + 6 * std::pow(L, 2.6) * steep);
}

// Six owned plots give 180.5, which becomes 180.
double plotPrice(int owned) { return roundHalfUp(50 * std::pow(1.9, owned - 4) / 5) * 5; }

double fairyGift(int level) { return 40 + 25.0 * level; }

double harvestCoins(const Plant& plant, int soilLevel) { return roundHalfUp(plant.coins * (1 + 0.1 * soilLevel)); }

}  // namespace sproutle::garden
