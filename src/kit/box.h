#pragma once
// The retained tree: a Box with a style, children and at most one kind of content (text, image,
// drawing, text field). Screens are plain functions from state that return a Box, for example:
//
//   kit::column({kit::text("Settings", title),
//                kit::row({kit::text("Music", label), kit::spacer(), sw})
//                    .gap(10).align(kit::Align::Center)})
//       .padding(14, 18).gap(12);
//
// Every setter works on named boxes and on temporaries, so boxes chain without copies.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "host/canvas.h"
#include "host/text.h"
#include "kit/motion.h"
#include "kit/style.h"

namespace sproutle::kit {

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  bool contains(double px, double py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  double right() const { return x + w; }
  double bottom() const { return y + h; }
  bool operator==(const Rect&) const = default;
};

// The smallest rectangle holding both; an empty one adds nothing.
inline Rect unite(Rect a, Rect b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  const double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const double x1 = std::max(a.right(), b.right()), y1 = std::max(a.bottom(), b.bottom());
  return {x0, y0, x1 - x0, y1 - y0};
}

// ---- Content ----

struct TextSpan {
  std::string text{};  // shown as it is: "<" and "&" are never markup; "\n" breaks the line
  bool bold = false;
  std::optional<Color> color{};  // instead of the text's colour
  bool operator==(const TextSpan&) const = default;
};

struct TextStyle {
  double size = 16;
  int weight = 600;                  // 600 or 700
  Fill color = Color{1, 1, 1, 1};    // a colour or a gradient over the text's box
  double letterSpacing = 0;          // share of the size (0.12 = 0.12 em)
  double lineHeight = 0;             // multiple of the size; 0 = the font's own
  bool capitals = false;
  bool wrap = true;                  // wraps at the box's inner width
  host::TextAlign align = host::TextAlign::Left;
  bool underline = false;
  std::string family = "Fredoka";
  std::vector<Shadow> shadows{};       // copies of the glyphs behind them
  bool selectable = false;             // a press selects the whole text (to copy it); needs an id
  bool operator==(const TextStyle&) const = default;
};

struct Text {
  std::vector<TextSpan> spans{};
  TextStyle style{};
  // The text as displayed (capitals applied, bold runs as plain text).
  std::string displayed() const;
  bool operator==(const Text&) const = default;
};

// A host image drawn at a size, centred in the box. Its pixels must not change once it is shown:
// copies of it at the sizes drawn are kept, and trees are compared by the image they hold.
struct ImageContent {
  host::Image image{};
  double width = 0, height = 0;
};

// Vector art drawn by a function into the box's inner area (origin at its top-left corner).
struct Drawing {
  double width = 0, height = 0;
  std::function<void(host::Canvas&, double width, double height)> draw;
  // Optional: told the display scale when a layer is about to paint a new tree with this drawing on
  // screen, before any of it is painted, so that slow work can start ahead (on another thread).
  std::function<void(double scale)> prepare{};
};

// A single-line text field. What is typed lives in the layer until the tree is replaced.
struct TextField {
  std::string initial{};
  std::string placeholder{};
  std::size_t maxLength = 64;  // characters (UTF-8 code points)
  bool capitals = false;       // shown in capitals; the typed text keeps its case
  TextStyle style{};
  Color caretColor = Color{1, 1, 1, 1};
  Color placeholderColor = Color{1, 1, 1, 0.4};
  Style focusedStyle{};          // used instead of the box's style while focused, when set
  bool hasFocusedStyle = false;
  std::string submitAction;    // Enter in the focused field acts like this button (arg = the text)
};

using Content = std::variant<std::monostate, Text, ImageContent, Drawing, TextField>;

// ---- Buttons ----

struct Button {
  std::string action{};
  std::string arg{};
  bool enabled = true;
  std::optional<double> cost{};  // enabled follows the money when the layer's costs are updated
  bool hover = true;           // brightens by 10% under the pointer over 0.15 s
  double pressMs = 80;         // time to move down when pressed (0 = at once)
  double pressOffset = 3;      // px down while held
  std::optional<std::vector<Shadow>> pressedShadows;  // replace the shadows (and the highlight) while held
  double disabledOpacity = 0.45;
  std::string argFromField{};    // id of a text field whose text becomes the argument
};

// ---- The box ----

class Box {
 public:
  Style style{};
  Content content{};
  std::vector<Box> children{};
  std::optional<Button> button{};
  std::string id{};                 // stable across rebuilds: hover, press, scroll, animation, field
  bool scrolls = false;           // a vertical scroll container (needs an id)
  bool solid = false;             // takes pointer input in layers that take it only on content
  std::optional<Animation> animation{};
  std::optional<WidthTransition> widthTransition{};  // needs an id
  std::string accessibleName{};     // for buttons without words (an icon): listed for automation

  // Filled by layout(): the border box in the layer's coordinates (before any scrolling),
  // and for scroll containers the height of what they hold.
  Rect frame{};
  double contentHeight = 0;
  // Laid-out text, kept between layout and paint: unwrapped, and wrapped at `wrappedWidth`.
  std::shared_ptr<host::TextLayout> naturalText{};
  std::shared_ptr<host::TextLayout> wrappedText{};
  double wrappedWidth = -1;

#define SPROUTLE_KIT_SETTER(Name, Params, ...)    \
  Box& Name Params& {                             \
    __VA_ARGS__;                                  \
    return *this;                                 \
  }                                               \
  Box&& Name Params&& {                           \
    __VA_ARGS__;                                  \
    return std::move(*this);                      \
  }

  // Placement of the children.
  SPROUTLE_KIT_SETTER(row, (), style.direction = Direction::Row)
  SPROUTLE_KIT_SETTER(column, (), style.direction = Direction::Column)
  SPROUTLE_KIT_SETTER(gap, (double g), style.gap = g)
  SPROUTLE_KIT_SETTER(rowGap, (double g), style.rowGap = g)
  SPROUTLE_KIT_SETTER(padding, (double all), style.padding = Edges::all(all))
  SPROUTLE_KIT_SETTER(padding, (double vertical, double horizontal),
                      style.padding = Edges::symmetric(vertical, horizontal))
  SPROUTLE_KIT_SETTER(padding, (double top, double right, double bottom, double left),
                      style.padding = Edges{top, right, bottom, left})
  SPROUTLE_KIT_SETTER(align, (Align a), style.align = a)
  SPROUTLE_KIT_SETTER(justify, (Justify j), style.justify = j)
  SPROUTLE_KIT_SETTER(wrap, (bool on = true), style.wrap = on)
  SPROUTLE_KIT_SETTER(grid, (int columns), style.gridColumns = columns)
  SPROUTLE_KIT_SETTER(gridMinColumn, (double width), style.gridMinColumn = width)

  // Placement of this box.
  SPROUTLE_KIT_SETTER(alignSelf, (Align a), style.alignSelf = a)
  SPROUTLE_KIT_SETTER(grow, (double g = 1), style.grow = g)
  SPROUTLE_KIT_SETTER(shrink, (double s), style.shrink = s)
  SPROUTLE_KIT_SETTER(span, (int columns), style.gridSpan = columns)
  SPROUTLE_KIT_SETTER(width, (double w), style.width = w)
  SPROUTLE_KIT_SETTER(height, (double h), style.height = h)
  SPROUTLE_KIT_SETTER(size, (double w, double h), style.width = w; style.height = h)
  SPROUTLE_KIT_SETTER(widthPercent, (double percent), style.widthPercent = percent)
  SPROUTLE_KIT_SETTER(minWidth, (double w), style.minWidth = w)
  SPROUTLE_KIT_SETTER(maxWidth, (double w), style.maxWidth = w)
  SPROUTLE_KIT_SETTER(minHeight, (double h), style.minHeight = h)
  SPROUTLE_KIT_SETTER(maxHeight, (double h), style.maxHeight = h)
  SPROUTLE_KIT_SETTER(top, (double v), style.absolute = true; style.top = v)
  SPROUTLE_KIT_SETTER(right, (double v), style.absolute = true; style.right = v)
  SPROUTLE_KIT_SETTER(bottom, (double v), style.absolute = true; style.bottom = v)
  SPROUTLE_KIT_SETTER(left, (double v), style.absolute = true; style.left = v)

  // Look.
  SPROUTLE_KIT_SETTER(fill, (Fill f), style.fill = std::move(f))
  SPROUTLE_KIT_SETTER(fill, (std::string_view color), style.fill = rgba(color))
  SPROUTLE_KIT_SETTER(fill, (const char* color), style.fill = rgba(color))
  SPROUTLE_KIT_SETTER(border, (double w, Color c), setBorder(Edges::all(w), c))
  SPROUTLE_KIT_SETTER(border, (double w, std::string_view c), setBorder(Edges::all(w), rgba(c)))
  SPROUTLE_KIT_SETTER(border, (Edges widths, Color c), setBorder(widths, c))
  SPROUTLE_KIT_SETTER(borderColors, (Color top, Color right, Color bottom, Color left),
                      style.border.top = top; style.border.right = right; style.border.bottom = bottom;
                      style.border.left = left)
  SPROUTLE_KIT_SETTER(borderDash, (std::vector<double> dash), style.border.dash = std::move(dash))
  SPROUTLE_KIT_SETTER(radius, (double r), style.radii = Corners::all(r))
  SPROUTLE_KIT_SETTER(radii, (double topLeft, double topRight, double bottomRight, double bottomLeft),
                      style.radii = Corners{topLeft, topRight, bottomRight, bottomLeft})
  SPROUTLE_KIT_SETTER(capsule, (), style.capsule = true)
  SPROUTLE_KIT_SETTER(shadow, (Shadow s), style.shadows.push_back(s))
  SPROUTLE_KIT_SETTER(solidShadow, (double dx, double dy, std::string_view color),
                      style.shadows.push_back(Shadow{dx, dy, 0, 0, rgba(color)}))
  SPROUTLE_KIT_SETTER(softShadow, (double dx, double dy, double blur, double spread, std::string_view color),
                      style.shadows.push_back(Shadow{dx, dy, blur, spread, rgba(color)}))
  SPROUTLE_KIT_SETTER(highlight, (double w, std::string_view color), style.highlight = Highlight{w, rgba(color)})
  SPROUTLE_KIT_SETTER(opacity, (double o), style.opacity = o)
  SPROUTLE_KIT_SETTER(translate, (double x, double y), style.translateX = x; style.translateY = y)
  SPROUTLE_KIT_SETTER(scale, (double s), style.scale = s)
  SPROUTLE_KIT_SETTER(backdropBlur, (double radius), style.backdropBlur = radius)
  SPROUTLE_KIT_SETTER(clip, (bool on = true), style.clip = on)

  // Identity, behaviour and content.
  SPROUTLE_KIT_SETTER(key, (std::string stableId), id = std::move(stableId))
  SPROUTLE_KIT_SETTER(scroll, (std::string stableId), scrolls = true; style.clip = true; id = std::move(stableId))
  SPROUTLE_KIT_SETTER(takesInput, (bool on = true), solid = on)
  SPROUTLE_KIT_SETTER(onPress, (std::string action, std::string arg = {}),
                      ensureButton().action = std::move(action); ensureButton().arg = std::move(arg))
  SPROUTLE_KIT_SETTER(asButton, (Button b), button = std::move(b))
  SPROUTLE_KIT_SETTER(enabled, (bool on), ensureButton().enabled = on)
  SPROUTLE_KIT_SETTER(cost, (double amount), ensureButton().cost = amount)
  SPROUTLE_KIT_SETTER(animate, (Animation a), animation = a)
  SPROUTLE_KIT_SETTER(transitionWidth, (WidthTransition t), widthTransition = t)
  SPROUTLE_KIT_SETTER(name, (std::string accessible), accessibleName = std::move(accessible))
  SPROUTLE_KIT_SETTER(add, (Box child), children.push_back(std::move(child)))
  SPROUTLE_KIT_SETTER(with, (std::vector<Box> kids),
                      for (auto& kid : kids) children.push_back(std::move(kid)))
#undef SPROUTLE_KIT_SETTER

  const Text* text() const { return std::get_if<Text>(&content); }
  const TextField* field() const { return std::get_if<TextField>(&content); }

 private:
  void setBorder(Edges widths, Color c) {
    style.border.width = widths;
    style.border.top = style.border.right = style.border.bottom = style.border.left = c;
  }
  Button& ensureButton() {
    if (!button) button.emplace();
    return *button;
  }
};

// ---- Builders ----

Box row(std::vector<Box> children = {});
Box column(std::vector<Box> children = {});
Box spacer();  // grows to take the free space
Box text(std::string plain, TextStyle style = {});
Box richText(std::vector<TextSpan> spans, TextStyle style = {});
Box image(host::Image image, double width, double height);
Box drawing(double width, double height, std::function<void(host::Canvas&, double, double)> draw);
Box textField(std::string id, TextField field);

}  // namespace sproutle::kit
