#pragma once
// The fixed data of the garden: plants, upgrades, decorations, the plot unlock order, the villagers,
// and the closed formulas every garden rule shares. Catalogue order is behaviour (seed sheet, shop,
// requests and decoration placement follow it); ids are written into saves and must never change.
#include <array>
#include <span>
#include <string_view>

namespace sproutle::garden {

struct Plant {
  std::string_view id;
  std::string_view name;
  double cost;   // coins to plant one seed
  double grow;   // seconds of growth at speed 1 until ready
  double coins;  // coins of one harvest before the golden-soil bonus
  double xp;     // experience of one manual harvest
  int level;     // garden level at which the seed opens
  std::string_view color;  // main colour of the plant's art
  std::string_view hi;     // highlight colour; also the sparks of a ready plant
  std::string_view desc;
};

inline constexpr std::array<Plant, 8> plants{{
    {"moonbell", "Moonbell", 5, 20, 12, 2, 1, "#6fa8ff", "#d4e6ff", "Little blue bells that ring at night."},
    {"sunpetal", "Sunpetal", 15, 60, 40, 5, 2, "#ffc93c", "#fff0b0", "Warm as a summer morning."},
    {"glowshroom", "Glowshroom", 40, 180, 120, 12, 3, "#4fe3d0", "#c9fff6", "Mushrooms that glow in the dark."},
    {"crystalrose", "Crystal Rose", 100, 360, 300, 25, 5, "#ff6fcf", "#ffd1f0", "Petals of pink crystal."},
    {"starfruit", "Starfruit", 250, 720, 800, 50, 7, "#ffb347", "#fff1cc", "A small tree with star-shaped fruit."},
    {"dragonlily", "Dragon Lily", 600, 1500, 2000, 100, 9, "#ff5d4f", "#ffc0b0",
     "Flame-red petals, warm to the touch."},
    {"cloudcotton", "Cloud Cotton", 1500, 2700, 5200, 180, 12, "#e8f1ff", "#ffffff", "Soft puffs picked from the sky."},
    {"rainbow", "Rainbow Orchid", 4000, 5400, 14000, 350, 15, "#a46cff", "#e8d8ff",
     "Every colour at once. The rarest bloom."},
}};

inline constexpr double canCosts[] = {120, 900, 6000, 40000};
inline constexpr double sprinklerCosts[] = {600, 4000, 25000, 150000, 900000};
inline constexpr double soilCosts[] = {1500, 9000, 60000, 350000, 2000000};
inline constexpr double fairyCosts[] = {5000, 60000, 500000, 3000000};

struct Upgrade {
  std::string_view id;
  std::string_view name;
  std::string_view desc;
  std::span<const double> costs;  // entry k: the price of going from upgrade level k to k + 1
  int max;                        // highest upgrade level, the number of costs
  int level;                      // garden level needed to buy any level of it
};

inline constexpr std::array<Upgrade, 4> upgrades{{
    {"can", "Watering can", "Watered plants grow twice as fast for longer (+30 s each level).", canCosts, 4, 2},
    {"sprinkler", "Sprinklers", "Every plant grows 10% faster per level.", sprinklerCosts, 5, 4},
    {"soil", "Golden soil", "Harvests give 10% more coins per level.", soilCosts, 5, 6},
    {"fairy", "Fairy helpers",
     "Each fairy harvests and replants ready plants for you. While you are away, each fairy brings in up to 12 "
     "harvests.",
     fairyCosts, 4, 8},
}};

struct Decoration {
  std::string_view id;
  std::string_view name;
  double cost;
  int level;
};

// A decoration's position in this list fixes its place in the scene, whatever the order of purchase.
inline constexpr std::array<Decoration, 8> decorations{{
    {"lanterns", "Paper lanterns", 2000, 4},
    {"bench", "Garden bench", 8000, 6},
    {"birdhouse", "Birdhouse", 30000, 8},
    {"fountain", "Moon fountain", 120000, 11},
    {"windmill", "Tiny windmill", 450000, 14},
    {"gazebo", "Gazebo", 1500000, 17},
    {"arch", "Crystal arch", 5000000, 20},
    {"bridge", "Rainbow bridge", 15000000, 24},
}};

// The grid is 4 columns by 5 rows; plot index = row * 4 + column, row 0 at the top.
inline constexpr int plotColumns = 4;
inline constexpr int plotRows = 5;
inline constexpr int plotSlots = 20;

// Plots open in this order, outward from the 2 x 2 block just below the centre.
inline constexpr std::array<int, plotSlots> plotUnlockOrder{9, 10, 13, 14, 5, 6, 8, 11, 12, 15,
                                                            1, 2, 4, 7, 16, 19, 0, 3, 17, 18};

inline constexpr std::array<std::string_view, 8> villagerNames{"Old Bram", "Mira", "Pip",  "Sage Lune",
                                                               "Tobin",    "Wren", "Nell", "Rowan"};

inline constexpr int startingPlots = 4;
inline constexpr double startingCoins = 30;
inline constexpr int maxLevel = 30;
inline constexpr int startingRequests = 2;
inline constexpr int levelOfThirdRequest = 3;
inline constexpr double baseWaterTime = 30;   // plus 30 s per watering-can level
inline constexpr double wateredGrowth = 2;    // growth factor while a plot is watered
inline constexpr double fairyCycle = 4;       // seconds, divided by the number of fairies
inline constexpr int fairyHarvestsPerAbsence = 12;  // per fairy
inline constexpr double awayCap = 28800;      // 8 hours
inline constexpr double catchUpStep = 2;      // seconds per replayed step of an absence

// Catalogue lookups: nullptr when the id is not in the catalogue.
const Plant* findPlant(std::string_view id);
const Upgrade* findUpgrade(std::string_view id);
const Decoration* findDecoration(std::string_view id);

// Round half up: to the nearest integer, an exact half going toward positive infinity.
double roundHalfUp(double x);

// Experience needed at garden level L to reach L + 1.
double levelCurve(int level);
// Price of the next plot when `owned` plots are owned (50 x 1.9^(n - 4) to the nearest multiple of 5).
double plotPrice(int owned);
// Coins of the menu's daily fairy gift at garden level L.
double fairyGift(int level);
// Coins of one harvest of a plant at golden-soil level k.
double harvestCoins(const Plant& plant, int soilLevel);

}  // namespace sproutle::garden
