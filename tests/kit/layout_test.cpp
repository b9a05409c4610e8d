/*
 * Checks the box layout by building small trees, laying them out in a given size and comparing the
 * resulting frames with numbers worked out by hand. A table supplies the trees, sizes and expected
 * rectangles, and one parameterized test runs through it; only the boxes listed in a case are
 * compared. Frames are measured from the root's corner, not from the parent's, so nested boxes
 * include the offsets of their ancestors. The separate tests at the end deal with text, whose size
 * depends on the font and is therefore compared with measured values, and with the content height
 * of a scroll box.
 */
#include "kit/layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace sproutle::kit {
namespace {

Box block(double w, double h) { return Box().size(w, h); }

// Follows child indices down from the root, so {1, 0} is the first child of the second child and
// an empty path is the root itself. A wrong index throws from vector::at and fails the test
// instead of reading past the end. The result points into the tree, which must outlive it.
const Box& at(const Box& root, const std::vector<int>& path) {
  const Box* box = &root;
  for (int i : path) box = &box->children.at(i);
  return *box;
}

struct Expect {
  std::vector<int> path;
  Rect frame;
};

// The tree is held as a function, so each run builds a fresh one for layout to write its frames
// into. The name becomes part of the test's name, so it must be unique and use only letters,
// digits and underscores.
struct LayoutCase {
  std::string name;
  std::function<Box()> build;
  double width, height;
  std::vector<Expect> expect;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase. Without it, failures would print the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class FlexLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FlexLayout, PlacesEveryBox) {
  const LayoutCase& c = GetParam();
  Box root = c.build();
  layout(root, c.width, c.height);
  for (const Expect& e : c.expect) {
    const Rect& f = at(root, e.path).frame;
    SCOPED_TRACE(::testing::PrintToString(e.path));
    EXPECT_NEAR(f.x, e.frame.x, 0.01);
    EXPECT_NEAR(f.y, e.frame.y, 0.01);
    EXPECT_NEAR(f.w, e.frame.w, 0.01);
    EXPECT_NEAR(f.h, e.frame.h, 0.01);
  }
}

// In the first case the padding is 10 above and below and 20 at the sides. The second child
// therefore starts at 10 + 30 + 5 = 45 and, having no width of its own, stretches to 300 - 40 =
// 260.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlexLayout,
    ::testing::Values(
        LayoutCase{"column_gap_padding_stretch",
                   [] { return column({block(50, 30).key("a"), Box().height(40)}).padding(10, 20).gap(5); },
                   300, 400,
                   {{{}, {0, 0, 300, 400}}, {{0}, {20, 10, 50, 30}}, {{1}, {20, 45, 260, 40}}}},
        LayoutCase{"column_align_center_keeps_natural_width",
                   [] { return column({block(50, 30), block(80, 10)}).align(Align::Center); }, 200, 100,
                   {{{0}, {75, 0, 50, 30}}, {{1}, {60, 30, 80, 10}}}},
        LayoutCase{"row_grow_shares_free_space_by_weight",
                   [] {
                     // The fixed box and two gaps leave 280 - 50 - 20 = 210, split 1 to 2 into 70
                     // and 140. The last box starts at 60 + 70 + 10 = 140.
                     return row({block(50, 20), Box().grow(1).height(20), Box().grow(2).height(20)}).gap(10);
                   },
                   280, 100, {{{0}, {0, 0, 50, 20}}, {{1}, {60, 0, 70, 20}}, {{2}, {140, 0, 140, 20}}}},
        LayoutCase{"row_align_center_and_end",
                   [] {
                     // Each row is 40 high, as its tallest child. Centring puts the short block at
                     // (40 - 20) / 2 = 10; in the second row, which starts at 40, end alignment
                     // puts it at 40 + 20 = 60.
                     return column({row({block(10, 20), block(10, 40)}).align(Align::Center),
                                    row({block(10, 20), block(10, 40)}).align(Align::End)});
                   },
                   100, 200,
                   {{{0, 0}, {0, 10, 10, 20}}, {{0, 1}, {10, 0, 10, 40}}, {{1, 0}, {0, 60, 10, 20}}}},
        LayoutCase{"row_stretch_takes_line_height",
                   [] { return column({row({Box().width(10), block(10, 40)})}); }, 100, 200,
                   {{{0, 0}, {0, 0, 10, 40}}}},
        LayoutCase{"justify_center_end_between",
                   [] {
                     // Centred: 100 - 50 leaves 50, half of it in front, so 25. At the end: 100 -
                     // 40 = 60. Between: the 40 left over makes two gaps of 20, giving 0, 40 and
                     // 80.
                     return column({row({block(20, 10), block(20, 10)}).justify(Justify::Center).gap(10),
                                    row({block(20, 10), block(20, 10)}).justify(Justify::End),
                                    row({block(20, 10), block(20, 10), block(20, 10)}).justify(Justify::SpaceBetween)});
                   },
                   100, 100,
                   {{{0, 0}, {25, 0, 20, 10}},
                    {{0, 1}, {55, 0, 20, 10}},
                    {{1, 0}, {60, 10, 20, 10}},
                    {{2, 1}, {40, 20, 20, 10}},
                    {{2, 2}, {80, 20, 20, 10}}}},
        LayoutCase{"wrap_moves_children_to_new_lines",
                   [] {
                     // Two blocks and a gap take 88; a third would need 136, more than 100. The
                     // gap also separates the lines, so the second starts at 20 + 8 = 28 and the
                     // row is 38 high.
                     return column({row({block(40, 10), block(40, 20), block(40, 10), block(40, 10)}).wrap().gap(8)});
                   },
                   100, 100,
                   {{{0}, {0, 0, 100, 38}}, {{0, 1}, {48, 0, 40, 20}}, {{0, 2}, {0, 28, 40, 10}}, {{0, 3}, {48, 28, 40, 10}}}},
        LayoutCase{"grow_stops_at_max_width",
                   [] { return row({Box().grow(1).maxWidth(60).height(10), Box().grow(1).height(10)}); }, 200, 50,
                   {{{0}, {0, 0, 60, 10}}, {{1}, {60, 0, 140, 10}}}},
        LayoutCase{"equal_tools_capped_and_centred",
                   [] {
                     // An even share would be (1000 - 16) / 3 = 328, so all three stop at 170.
                     // They take 526 with gaps, and justify still has space to hand out: (1000 -
                     // 526) / 2 = 237 in front.
                     return row({Box().grow(1).maxWidth(170).height(10), Box().grow(1).maxWidth(170).height(10),
                                 Box().grow(1).maxWidth(170).height(10)})
                         .gap(8).justify(Justify::Center);
                   },
                   1000, 50, {{{0}, {237, 0, 170, 10}}, {{2}, {593, 0, 170, 10}}}},
        LayoutCase{"min_height_and_min_width",
                   [] { return column({Box().minHeight(30), row({Box().minWidth(25).height(5)})}); }, 100, 100,
                   {{{0}, {0, 0, 100, 30}}, {{1, 0}, {0, 30, 25, 5}}}},
        LayoutCase{"percentage_width_with_cap_narrow",
                   [] { return column({Box().widthPercent(100).maxWidth(520).height(10)}).align(Align::Center); },
                   480, 100, {{{0}, {0, 0, 480, 10}}}},
        LayoutCase{"percentage_width_with_cap_wide",
                   [] { return column({Box().widthPercent(100).maxWidth(520).height(10)}).align(Align::Center); },
                   1000, 100, {{{0}, {240, 0, 520, 10}}}},
        LayoutCase{"percentage_of_inner_width",
                   [] { return column({Box().widthPercent(50).height(10)}).padding(0, 10); }, 220, 100,
                   {{{0}, {10, 0, 100, 10}}}},
        LayoutCase{"column_grow_takes_the_height_left",
                   [] { return column({block(10, 40), Box().grow(1), block(10, 60)}).gap(10); }, 100, 500,
                   {{{1}, {0, 50, 100, 380}}, {{2}, {0, 440, 10, 60}}}},
        LayoutCase{"scroll_list_shrinks_to_max_height",
                   [] {
                     // The cap of 300 less padding leaves 280, and the 30 high block leaves 250
                     // for the list. Its children keep their 200 each and run past its end, the
                     // second starting at 340 + 200 = 540.
                     return column({column({block(10, 30), column({block(10, 200), block(10, 200)}).scroll("list")})
                                        .maxHeight(300)
                                        .padding(10)})
                         .justify(Justify::End);
                   },
                   100, 600,
                   {{{0}, {0, 300, 100, 300}}, {{0, 1}, {10, 340, 80, 250}}, {{0, 1, 1}, {10, 540, 10, 200}}}},
        LayoutCase{"absolute_badge_past_the_corner",
                   [] { return column({row({block(80, 40), Box().size(20, 20).top(-6).right(-6)}).width(100)}); },
                   300, 100, {{{0, 1}, {86, -6, 20, 20}}}},
        LayoutCase{"grid_columns_with_span",
                   [] {
                     // Columns are (424 - 24) / 4 = 100 wide. The fifth box opens a second row at
                     // 30 + 8 = 38. The spanning box covers two columns and the gap between them,
                     // 208, and takes its height from the 50 high neighbour.
                     return column({Box().grid(4).gap(8).with({Box().height(30), Box().height(30), Box().height(30),
                                                               Box().height(30), Box().height(50), Box().span(2)})});
                   },
                   424, 300,
                   {{{0, 1}, {108, 0, 100, 30}}, {{0, 4}, {0, 38, 100, 50}}, {{0, 5}, {108, 38, 208, 50}}}},
        LayoutCase{"grid_of_minimum_column_width",
                   [] { return column({Box().gridMinColumn(118).gap(8).with({Box().height(10), Box().height(10)})}); },
                   400, 100, {{{0, 0}, {0, 0, 128, 10}}, {{0, 1}, {136, 0, 128, 10}}}},  // three columns fit
        LayoutCase{"border_counts_inside_the_size",
                   [] { return column({column({Box().height(10)}).border(2, Color{}).padding(3)}); }, 100, 100,
                   {{{0}, {0, 0, 100, 20}}, {{0, 0}, {5, 5, 90, 10}}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// The same words laid out with ample width give the height to compare with, so no font size is
// assumed. The wrapped text takes the full 120 it is given, not the width of its longest line.
TEST(Layout, TextWrapsToTheWidthItIsGiven) {
  TextStyle style;
  style.size = 16;
  Box root = column({text("one two three four five six seven eight nine ten", style)}).width(120);
  layout(root, 500, 500);
  Box wide = column({text("one two three four five six seven eight nine ten", style)});
  layout(wide, 2000, 500);
  const Box& narrow = root.children[0];
  EXPECT_GT(narrow.frame.h, 2.5 * wide.children[0].frame.h);  // several lines
  EXPECT_NEAR(narrow.frame.w, 120, 0.01);
}

// The lower bound of 20 matters: if text measured as zero wide, the position check below could
// still pass.
TEST(Layout, RowChildWithTextKeepsItsNaturalWidth) {
  TextStyle style;
  Box root = row({text("Shop", style), block(10, 10)}).gap(6);
  layout(root, 500, 100);
  const double textWidth = naturalWidth(root.children[0]);
  EXPECT_GT(textWidth, 20);
  EXPECT_NEAR(root.children[1].frame.x, textWidth + 6, 0.01);
}

// The frame keeps the 200 it was given while the content measures 300 + 10 + 300 = 610.
TEST(Layout, ScrollContainerRecordsItsContentHeight) {
  Box root = column({block(10, 300), block(10, 300)}).scroll("s").gap(10);
  layout(root, 100, 200);
  EXPECT_NEAR(root.frame.h, 200, 0.01);
  EXPECT_NEAR(root.contentHeight, 610, 0.01);
}

}  // namespace
}  // namespace sproutle::kit
