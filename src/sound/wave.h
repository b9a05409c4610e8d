#pragma once
// The names a voice is built from: its oscillator shape and the bus it plays into.
#include <cstdint>

namespace sproutle::sound {

enum class Wave : std::uint8_t { sine, triangle, square };

// Every voice feeds one bus; both buses feed `master`, which feeds the output.
enum class Bus : std::uint8_t { sfx, mus };

struct BusGains {
  static constexpr double master = 0.8;
  static constexpr double sfx = 1.0;
  static constexpr double mus = 0.22;
};

}  // namespace sproutle::sound
