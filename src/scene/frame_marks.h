#pragma once
// Where the Scene drew its moving parts, frame by frame, so that a frame knows which pixels may
// differ from the one before: a lasting part (a plot's plant, its bar, the ornament) damages where
// it was and where it is only when it moved or its look changed; a passing part (a spark, a
// floating text, a fairy, a firefly) damages where it was and where it is every frame.
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "garden/catalogue.h"
#include "host/pixel_region.h"

namespace sproutle::scene {

// Sums up everything that sets a part's pixels, as one number.
class LookSum {
 public:
  LookSum& add(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return mix(bits);
  }
  LookSum& add(const void* p) { return mix(reinterpret_cast<std::uintptr_t>(p)); }
  LookSum& add(std::uint64_t v) { return mix(v); }
  std::uint64_t value() const { return sum_; }

 private:
  LookSum& mix(std::uint64_t v) {
    sum_ ^= v + 0x9e3779b97f4a7c15ull + (sum_ << 6) + (sum_ >> 2);
    return *this;
  }
  std::uint64_t sum_ = 0xcbf29ce484222325ull;
};

// The lasting parts, each in its own slot.
enum class Part { Selection, Glow, Plant, Bar };
inline constexpr int kPartsPerPlot = 4;
inline constexpr int kOrnamentSlot = garden::plotSlots * kPartsPerPlot;
inline constexpr int kSlots = kOrnamentSlot + 1;
inline constexpr int slotOf(int plot, Part part) { return plot * kPartsPerPlot + static_cast<int>(part); }

class FrameMarks {
 public:
  FrameMarks() {
    passing_.reserve(256);
    passedBefore_.reserve(256);
  }
  // A lasting part drawn this frame in `where` (device pixels).
  void keep(int slot, const host::PixelRect& where, std::uint64_t look) { now_[slot] = {true, where, look}; }
  // A passing part drawn this frame in `where`.
  void pass(const host::PixelRect& where) {
    if (!where.empty()) passing_.push_back(where);
  }
  // Adds what may differ from the frame before to `damage`, and starts the next frame.
  void settle(host::PixelRegion& damage);

 private:
  struct Mark {
    bool drawn = false;
    host::PixelRect where;
    std::uint64_t look = 0;
  };
  std::array<Mark, kSlots> before_{}, now_{};
  std::vector<host::PixelRect> passing_, passedBefore_;
};

}  // namespace sproutle::scene
