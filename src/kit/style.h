#pragma once
// The look and the flex placement of one box: sizes, spacing, fills, borders, corners, shadows.
#include <limits>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "host/canvas.h"

namespace sproutle::kit {

using host::Color;

// "#rgb", "#rrggbb", "#rrggbbaa" or "rgba(...)"; opaque black when the text is not a colour.
inline Color rgba(std::string_view text) { return host::colorOr(text); }

struct Edges {
  double top = 0, right = 0, bottom = 0, left = 0;
  static Edges all(double v) { return {v, v, v, v}; }
  static Edges symmetric(double vertical, double horizontal) {
    return {vertical, horizontal, vertical, horizontal};
  }
  double horizontal() const { return left + right; }
  double vertical() const { return top + bottom; }
  bool operator==(const Edges&) const = default;
};

// Corner radii: top-left, top-right, bottom-right, bottom-left.
struct Corners {
  double topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
  static Corners all(double r) { return {r, r, r, r}; }
  bool operator==(const Corners&) const = default;
};

struct ColorStop {
  double offset = 0;  // 0..1
  Color color{};
  bool operator==(const ColorStop&) const = default;
};

// Runs from the box's top to its bottom, or from left to right.
struct LinearGradient {
  std::vector<ColorStop> stops{};
  bool horizontal = false;
  bool operator==(const LinearGradient&) const = default;
};

// Centre as a share of the box (0.35 = 35% across/down); radius as a share of the box's width.
struct RadialGradient {
  std::vector<ColorStop> stops{};
  double centerX = 0.5, centerY = 0.5;
  double radius = 0.5;
  bool operator==(const RadialGradient&) const = default;
};

using Fill = std::variant<std::monostate, Color, LinearGradient, RadialGradient>;

inline LinearGradient verticalGradient(std::string_view top, std::string_view bottom) {
  return {{{0, rgba(top)}, {1, rgba(bottom)}}, false};
}
inline LinearGradient horizontalGradient(std::string_view left, std::string_view right) {
  return {{{0, rgba(left)}, {1, rgba(right)}}, true};
}

// A copy of the box's outline behind it: solid when blur is 0, soft otherwise.
// Spread grows (positive) or shrinks (negative) the outline before the blur.
struct Shadow {
  double dx = 0, dy = 0;
  double blur = 0;
  double spread = 0;
  Color color{};
  bool operator==(const Shadow&) const = default;
};

struct Border {
  Edges width{};                         // per side
  Color top{}, right{}, bottom{}, left{};      // per side
  std::vector<double> dash;            // dashed outline (uniform width only)
  bool any() const { return width.top > 0 || width.right > 0 || width.bottom > 0 || width.left > 0; }
  bool operator==(const Border&) const = default;
};

// A band of colour along the inside of the top edge that follows the rounded corners.
struct Highlight {
  double width = 0;
  Color color{};
  bool operator==(const Highlight&) const = default;
};

enum class Direction { Row, Column };
enum class Align { Start, Center, End, Stretch };
enum class Justify { Start, Center, End, SpaceBetween };

inline constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// How a box arranges its children and sits in its parent. It shows only through the laid-out frames.
struct Placement {
  // Placement of the children.
  Direction direction = Direction::Column;
  double gap = 0;
  double rowGap = -1;  // between wrapped lines or grid rows; < 0 = same as gap
  Edges padding{};
  Align align = Align::Stretch;  // children across the main axis
  Justify justify = Justify::Start;
  bool wrap = false;             // rows only: children flow onto new lines
  int gridColumns = 0;           // > 0: children in that many equal columns
  double gridMinColumn = 0;      // > 0: as many equal columns of at least this width as fit

  // Placement of this box inside its parent.
  std::optional<Align> alignSelf{};
  double grow = 0;
  double shrink = 1;
  int gridSpan = 1;
  std::optional<double> width{}, height{};
  std::optional<double> widthPercent;  // of the parent's inner width (then min/max apply)
  double minWidth = 0, maxWidth = kUnbounded;
  double minHeight = 0, maxHeight = kUnbounded;
  bool absolute = false;  // out of the flow, placed by the offsets from the parent's edges
  std::optional<double> top{}, right{}, bottom{}, left{};
};

// What a box looks like, apart from its content. Everything drawn from the box's own look is a field
// here: two builds of a tree whose boxes have equal looks (and equal frames and content) draw the same
// pixels, so a property added here is compared, and redrawn when it changes, without further steps.
struct Look {
  Fill fill{};
  Border border{};
  Corners radii{};
  bool capsule = false;  // corners at half the height
  std::vector<Shadow> shadows{};
  Highlight highlight{};
  double opacity = 1;
  double translateX = 0, translateY = 0;
  double scale = 1;          // about the centre
  double backdropBlur = 0;   // blurs what lies behind the box (radius in px)
  bool clip = false;         // children cut at the inner edge of the border
  bool operator==(const Look&) const = default;
};

struct Style : Placement, Look {
  const Placement& placement() const { return *this; }
  const Look& look() const { return *this; }
};

}  // namespace sproutle::kit
