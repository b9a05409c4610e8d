/*
 * Checks where fairies fly, when the scene's sprites are rebuilt and how a worn ornament is drawn.
 * Flight is tested as a plain function of fairy number and time, while the other tests go through
 * a rig whose layout has to run before sprites or pictures are asked for. At 560 x 900 the layout
 * gives cells of 106 with the grid's corner at (68, 256), and the probed positions follow from
 * these. Pictures are drawn at time 0, so nothing has moved yet.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scene/fairy.h"
#include "scene/scene_fixture.h"

namespace sproutle::scene {
namespace {

using testing::SceneRig;

struct FlightCase {
  int e;
  double time;
  double x, y;  // in cells from the grid's corner
  int frame;
};

class FairyFlight : public ::testing::TestWithParam<FlightCase> {};

// The cell is 100 and the corner (50, 200), unequal so that swapped axes show up. Fairy 0 at time
// 0 is at x = 50 + 368 = 418 and y = 200 + 250 = 450.
TEST_P(FairyFlight, TracesItsFigureAroundTheGridCentre) {
  const FlightCase& c = GetParam();
  const FairyPlace place = fairyPlace(c.e, c.time, 100, 50, 200);
  EXPECT_NEAR(place.x, 50 + 100 * c.x, 1e-9);
  EXPECT_NEAR(place.y, 200 + 100 * c.y, 1e-9);
  EXPECT_EQ(place.frame, c.frame);
}

// With g as the fairy's angle, x is 2 + 1.68 cos g and y is 2.5 + 2 sin 1.7g, around the middle of
// a grid of 4 by 5 cells. The wings beat 12 times a second between two frames, starting at the
// fairy's number: fairy 3 after 2 seconds is at beat 24 + 3 = 27, which is odd, so frame 1.
INSTANTIATE_TEST_SUITE_P(
    Fairies, FairyFlight,
    ::testing::Values(FlightCase{0, 0, 2 + 1.68, 2.5, 0},
                      // g = 2.1 for fairy 1 at time 0; its wings are one beat ahead.
                      FlightCase{1, 0, 2 + 1.68 * std::cos(2.1), 2.5 + 2 * std::sin(1.7 * 2.1), 1},
                      // 1/12 s later fairy 0 has turned by 0.5/12 and beaten its wings once.
                      FlightCase{0, 1.0 / 12, 2 + 1.68 * std::cos(0.5 / 12), 2.5 + 2 * std::sin(1.7 * 0.5 / 12), 1},
                      // Fairy 3 flies faster: 0.89 rad a second from 6.3.
                      FlightCase{3, 2, 2 + 1.68 * std::cos(2 * 0.89 + 6.3), 2.5 + 2 * std::sin(1.7 * (2 * 0.89 + 6.3)),
                                 1}));

TEST(Fairies, OneDrawnPerLevelOfTheFairyUpgrade) {
  // Fairy 0 at time 0 hovers at (ox + 3.68c, oy + 2.5c) = (458.08, 521) at 560 x 900: its body
  // shows only when the garden has fairies.
  auto bodyPixel = [](int fairies) {
    SceneRig rig;
    rig.scene.layout(560, 900, 118, 92, 1);
    garden::Garden garden;
    if (fairies > 0) garden.s.perks.push_back({"fairy", fairies});
    host::Image frame(560, 900);
    host::Canvas canvas(frame);
    rig.scene.render(canvas, garden, 560, 900, 1, 0, -1, "");
    return frame.pixel(458, 521);
  };
  EXPECT_TRUE(testing::near(bodyPixel(1), testing::rgb(0xff, 0xf6, 0xc9), 12.0 / 255));
  // The tolerance is wider here so that the bare garden must differ clearly from the body colour,
  // not just by a shade.
  EXPECT_FALSE(testing::near(bodyPixel(0), testing::rgb(0xff, 0xf6, 0xc9), 40.0 / 255));
}

TEST(SceneSprites, AreRebuiltOnlyWhenTheirKeyChanges) {
  SceneRig rig;
  rig.scene.layout(560, 900, 118, 92, 2);
  const SceneSprites& first = rig.scene.getSprites(2, 66);
  EXPECT_EQ(first.key, (SpritesKey{106, 2, 66}));
  // The same pixel address after a second call with the same key shows that the sprites were kept,
  // not redrawn alike.
  const unsigned char* glowPixels = first.glow.data();
  EXPECT_EQ(rig.scene.getSprites(2, 66).glow.data(), glowPixels);
  EXPECT_EQ(first.glow.width(), 255);  // ceil(127.2 x 2)
  EXPECT_EQ(first.decor.size(), 8u);
  EXPECT_EQ(first.decor.at("bridge").width(), 172);  // ceil(85.8 x 2)

  const SceneSprites& smaller = rig.scene.getSprites(2, 60);
  EXPECT_EQ(smaller.key, (SpritesKey{106, 2, 60}));
  // The bridge is 1.3 times the last number of the key: 1.3 x 60 x 2 = 156, with nothing to round
  // up.
  EXPECT_EQ(smaller.decor.at("bridge").width(), 156);
}

struct MotifCall {
  std::string motif, c1, c2;
  double x = 0, y = 0, s = 0;
  int calls = 0;
};

TEST(Ornament, HandsItsMotifToThePainterAboveTheBedCorner) {
  SceneRig rig;
  rig.scene.layout(560, 900, 118, 92, 1);
  // Shared with the painter, which the scene keeps, so the record lives as long as either of them
  // needs it.
  auto call = std::make_shared<MotifCall>();
  rig.scene.setMotifPainter([call](host::Canvas&, const std::string& motif, double x, double y, double s,
                                   const std::string& c1, const std::string& c2) {
    *call = {motif, c1, c2, x, y, s, call->calls + 1};
  });
  rig.scene.ornament = Ornament{"candy-ornament", "heart", "#ff8fc8", "#7fd7ff", "#ffe0f2"};
  garden::Garden garden;
  host::Image frame(560, 900);
  host::Canvas canvas(frame);
  rig.scene.render(canvas, garden, 560, 900, 1, 0, -1, "");

  // The record holds the latest call, so the values below are meaningful only if there was exactly
  // one.
  ASSERT_EQ(call->calls, 1);
  EXPECT_EQ(call->motif, "heart");
  EXPECT_EQ(call->c1, "#ff8fc8");
  EXPECT_EQ(call->c2, "#7fd7ff");
  // The cell would allow 44.52, so here the window's width sets the size.
  const double s = std::min(0.42 * 106, 0.07 * 560);  // 39.2
  EXPECT_DOUBLE_EQ(call->s, s);
  // 68 - 5.3 + 7.84 = 70.54, and below it 256 - 79.5 = 176.5. The pixel tests that follow use this
  // centre.
  EXPECT_DOUBLE_EQ(call->x, 68 - 0.05 * 106 + 0.2 * s);
  EXPECT_DOUBLE_EQ(call->y, 256 - 0.75 * 106);  // time 0: no bob yet
}

// No painter is set here, so this covers the scene's own drawing of the motif, which the recording
// painter above replaces.
TEST(Ornament, AWornOrnamentShowsItsMotif) {
  SceneRig rig;
  rig.scene.layout(560, 900, 118, 92, 1);
  rig.scene.ornament = Ornament{"candy-ornament", "heart", "#ff0000", "#0000ff", "#ffffff"};
  garden::Garden garden;
  host::Image frame(560, 900);
  host::Canvas canvas(frame);
  rig.scene.render(canvas, garden, 560, 900, 1, 0, -1, "");
  // The heart's middle, 0.2 s below the ornament's centre (70.54, 176.5) with s = 39.2.
  EXPECT_TRUE(testing::near(frame.pixel(70, 184), testing::rgb(255, 0, 0)));
}

TEST(Ornament, AnUnknownMotifShowsOnlyItsGlowDisc) {
  auto pixelAtOrnament = [](bool worn) {
    SceneRig rig;
    rig.scene.layout(560, 900, 118, 92, 1);
    // Both motif colours are black, so anything painted besides the disc would darken the red that
    // is checked below.
    if (worn) rig.scene.ornament = Ornament{"x", "no-such-motif", "#000000", "#000000", "#ff0000"};
    garden::Garden garden;
    host::Image frame(560, 900);
    host::Canvas canvas(frame);
    rig.scene.render(canvas, garden, 560, 900, 1, 0, -1, "");
    return frame.pixel(70, 177);  // the disc's centre, (70.54, 176.5)
  };
  const host::Color plain = pixelAtOrnament(false), glowing = pixelAtOrnament(true);
  // 35% red over the grass.
  EXPECT_NEAR(glowing.r, plain.r * 0.65 + 0.35, 2.0 / 255);
  // The disc has no green of its own, so just the 65% of the grass showing through is left.
  EXPECT_NEAR(glowing.g, plain.g * 0.65, 2.0 / 255);
}

}  // namespace
}  // namespace sproutle::scene
