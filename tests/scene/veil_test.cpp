#include <gtest/gtest.h>

#include "scene/scene_fixture.h"
#include "scene/veil.h"

namespace sproutle::scene {
namespace {

using testing::near;
using testing::rgb;

// Fills the whole image with the veil's colour at its strength, the way a frame would be tinted.
void fillOver(host::Image& image, const Veil& veil) {
  host::Canvas canvas(image);
  canvas.setFillStyle(veil.color);
  canvas.setGlobalAlpha(veil.alpha);
  canvas.fillRect(0, 0, image.width(), image.height());
}

TEST(Veil, MixesAColourTowardItselfAndKeepsItsOpacity) {
  const Veil veil{rgb(30, 20, 80), 0.12};
  const host::Color seen = veil.over(rgb(200, 100, 0, 0.5));
  EXPECT_NEAR(seen.r, (200 * 0.88 + 30 * 0.12) / 255, 1e-9);
  EXPECT_NEAR(seen.g, (100 * 0.88 + 20 * 0.12) / 255, 1e-9);
  EXPECT_NEAR(seen.b, (0 * 0.88 + 80 * 0.12) / 255, 1e-9);
  EXPECT_DOUBLE_EQ(seen.a, 0.5);
  EXPECT_EQ(Veil{}.over(rgb(1, 2, 3)), rgb(1, 2, 3));
}

TEST(Veil, NightTintFollowsTheDaylight) {
  EXPECT_TRUE(nightTint(1).none());
  EXPECT_DOUBLE_EQ(nightTint(0).alpha, 0.12);
  EXPECT_DOUBLE_EQ(nightTint(0.5).alpha, 0.06);
  EXPECT_TRUE(near(nightTint(0).color, rgb(30, 20, 80)));
  const Veil menu = veilOf("rgba(14,19,32,.62)");
  EXPECT_DOUBLE_EQ(menu.alpha, 0.62);
  EXPECT_TRUE(near(menu.color, rgb(14, 19, 32)));
}

TEST(Veil, TwoVeilsInTurnAreOne) {
  const Veil night = nightTint(0), menu = veilOf("rgba(14,19,32,.62)");
  const std::pair<Veil, Veil> pairs[] = {{night, menu}, {menu, night}, {night, Veil{}}, {Veil{}, menu}};
  for (const auto& [below, above] : pairs) {
    for (const host::Color c : {rgb(255, 255, 255), rgb(0, 0, 0), rgb(120, 200, 40, 0.3)}) {
      const host::Color inTurn = above.over(below.over(c));
      const host::Color atOnce = below.then(above).over(c);
      EXPECT_NEAR(inTurn.r, atOnce.r, 1e-9);
      EXPECT_NEAR(inTurn.g, atOnce.g, 1e-9);
      EXPECT_NEAR(inTurn.b, atOnce.b, 1e-9);
      EXPECT_DOUBLE_EQ(inTurn.a, atOnce.a);
    }
  }
}

// The point of veiling parts: a veiled sprite over a veiled ground shows what the veil laid over the
// finished picture would.
TEST(VeilImage, VeiledPartsMakeTheVeiledWhole) {
  const Veil veil = nightTint(0).then(veilOf("rgba(14,19,32,.62)"));
  host::Image ground(8, 1), sprite(8, 1);
  {
    host::Canvas canvas(ground);
    canvas.setFillStyle("#5e3f24");
    canvas.fillRect(0, 0, 4, 1);
    canvas.setFillStyle("#9fdcff");
    canvas.fillRect(4, 0, 4, 1);
  }
  {
    host::Canvas canvas(sprite);
    const char* inks[] = {"rgba(255,250,200,.55)", "#2a1f2e", "rgba(120,200,255,.5)", "rgba(0,0,0,0)"};
    for (int x = 0; x < 8; ++x) {
      canvas.setFillStyle(inks[x % 4]);
      canvas.fillRect(x, 0, 1, 1);
    }
  }
  host::Image whole(8, 1), parts(8, 1);
  {
    host::Canvas canvas(whole);
    canvas.drawImage(ground, 0, 0);
    canvas.drawImage(sprite, 0, 0);
  }
  fillOver(whole, veil);

  host::Image veiledGround(8, 1), veiledSprite(8, 1);
  {
    host::Canvas copy(veiledGround);
    copy.drawImage(ground, 0, 0);
    host::Canvas spriteCopy(veiledSprite);
    spriteCopy.drawImage(sprite, 0, 0);
  }
  veilImage(veiledGround, veil);
  veilImage(veiledSprite, veil);
  {
    host::Canvas canvas(parts);
    canvas.drawImage(veiledGround, 0, 0);
    canvas.drawImage(veiledSprite, 0, 0);
  }
  for (int x = 0; x < 8; ++x) EXPECT_TRUE(near(whole.pixel(x, 0), parts.pixel(x, 0))) << "pixel " << x;
  // A clear pixel of a sprite stays clear: it must not veil what lies under it twice.
  EXPECT_EQ(veiledSprite.pixel(3, 0).a, 0);
}

TEST(VeiledImages, KeepOneCopyPerPictureWhileTheVeilStays) {
  host::Image picture(2, 2);
  {
    host::Canvas canvas(picture);
    canvas.setFillStyle("#ffffff");
    canvas.fillRect(0, 0, 2, 2);
  }
  VeiledImages copies;
  EXPECT_EQ(copies.get(picture, Veil{}).surface(), picture.surface());  // no veil, no copy
  const host::Image& night = copies.get(picture, nightTint(0));
  EXPECT_NE(night.surface(), picture.surface());
  EXPECT_TRUE(near(night.pixel(0, 0), nightTint(0).over(rgb(255, 255, 255))));
  EXPECT_EQ(&copies.get(picture, nightTint(0)), &night);
  EXPECT_EQ(copies.size(), 1u);
  // A new veil makes new copies.
  EXPECT_TRUE(near(copies.get(picture, nightTint(0.5)).pixel(1, 1), nightTint(0.5).over(rgb(255, 255, 255))));
  // A picture not asked for between two clean-ups is let go.
  copies.forgetUnused();
  copies.forgetUnused();
  EXPECT_EQ(copies.size(), 0u);
}

}  // namespace
}  // namespace sproutle::scene
