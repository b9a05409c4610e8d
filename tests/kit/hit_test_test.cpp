/*
 * Checks which button a point lands on in a laid-out tree of boxes, and whether anything is drawn
 * there. The order is fixed: build the tree, run layout() to fill in the frames, then ask
 * hitTest() or onContent() with a point in the root's coordinates. Scroll offsets are not part of
 * the tree; they are passed in separately through LiveState.
 */
#include "kit/hit_test.h"

#include <gtest/gtest.h>

#include "kit/layout.h"

namespace sproutle::kit {
namespace {

// A card (a button) holding a small "buy" button and a disabled "sell" button.
Box cardWithButtons() {
  // With padding and gap of 10, "buy" spans x 10 to 50, "sell" 60 to 100, and the label starts at
  // 110; both buttons span y 10 to 50. The tests' points rely on these numbers.
  return column({row({Box().size(40, 40).onPress("buy", "rose").key("buy"),
                      Box().size(40, 40).onPress("sell").enabled(false).key("sell"),
                      text("Rose", TextStyle{}).key("label")})
                     .gap(10)
                     .padding(10)
                     .onPress("card")
                     .key("card")});
}

TEST(HitTest, InnermostButtonWins) {
  Box root = cardWithButtons();
  layout(root, 300, 300);
  auto hit = hitTest(root, 30, 30);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->action, "buy");
  EXPECT_EQ(hit->arg, "rose");
  EXPECT_EQ(hit->rect, (Rect{10, 10, 40, 40}));
}

TEST(HitTest, TextInsideAButtonCountsForIt) {
  Box root = cardWithButtons();
  layout(root, 300, 300);
  // The label's size depends on the font, so the point is taken from its frame after layout: first
  // the card, then its third child.
  const Rect label = root.children[0].children[2].frame;
  auto hit = hitTest(root, label.x + 2, label.y + label.h / 2);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->action, "card");
}

TEST(HitTest, DisabledButtonSwallowsThePress) {
  Box root = cardWithButtons();
  layout(root, 300, 300);
  // The disabled button lies inside the enabled card: the press does nothing at all.
  EXPECT_FALSE(hitTest(root, 80, 30));
}

TEST(HitTest, EmptySpaceHitsNothing) {
  Box root = cardWithButtons();
  layout(root, 300, 300);
  EXPECT_FALSE(hitTest(root, 150, 250));
}

// Row 2 spans 100 to 150 in the content; scrolled by 120 it starts at -20, and the returned rect
// is the shifted one. The last point, y 150, would fall in row 5 if the container did not clip.
TEST(HitTest, ScrolledContentIsHitWhereItShows) {
  std::vector<Box> rows;
  for (int i = 0; i < 10; ++i) rows.push_back(Box().height(50).onPress("row", std::to_string(i)));
  Box root = column({column(std::move(rows)).scroll("list").height(100)});
  layout(root, 200, 400);
  LiveState live;
  live.scroll["list"] = 120;
  auto hit = hitTest(root, 10, 10, &live);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->arg, "2");  // rows 0..1 span 0..100; 120 + 10 lies in row 2
  EXPECT_NEAR(hit->rect.y, -20, 0.01);
  // Below the container, the rows that are scrolled out of view are not there.
  EXPECT_FALSE(hitTest(root, 10, 150, &live));
}

// The row covers x 50 to 150 from y 50 down. The badge sticks out by 6, covering x 136 to 156 and
// y 44 to 64, so the point (153, 47) is inside the badge but outside its parent.
TEST(HitTest, ChildOutsideItsParentIsStillHit) {
  Box root = column({row({Box().size(80, 40), Box().size(20, 20).top(-6).right(-6).onPress("badge")})
                         .width(100)
                         .top(50)
                         .left(50)});
  layout(root, 300, 300);
  auto hit = hitTest(root, 50 + 100 + 3, 50 - 3);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->action, "badge");
}

// The first box takes up y 0 to 100 but has no fill, so it does not count; the filled one covers
// 100 to 200, and 250 lies below both.
TEST(HitTest, OnContentOnlyWhereSomethingIsDrawn) {
  Box root = column({Box().height(100), Box().height(100).fill("#223344")});
  layout(root, 200, 400);
  EXPECT_FALSE(onContent(root, 10, 50));
  EXPECT_TRUE(onContent(root, 10, 150));
  EXPECT_FALSE(onContent(root, 10, 250));
}

}  // namespace
}  // namespace sproutle::kit
