#pragma once
// Mulberry32: the garden's own seeded generator. Its state is saved with the garden, so the same
// seed and the same actions always give the same requests. Looks and sounds never touch it.
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace sproutle::garden {

class Mulberry32 {
 public:
  // A seed of 0 would be a dull start, so a new generator begins at 1 instead.
  explicit Mulberry32(std::uint32_t seed = 1) : s_(seed == 0 ? 1 : seed) {}

  std::uint32_t state() const { return s_; }
  // Restoring a saved garden: taken as is, 0 included.
  void setState(std::uint32_t value) { s_ = value; }

  // The next number in [0, 1).
  double next() {
    s_ += 0x6D2B79F5u;
    std::uint32_t e = s_;
    e = (e ^ (e >> 15)) * (e | 1u);
    e ^= e + (e ^ (e >> 7)) * (e | 61u);
    return static_cast<double>(e ^ (e >> 14)) / 4294967296.0;
  }

  bool chance(double p) { return next() < p; }

  // Index of a uniformly picked entry of a list of `count` entries.
  std::size_t pickIndex(std::size_t count) { return static_cast<std::size_t>(std::floor(next() * count)); }

  template <typename List>
  const auto& pick(const List& list) {
    return list[pickIndex(list.size())];
  }

  bool operator==(const Mulberry32&) const = default;

 private:
  std::uint32_t s_;
};

}  // namespace sproutle::garden
