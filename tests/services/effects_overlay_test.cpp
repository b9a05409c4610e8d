/*
 * Runs the particle overlay on a headless platform and checks its particles, its sprites, the
 * surface it paints and the layer that shows it. Choosing a kind with set() builds sprites and
 * particles and starts the frame callback; each frame then moves the particles and repaints, until
 * "none", reduced motion or destruction ends it. The tests drive frames either by advancing the
 * platform or by calling frame() with a time of their own. Several tests copy the particles before
 * a step, since the overlay changes its own list in place.
 */
#include "services/effects_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/headless_platform.h"
#include "host/memory_store.h"

namespace sproutle::services {
namespace {

// The pixel checks rely on the order of these colours: the first is the base, the third the light
// and the fourth the accent.
const scene::Palette kWinter{"#5b8fd6", "#1c2f5c", "#e8f4ff", "#9fd8ff", "#ffffff"};
constexpr double kFrame = host::HeadlessPlatform::kFrameMs;

// An overlay on the headless platform with nothing else running: every frame is the overlay's own.
struct OverlayRig {
  // The member order matters: the platform is built on the store, the layers read the platform's
  // clock, and the overlay uses both, so it is created last and destroyed first. The clock lambda
  // captures this, so a rig has to stay where it was built. Reduced motion is set before the
  // overlay exists, so it applies from its first set().
  explicit OverlayRig(double width = 560, double height = 900, bool reduced = false)
      : platform(store, host::HeadlessOptions{width, height, 1}), layers([this] { return platform.monotonicMs(); }) {
    platform.setReducedMotion(reduced);
    layers.resize(width, height, 1);
    overlay = std::make_unique<EffectsOverlay>(platform, layers);
  }
  host::MemoryStore store;
  host::HeadlessPlatform platform;
  kit::Layers layers;
  std::unique_ptr<EffectsOverlay> overlay;
};

// The tolerance of three steps of an 8-bit channel leaves room for rounding when a sprite is
// painted and read back; alpha is compared too, so a half-covered edge pixel does not pass.
bool near(const host::Color& a, const host::Color& b, double tolerance = 3.0 / 255) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance &&
         std::fabs(a.a - b.a) <= tolerance;
}

host::Color rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0, 1}; }

TEST(EffectsOverlay, ParticleCountFollowsTheWindowArea) {
  struct Case {
    double w, h;
    const char* kind;
    int count;
  };
  // The expected numbers fit one particle per 26000 square pixels with a ceiling of 46: 560 x 900
  // gives 19.4, so 19, and 1196 x 1000 gives exactly 46, while 1920 x 1080 would give 79 and stays
  // at 46. Sunbeams get about 0.4 of that: 0.4 x 46 = 18.4, so 18 on the largest window.
  for (const Case& c : {Case{560, 900, "snow", 19}, Case{560, 900, "sunbeams", 8}, Case{1280, 720, "petals", 35},
                        Case{1280, 720, "sunbeams", 14}, Case{1196, 1000, "bats", 46}, Case{1920, 1080, "confetti", 46},
                        Case{3840, 2160, "sunbeams", 18}, Case{360, 520, "lanterns", 7}}) {
    OverlayRig rig(c.w, c.h);
    rig.overlay->set(c.kind, kWinter, "snowflake");
    EXPECT_EQ(rig.overlay->count(), c.count) << c.w << " x " << c.h << " " << c.kind;
    rig.platform.advance(100);
    EXPECT_EQ(rig.overlay->count(), c.count) << "the number stays while it runs";
  }
}

TEST(EffectsOverlay, EachKindMakesItsSpritesAndParticlesInItsRanges) {
  struct Case {
    const char* kind;
    std::size_t sprites;
    double rFrom, rTo, vxMax, vyFrom, vyTo;  // vy signed: rising kinds move up
  };
  // Bats fly mostly sideways, with the widest vx and a single fixed vy of 10. Lanterns and
  // sunbeams have a negative vy because y grows downwards. The radius range excludes its upper
  // end, the vy range includes both ends.
  for (const Case& c : {Case{"snow", 2, 4, 11, 9, 18, 48}, Case{"petals", 2, 6, 13, 9, 18, 48},
                        Case{"leaves", 3, 6, 13, 9, 18, 48}, Case{"bats", 4, 8, 16, 30, 10, 10},
                        Case{"lanterns", 4, 9, 17, 9, -48, -18}, Case{"stars", 4, 6, 13, 9, 18, 48},
                        Case{"confetti", 8, 6, 13, 9, 18, 48}, Case{"sunbeams", 2, 10, 24, 9, -48, -18},
                        Case{"glitter", 2, 6, 13, 9, 18, 48}}) {
    // This window reaches the ceiling of 46 particles, 18 for sunbeams, which leaves enough of
    // them to use each sprite, even the eight of confetti.
    OverlayRig rig(1920, 1080);
    rig.overlay->set(c.kind, kWinter, "star");
    EXPECT_EQ(rig.overlay->kind(), c.kind);
    EXPECT_EQ(rig.overlay->sprites().size(), c.sprites) << c.kind;
    for (const auto& sprite : rig.overlay->sprites()) {
      EXPECT_EQ(sprite.width(), 48);
      EXPECT_EQ(sprite.height(), 48);
    }
    std::vector<int> seen(c.sprites, 0);
    for (const auto& p : rig.overlay->particles()) {
      EXPECT_GE(p.r, c.rFrom) << c.kind;
      EXPECT_LT(p.r, c.rTo) << c.kind;
      EXPECT_LE(std::fabs(p.vx), c.vxMax) << c.kind;
      EXPECT_GE(p.vy, c.vyFrom) << c.kind;
      EXPECT_LE(p.vy, c.vyTo) << c.kind;
      EXPECT_GE(p.x, 0);
      EXPECT_LT(p.x, 1920);
      EXPECT_GE(p.y, 0);  // first placement: anywhere in the window
      EXPECT_LT(p.y, 1080);
      EXPECT_LE(std::fabs(p.vr), 0.75);
      ASSERT_GE(p.k, 0);
      ASSERT_LT(p.k, static_cast<int>(c.sprites));
      ++seen[p.k];
    }
    for (std::size_t k = 0; k < c.sprites; ++k) EXPECT_GT(seen[k], 0) << c.kind << " never uses sprite " << k;
  }
}

// Colour 1 of sprite k at a point its motif fixes, colour 2 at another.
TEST(EffectsOverlay, SpritesTakeTheKindsColoursInMotifThenColourOrder) {
  OverlayRig rig;
  rig.overlay->set("snow", kWinter, "snowflake");
  // The snowflake's arms meet in the middle of the 48 x 48 sprite.
  EXPECT_TRUE(near(rig.overlay->sprites()[0].pixel(24, 24), rgb(0xe8, 0xf4, 0xff)));  // light
  EXPECT_TRUE(near(rig.overlay->sprites()[1].pixel(24, 24), rgb(0x9f, 0xd8, 0xff)));  // accent

  // Gold replaces both snow colours, so neither the palette's light nor its accent is left in the
  // middle of the flakes.
  rig.overlay->set("snow", kWinter, "snowflake", true);
  EXPECT_TRUE(rig.overlay->gold());
  EXPECT_TRUE(near(rig.overlay->sprites()[0].pixel(24, 24), rgb(0xff, 0xe4, 0x8a)));
  EXPECT_TRUE(near(rig.overlay->sprites()[1].pixel(24, 24), rgb(0xe0, 0xa2, 0x25)));

  // Bats: bat then pumpkin, each in "#1a1024" then the palette's base; gold changes only colour 2.
  rig.overlay->set("bats", kWinter, "pumpkin", true);
  // The index is motif x 2 + colour: 0 and 1 are the bat, 2 and 3 the pumpkin. This is a reference
  // into the overlay, so the checks on it have to come before the next set().
  const auto& bats = rig.overlay->sprites();
  EXPECT_TRUE(near(bats[0].pixel(24, 24), rgb(0x1a, 0x10, 0x24)));
  EXPECT_TRUE(near(bats[1].pixel(24, 24), rgb(0x5b, 0x8f, 0xd6)));
  EXPECT_TRUE(near(bats[2].pixel(10, 26), rgb(0x1a, 0x10, 0x24)));  // the pumpkin's left lobe
  EXPECT_TRUE(near(bats[3].pixel(10, 26), rgb(0x5b, 0x8f, 0xd6)));
  EXPECT_TRUE(near(bats[3].pixel(24, 32), rgb(0xe0, 0xa2, 0x25)));  // the mouth in gold accent

  // The motif argument changes nothing: the kind alone picks the motifs.
  rig.overlay->set("snow", kWinter, "snowflake");
  // A copy, because the next set() replaces the sprites and the two flakes are compared
  // afterwards.
  const host::Image flake = rig.overlay->sprites()[0];
  rig.overlay->set("snow", kWinter, "pumpkin");
  const host::Image& same = rig.overlay->sprites()[0];
  EXPECT_EQ(std::memcmp(flake.data(), same.data(), static_cast<std::size_t>(flake.stride()) * flake.height()), 0);
}

TEST(EffectsOverlay, ReducedMotionHidesTheLayerForAnyKind) {
  for (const char* kind : {"snow", "petals", "leaves", "bats", "lanterns", "stars", "confetti", "sunbeams", "glitter"}) {
    OverlayRig rig(560, 900, true);
    // The request is not an error: the overlay reports "none", keeps no particles and asks for no
    // frames, so callers need no check of their own for reduced motion.
    rig.overlay->set(kind, kWinter, "star", true);
    EXPECT_EQ(rig.overlay->kind(), "none") << kind;
    EXPECT_EQ(rig.overlay->count(), 0);
    EXPECT_FALSE(rig.overlay->running());
    EXPECT_FALSE(rig.layers.visible(kEffectsLayer));
  }
}

TEST(EffectsOverlay, NoneStopsTheCallbackAndALaterKindStartsAfresh) {
  OverlayRig rig;
  EXPECT_EQ(rig.overlay->kind(), "none");
  EXPECT_FALSE(rig.layers.visible(kEffectsLayer));

  rig.overlay->set("snow", kWinter, "snowflake");
  EXPECT_TRUE(rig.overlay->running());
  EXPECT_TRUE(rig.layers.visible(kEffectsLayer));
  rig.platform.advance(500);
  // Copied before "none" empties the list, to be compared with the new particles below.
  const auto before = rig.overlay->particles();

  rig.overlay->set("none", kWinter, "snowflake");
  EXPECT_FALSE(rig.overlay->running());
  EXPECT_FALSE(rig.layers.visible(kEffectsLayer));
  EXPECT_EQ(rig.overlay->count(), 0);
  const host::Image& surface = rig.overlay->surface();
  // Hiding the layer is not enough, the pixels must be cleared as well, or old flakes would still
  // be on the surface when it is shown again. Every third pixel in each direction is sampled to
  // keep the scan short.
  for (int y = 0; y < surface.height(); y += 3)
    for (int x = 0; x < surface.width(); x += 3) ASSERT_EQ(surface.pixel(x, y).a, 0) << x << ", " << y;

  rig.platform.advance(500);
  rig.overlay->set("snow", kWinter, "snowflake");
  EXPECT_TRUE(rig.overlay->running());
  EXPECT_TRUE(rig.layers.visible(kEffectsLayer));
  // Fatal on a mismatch, because the loop below reads the new list with indexes taken from the old
  // one.
  ASSERT_EQ(rig.overlay->count(), 19);
  int same = 0;
  for (std::size_t i = 0; i < before.size(); ++i) same += before[i].x == rig.overlay->particles()[i].x;
  EXPECT_EQ(same, 0) << "fresh particles";
  rig.platform.advance(kFrame);
  EXPECT_NE(rig.overlay->particles()[0].y, 0);
}

TEST(EffectsOverlay, AFrameMovesSwaysAndTurnsEachParticle) {
  OverlayRig rig;
  rig.overlay->set("snow", kWinter, "snowflake");
  const auto before = rig.overlay->particles();
  const double t0 = rig.platform.monotonicMs();
  // Calling frame() directly fixes the step at exactly 10 ms. The phase advances first and the
  // sway uses the new phase, so swapping the two would change x. A flake with vy 30 falls by 30 x
  // 0.01 = 0.3 px.
  rig.overlay->frame(t0 + 10);  // 10 ms
  const auto& after = rig.overlay->particles();
  for (std::size_t i = 0; i < before.size(); ++i) {
    const auto& p = before[i];
    const double ph = p.ph + 0.01;
    EXPECT_DOUBLE_EQ(after[i].ph, ph);
    EXPECT_DOUBLE_EQ(after[i].x, p.x + (p.vx + 12 * std::sin(1.3 * ph)) * 0.01);
    EXPECT_DOUBLE_EQ(after[i].y, p.y + p.vy * 0.01);
    EXPECT_DOUBLE_EQ(after[i].rot, p.rot + p.vr * 0.01);
  }
  // A long gap between frames moves by at most 50 ms.
  const auto gapBefore = rig.overlay->particles();
  // Three seconds have passed, yet a flake with vy 48 may move by 48 x 0.05 = 2.4 px and not by
  // 144, so a stall does not make the particles jump.
  rig.overlay->frame(t0 + 10 + 3000);
  for (std::size_t i = 0; i < gapBefore.size(); ++i) {
    if (rig.overlay->particles()[i].y < gapBefore[i].y) continue;  // recycled at the top
    EXPECT_NEAR(rig.overlay->particles()[i].y, gapBefore[i].y + gapBefore[i].vy * 0.05, 1e-9);
  }
}

TEST(EffectsOverlay, ParticlesLeavingTheWindowComeBackAtTheirEntryEdge) {
  for (const char* kind : {"snow", "lanterns", "sunbeams", "bats"}) {
    const bool rises = std::string(kind) == "lanterns" || std::string(kind) == "sunbeams";
    OverlayRig rig(560, 900);
    rig.overlay->set(kind, kWinter, "star");
    rig.platform.advance(kFrame);
    const int count = rig.overlay->count();

    // A smaller window: particles keep their places and number until the next frame.
    rig.overlay->size(300, 400);
    const auto before = rig.overlay->particles();
    EXPECT_EQ(rig.overlay->count(), count);
    rig.platform.advance(kFrame);
    ASSERT_EQ(rig.overlay->count(), count) << kind;
    int recycled = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
      const auto& p = before[i];
      const auto& now = rig.overlay->particles()[i];
      // A particle is recycled once it is more than 40 px past the side or 30 px past the bottom.
      // The extra pixel covers the drift of one frame, so a particle that could slip back inside
      // the limit is not counted as outside.
      const bool outside = p.x > 300 + 40 + 1 || p.y > 400 + 30 + 1;  // beyond reach of one frame's drift
      if (!outside) continue;
      ++recycled;
      // The entry edge lies 20 px beyond the window, above it for falling kinds and below it for
      // rising ones: 400 + 20 = 420. That is inside the 30 px limit, so a new arrival is not
      // recycled again at once.
      EXPECT_EQ(now.y, rises ? 420 : -20) << kind << " particle " << i;
      EXPECT_GE(now.x, 0);
      EXPECT_LT(now.x, 300);
    }
    EXPECT_GT(recycled, 0) << kind;
    for (const auto& p : rig.overlay->particles()) {
      EXPECT_LE(p.x, 340);
      EXPECT_LE(p.y, 430);
    }
  }
}

TEST(EffectsOverlay, AfterALongHideParticlesContinueFromWhereTheyWere) {
  OverlayRig rig;
  rig.overlay->set("snow", kWinter, "snowflake");
  rig.platform.advance(1000);
  const auto before = rig.overlay->particles();

  rig.platform.hide();
  // The rig has no view around the overlay, so the test passes on the platform's hide and show
  // itself.
  rig.overlay->onHidden();
  // A frame that reaches the hidden overlay moves and draws nothing.
  rig.overlay->frame(rig.platform.monotonicMs() + 20);
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(rig.overlay->particles()[i].y, before[i].y);

  rig.platform.advance(10 * 60 * 1000);
  rig.platform.show();
  rig.overlay->onVisible();
  rig.platform.advance(kFrame);
  for (std::size_t i = 0; i < before.size(); ++i) {
    const auto& p = before[i];
    const auto& now = rig.overlay->particles()[i];
    // At most one display refresh of drift: the time hidden counts for nothing.
    EXPECT_LE(std::fabs(now.y - p.y), std::fabs(p.vy) * kFrame / 1000 + 1e-9) << i;
    EXPECT_GT(std::fabs(now.y - p.y), 0) << i;
  }
}

// Particles that stay on the same pixels are neither wiped nor drawn again: the surface must still
// be the one a whole redraw gives, and the reported changes must hold every pixel that changed.
TEST(EffectsOverlay, RedrawingOnlyWhatMovedGivesTheSurfaceOfAWholeRedraw) {
  for (const char* kind : {"snow", "bats", "lanterns", "confetti"}) {
    // Both rigs get the same calls in the same order, because the comparison byte by byte holds
    // only while their particles are identical. The second rig repaints everything and serves as
    // the reference.
    OverlayRig partial, whole;
    partial.overlay->set(kind, kWinter, "star");
    whole.overlay->set(kind, kWinter, "star");
    whole.overlay->drawWhole(true);
    std::vector<unsigned char> before;
    int width = 0, height = 0;
    for (int frame = 0; frame < 150; ++frame) {
      if (frame == 70) {  // a smaller window: particles outside it come back at their edge
        partial.overlay->size(420, 640);
        whole.overlay->size(420, 640);
      }
      partial.platform.advance(kFrame);
      whole.platform.advance(kFrame);
      // Gathers this frame's changes, which are read from changes() below; skipping it would leave
      // them out of step with the surface.
      partial.layers.update();
      const host::Image& a = partial.overlay->surface();
      const host::Image& b = whole.overlay->surface();
      ASSERT_EQ(a.width(), b.width());
      ASSERT_EQ(a.height(), b.height());
      for (int y = 0; y < a.height(); ++y) {
        ASSERT_EQ(std::memcmp(a.data() + y * a.stride(), b.data() + y * b.stride(), a.width() * 4), 0)
            << kind << ": frame " << frame << ", row " << y;
      }
      // Without an earlier surface of the same size there is nothing to compare with. That is so
      // on frame 0 and again on frame 70, where the window shrinks.
      if (a.width() == width && a.height() == height) {
        std::vector<char> reported(static_cast<std::size_t>(width) * height, 0);
        for (const kit::Rect& r : partial.layers.changes()) {
          // Rounded outwards, because a rectangle that covers part of a pixel may change it: x
          // 10.3 with width 5.2 ends at 15.5 and so covers pixels 10 to 15.
          const int x0 = std::max(0, static_cast<int>(std::floor(r.x)));
          const int y0 = std::max(0, static_cast<int>(std::floor(r.y)));
          const int x1 = std::min(width, static_cast<int>(std::ceil(r.x + r.w)));
          const int y1 = std::min(height, static_cast<int>(std::ceil(r.y + r.h)));
          for (int y = y0; y < y1; ++y) std::fill_n(reported.begin() + y * width + x0, std::max(0, x1 - x0), 1);
        }
        for (int y = 0; y < height; ++y) {
          const unsigned char* now = a.data() + y * a.stride();
          // The saved copy is packed without padding, so its rows are width x 4 bytes apart, while
          // the surface's rows are a stride apart.
          const unsigned char* was = before.data() + y * width * 4;
          if (std::memcmp(now, was, width * 4) == 0) continue;
          for (int x = 0; x < width; ++x) {
            if (std::memcmp(now + x * 4, was + x * 4, 4) == 0 || reported[y * width + x]) continue;
            FAIL() << kind << ": frame " << frame << " changed " << x << ", " << y << " unreported";
          }
        }
      }
      width = a.width(), height = a.height();
      before.resize(static_cast<std::size_t>(width) * height * 4);
      for (int y = 0; y < height; ++y) std::memcpy(before.data() + y * width * 4, a.data() + y * a.stride(), width * 4);
    }
  }
}

TEST(EffectsOverlay, DrawsEachParticleAtTheKindsOpacityAndLetsPressesThrough) {
  OverlayRig rig(800, 600);
  rig.overlay->set("sunbeams", kWinter, "sun");
  rig.platform.advance(kFrame);
  // The sun's disc fills the middle of each sprite; sunbeams are drawn at 0.22.
  double faintest = 1;
  int probed = 0;
  for (const auto& p : rig.overlay->particles()) {
    if (p.x < 1 || p.y < 1 || p.x > 799 || p.y > 599) continue;
    const double a = rig.overlay->surface().pixel(static_cast<int>(p.x), static_cast<int>(p.y)).a;
    EXPECT_GE(a, 0.2);
    // Overlapping discs add up, two of them to 1 - 0.78 x 0.78 = 0.39, so the opacity of a single
    // sunbeam shows in the faintest probe and not in the average.
    faintest = std::min(faintest, a);
    ++probed;
  }
  ASSERT_GT(probed, 0);
  EXPECT_NEAR(faintest, 0.22, 0.02);

  const auto& p = rig.overlay->particles()[0];
  // The press lands in the middle of a particle, where a layer that took input would be most
  // likely to claim it.
  EXPECT_FALSE(rig.layers.pointerDown(p.x, p.y).taken);
}

TEST(EffectsOverlay, TheLogicalSurfaceIsScaledUpWhenComposed) {
  OverlayRig rig(400, 300);
  rig.layers.resize(400, 300, 2);
  rig.overlay->set("snow", kWinter, "snowflake");
  rig.platform.advance(kFrame);
  EXPECT_EQ(rig.overlay->surface().width(), 400);
  EXPECT_EQ(rig.overlay->surface().height(), 300);

  host::Image frame(800, 600);
  // The canvas gets no scale of its own, so the doubling has to come from the layers, which were
  // resized to scale 2.
  host::Canvas canvas(frame);
  rig.layers.compose(canvas);
  int shown = 0;
  for (const auto& p : rig.overlay->particles()) {
    if (p.x < 1 || p.y < 1 || p.x > 399 || p.y > 299) continue;
    const host::Color logical = rig.overlay->surface().pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    const host::Color device = frame.pixel(static_cast<int>(2 * p.x), static_cast<int>(2 * p.y));
    // Probes only where the sprite is clearly opaque. The limit for the composed pixel is lower,
    // because scaling up blends neighbouring pixels.
    if (logical.a > 0.5) {
      EXPECT_GT(device.a, 0.3) << p.x << ", " << p.y;
      ++shown;
    }
  }
  EXPECT_GT(shown, 0);
}

TEST(EffectsOverlay, SizeResizesTheSurfaceToTheLogicalWindow) {
  OverlayRig rig;
  rig.overlay->set("petals", kWinter, "blossom");
  // Resizing keeps the running particles; the number is worked out anew in set(), so it stays at
  // 19 here although the window now has room for 35.
  rig.overlay->size(1280, 720);
  EXPECT_EQ(rig.overlay->surface().width(), 1280);
  EXPECT_EQ(rig.overlay->surface().height(), 720);
  EXPECT_EQ(rig.overlay->count(), 19);
  // The next set counts for the new size.
  rig.overlay->set("petals", kWinter, "blossom");
  EXPECT_EQ(rig.overlay->count(), 35);
}

TEST(EffectsOverlay, LeavingTakesItsLayerAndCallbackAway) {
  OverlayRig rig;
  rig.overlay->set("snow", kWinter, "snowflake");
  // Platform and layers outlive the overlay here, so a callback or layer left behind would reach a
  // destroyed object on the next frame.
  rig.overlay.reset();
  EXPECT_FALSE(rig.layers.visible(kEffectsLayer));
  rig.platform.advance(100);  // no callback into the gone overlay
}

}  // namespace
}  // namespace sproutle::services
