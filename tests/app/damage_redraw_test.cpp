// Only what changed is drawn again and shown. Every frame must come out exactly as a frame drawn
// whole: a second game, given the same garden, input and moments, draws every frame whole, and the
// two are compared pixel for pixel over a minute of play, with the season's effect drifting over
// it, the coin count changing, a sheet, a services panel and toasts.
#include <gtest/gtest.h>
#include "test_paths.h"

#include <cstring>
#include <functional>
#include <string>

#include "app/frame_driver.h"
#include "game_fixture.h"
#include "garden/catalogue.h"
#include "scene/scene.h"

namespace sproutle::app::testing {
namespace {

// 21:00 local: the night tint and the fireflies are out.
constexpr double kEveningMs = 1773176400000;

// Every plot planted at different stages, some ready, four fairies, every decoration.
garden::Garden busyGarden() {
  garden::Garden g(77);
  g.s.level = 20;
  g.s.coins = 5e6;
  for (int i = 0; i < garden::plotSlots; ++i) g.s.plots[i] = garden::Plot{};
  for (const auto& u : garden::upgrades) g.s.perks.push_back({std::string(u.id), u.max});
  for (const auto& d : garden::decorations) g.s.decor.push_back(std::string(d.id));
  for (int i = 0; i < garden::plotSlots; ++i) {
    if (i == 6) continue;  // an empty plot: pressing it opens the seeds
    const auto& plant = garden::plants[i % 3];
    g.plant(i, plant.id);
    g.s.plots[i]->grown = plant.grow * (i % 4) / 3;
  }
  g.events.clear();
  return g;
}

struct Twin {
  explicit Twin(double width, double height, double scale, bool whole)
      : rig(host::HeadlessOptions{width, height, scale, kEveningMs}) {
    rig.start(true);
    rig.flow->frames().drawWholeFrames(whole);
    rig.platform->advance(2000);  // past the splash
    rig.flow->useGarden(busyGarden());
    rig.services->close();  // the daily gift waits
    rig.flow->ui().close();
    rig.flow->enter();
  }
  GameRig rig;
};

// The first pixel where the two frames differ, or an empty text.
std::string firstDifference(const host::Image& a, const host::Image& b) {
  if (a.width() != b.width() || a.height() != b.height()) return "the frames differ in size";
  for (int y = 0; y < a.height(); ++y) {
    if (std::memcmp(a.data() + y * a.stride(), b.data() + y * b.stride(), static_cast<std::size_t>(a.width()) * 4) == 0) {
      continue;
    }
    for (int x = 0; x < a.width(); ++x) {
      const auto* p = reinterpret_cast<const std::uint32_t*>(a.data() + y * a.stride()) + x;
      const auto* q = reinterpret_cast<const std::uint32_t*>(b.data() + y * b.stride()) + x;
      if (*p != *q) return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  }
  return {};
}

class DamageRedraw : public ::testing::Test {
 protected:
  explicit DamageRedraw(double scale = 1.5) : partial{400, 640, scale, false}, whole{400, 640, scale, true} {}
  // Both games do the same thing at the same moment.
  void both(const std::function<void(GameRig&)>& act) {
    act(partial.rig);
    act(whole.rig);
  }
  // Runs frame by frame, comparing every frame; false (with a report) at the first difference.
  bool play(double ms, const std::string& what) {
    for (double t = 0; t < ms; t += host::HeadlessPlatform::kFrameMs) {
      both([](GameRig& rig) { rig.platform->advance(host::HeadlessPlatform::kFrameMs); });
      ++frames;
      const host::Image& frame = partial.rig.platform->lastFrame();
      if (partial.rig.flow->frames().damage().area() < static_cast<long long>(frame.width()) * frame.height()) {
        ++partialFrames;
      }
      const std::string difference =
          firstDifference(partial.rig.platform->lastFrame(), whole.rig.platform->lastFrame());
      if (!difference.empty()) {
        const std::string out = sproutle::test_paths::outDir() + "/damage-";
        partial.rig.platform->lastFrame().writePng(out + "partial.png");
        whole.rig.platform->lastFrame().writePng(out + "whole.png");
        ADD_FAILURE() << what << ", frame " << frames << ": " << difference;
        return false;
      }
    }
    return true;
  }
  void tap(const scene::Point& at) {
    both([&](GameRig& rig) {
      rig.platform->pointerDown(at.x, at.y);
      rig.platform->pointerUp(at.x, at.y);
    });
  }
  scene::Point plot(int i) { return partial.rig.flow->scene().plotCenter(i); }

  Twin partial;
  Twin whole;
  int frames = 0;
  int partialFrames = 0;  // frames drawn again only in part
};

TEST_F(DamageRedraw, AMinuteOfPlayMatchesFramesDrawnWhole) {
  // The season's effect drifts over everything, a painter layer reporting what it drew.
  ASSERT_EQ(partial.rig.services->effectKind(), "petals");
  ASSERT_TRUE(play(3000, "fairies at work"));
  ASSERT_GT(partial.rig.flow->garden().s.total, 0) << "the fairies harvested nothing";

  // Hovering the tools, then harvesting by hand: floating texts and sparks.
  for (double x = 20; x < 400; x += 45) both([&](GameRig& rig) { rig.platform->pointerMove(x, 600); });
  ASSERT_TRUE(play(500, "hovering"));
  for (int i = 0; i < garden::plotSlots; ++i) {
    if (partial.rig.flow->garden().ready(i)) tap(plot(i));
  }
  ASSERT_TRUE(play(1500, "harvests"));

  // The seed sheet over an empty plot: it slides in, its plot is marked, it scrolls, it closes.
  tap(plot(6));
  ASSERT_TRUE(partial.rig.flow->ui().sheetOpen());
  ASSERT_TRUE(play(800, "the sheet opening"));
  both([](GameRig& rig) { rig.platform->wheel(200, 560, 120); });
  ASSERT_TRUE(play(600, "the sheet scrolling"));
  both([](GameRig& rig) { rig.platform->keyDown("Escape"); });
  ASSERT_TRUE(play(800, "the sheet closing"));

  // A services panel over its dimmed backdrop: it opens, scrolls, changes tab and closes.
  both([](GameRig& rig) { rig.services->open("shop"); });
  ASSERT_EQ(partial.rig.services->panel(), "shop");
  ASSERT_TRUE(play(800, "the shop opening"));
  both([](GameRig& rig) { rig.platform->wheel(200, 500, 200); });
  ASSERT_TRUE(play(600, "the shop scrolling"));
  both([](GameRig& rig) { rig.services->act("tab", "fx"); });
  ASSERT_TRUE(play(600, "the shop's effects"));
  both([](GameRig& rig) { rig.services->close(); });
  ASSERT_TRUE(play(600, "the shop closing"));

  // Toasts slide in and out over the moving garden.
  both([](GameRig& rig) { rig.flow->ui().toast("A toast over the garden", "coin"); });
  ASSERT_TRUE(play(4000, "a toast"));

  // The menu dims the garden; back in the garden; a new window size.
  both([](GameRig& rig) { rig.flow->ui().onMenu(); });
  ASSERT_TRUE(play(1500, "the menu"));
  both([](GameRig& rig) {
    rig.flow->ui().close();
    rig.flow->enter();
  });
  ASSERT_TRUE(play(1000, "back in the garden"));
  both([](GameRig& rig) { rig.platform->resize(460, 700, 1.5); });
  ASSERT_TRUE(play(1500, "after a resize"));

  // The rest of the minute: fairies, sparks and growing bars.
  ASSERT_TRUE(play(45000, "the rest of the minute"));
  // Most frames were drawn in part: the comparison above was a comparison of parts with wholes.
  EXPECT_GT(partialFrames, frames / 2);
}

// At scale 1 the season's effect is laid over the frame straight from its own surface.
class DamageRedrawAtScaleOne : public DamageRedraw {
 protected:
  DamageRedrawAtScaleOne() : DamageRedraw(1) {}
};

TEST_F(DamageRedrawAtScaleOne, SnowAndHarvestsMatchFramesDrawnWhole) {
  both([](GameRig& rig) {
    rig.services->effects()->set("snow", scene::Palette{"#ffffff", "#dddddd", "#ffffff", "#aaccff", "#ffffff"}, "");
  });
  ASSERT_TRUE(play(3000, "snow over the fairies"));
  for (int i = 0; i < garden::plotSlots; ++i) {
    if (partial.rig.flow->garden().ready(i)) tap(plot(i));
  }
  ASSERT_TRUE(play(1500, "harvests in the snow"));
  both([](GameRig& rig) { rig.platform->resize(460, 700, 1); });
  ASSERT_TRUE(play(1500, "after a resize"));
  both([](GameRig& rig) { rig.platform->resize(460, 700, 2); });
  ASSERT_TRUE(play(1000, "at scale 2"));
  both([](GameRig& rig) { rig.platform->resize(460, 700, 1); });
  ASSERT_TRUE(play(1000, "back at scale 1"));
  EXPECT_GT(partialFrames, frames / 2);
}

TEST(DamageRedrawAlone, DrawsAndShowsOnlyWhatChanged) {
  GameRig rig(host::HeadlessOptions{560, 900, 2});
  rig.start();
  rig.platform->advance(2000);
  garden::Garden still(5);  // nothing planted, no fairies, in daylight
  rig.flow->useGarden(still);
  rig.flow->ui().close();
  rig.flow->enter();
  rig.platform->advance(3000);  // the interface's slides and fades end

  // Nothing moves: nothing is drawn or shown.
  const int presented = rig.platform->presentCount();
  rig.platform->advance(1000);
  EXPECT_EQ(rig.platform->presentCount(), presented);

  // A floating text over one plot: only a small part of the window is shown again.
  rig.flow->scene().pop(9, "+5");
  rig.platform->advance(host::HeadlessPlatform::kFrameMs);
  EXPECT_EQ(rig.platform->presentCount(), presented + 1);
  EXPECT_GT(rig.platform->lastChangedArea(), 0);
  EXPECT_LT(rig.platform->lastChangedArea(), 1120 * 1800 / 10);

  // A new size damages everything.
  rig.platform->advance(2000);
  rig.platform->resize(600, 900, 2);
  rig.platform->advance(host::HeadlessPlatform::kFrameMs);
  EXPECT_EQ(rig.platform->lastChangedArea(), 1200 * 1800);

  // Hidden, nothing is drawn; shown again, frames run on.
  rig.platform->hide();
  const int beforeHiding = rig.platform->presentCount();
  rig.platform->advance(1000);
  EXPECT_EQ(rig.platform->presentCount(), beforeHiding);
}

// The interface's layers damage only where they change: a services panel that has settled over its
// dimmed backdrop draws nothing more, a new coin count draws only the HUD again, and a drifting
// effect draws only around its particles.
TEST(DamageRedrawAlone, LayersDamageOnlyWhereTheyChange) {
  GameRig rig(host::HeadlessOptions{560, 900, 2});
  rig.start(true);
  rig.platform->advance(2000);
  rig.flow->useGarden(garden::Garden(5));  // nothing planted, no fairies, in daylight
  rig.services->close();
  rig.flow->ui().close();
  rig.flow->enter();
  rig.services->effects()->set("none", scene::Palette{}, "");
  rig.platform->advance(3000);
  const long long window = 1120 * 1800;

  rig.services->open("shop");
  rig.platform->advance(3000);  // the panel has slid in
  const int presented = rig.platform->presentCount();
  rig.platform->advance(1000);
  EXPECT_EQ(rig.platform->presentCount(), presented) << "a still panel draws nothing";
  rig.services->close();
  rig.platform->advance(3000);

  rig.flow->changeGarden([](garden::Garden& g) { g.s.coins += 1234; });
  rig.platform->advance(host::HeadlessPlatform::kFrameMs);
  EXPECT_GT(rig.platform->lastChangedArea(), 0);
  EXPECT_LT(rig.platform->lastChangedArea(), window / 10) << "a new coin count";

  rig.services->effects()->set("snow", scene::Palette{"#ffffff", "#dddddd", "#ffffff", "#aaccff", "#ffffff"}, "");
  rig.platform->advance(1000);
  const int before = rig.platform->presentCount();
  rig.platform->advance(2 * host::HeadlessPlatform::kFrameMs);
  EXPECT_GT(rig.platform->presentCount(), before) << "snow moves every frame";
  EXPECT_GT(rig.platform->lastChangedArea(), 0);
  EXPECT_LT(rig.platform->lastChangedArea(), window / 2) << "snow";
}

}  // namespace
}  // namespace sproutle::app::testing
