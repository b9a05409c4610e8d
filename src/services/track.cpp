/*
 * Builds the reward track from the season's length, id and first two slots. buildTrack takes its
 * points from trackThresholds and makes item ids by joining the season id, slot id and a suffix,
 * so those ids must match the catalogue's spelling.
 */
#include "services/track.h"

#include <algorithm>
#include <cmath>

namespace sproutle::services {

namespace {

constexpr std::array<long long, 10> kFullThresholds = {10, 25, 45, 70, 100, 135, 175, 220, 270, 330};

long long roundHalfUp(double x) { return static_cast<long long>(std::floor(x + 0.5)); }

}  // namespace

std::array<long long, 10> trackThresholds(int seasonDays) {
  // A 30-day season scales by 2/3, so 10 points become 7 and 330 become 220. A 5-day one is held
  // at 0.25, giving 3 and 83.
  const double scale = std::clamp(seasonDays / 45.0, 0.25, 1.0);
  std::array<long long, 10> thresholds{};
  for (size_t i = 0; i < thresholds.size(); ++i) {
    thresholds[i] = std::max(1LL, roundHalfUp(kFullThresholds[i] * scale));
  }
  return thresholds;
}

Track buildTrack(const std::optional<CurrentSeason>& season, const std::vector<Slot>& slots,
                 const std::string& coinName) {
  if (!season || slots.empty()) return {};
  const std::string& s = season->id;
  const std::string firstSlot = slots[0].id;
  const bool oneSlot = slots.size() == 1;
  // With no coin name, 200 coins turn into 20 gems and 700 into 70.
  const auto coinReward = [&](long long n) {
    return coinName.empty() ? Reward::ofGems(roundHalfUp(n / 10.0)) : Reward::ofCoins(n);
  };
  const auto item = [&](const std::string& id) { return Reward::ofItem(id); };
  const std::string firstDeluxe = s + "-" + firstSlot + "-deluxe";
  // slots[1] is read only when there are two or more slots; a single slot ends on its night item
  // instead.
  const std::string lastLook = oneSlot ? s + "-" + firstSlot + "-night" : s + "-" + slots[1].id;
  const std::string lastDeluxe = oneSlot ? firstDeluxe : s + "-" + slots[1].id + "-deluxe";

  const auto pts = trackThresholds(season->days);
  return {
      {pts[0], Reward::ofGems(20), std::nullopt},
      {pts[1], coinReward(200), item(firstDeluxe)},
      {pts[2], item(s + "-" + firstSlot), std::nullopt},
      {pts[3], Reward::ofGems(30), Reward::ofGems(80)},
      {pts[4], coinReward(400), std::nullopt},
      {pts[5], item("fx-" + s), Reward::ofGems(100)},
      {pts[6], Reward::ofGems(40), std::nullopt},
      {pts[7], coinReward(700), item(lastDeluxe)},
      {pts[8], Reward::ofGems(60), std::nullopt},
      {pts[9], item(lastLook), item("fx-" + s + "-gold")},
  };
}

}  // namespace sproutle::services
