/*
 * Builds the small boxes that the larger views are put together from. Buttons are layered: a style
 * picks text size and colour, the line helpers make the text, and button() wraps the content in a
 * standard look that the size flags and then the kind override. The press behaviour comes from
 * pressable(), which stores the action by name. The other helpers return self-contained boxes and
 * share no state.
 */
#include "ui/widgets.h"

#include <cmath>
#include <utility>

#include "ui/palette.h"

namespace sproutle::ui::widgets {

using kit::Align;
using kit::Box;
using kit::Justify;

namespace {
// A disc's gradients centred at 35% across and down reach to the farthest corner of its square.
const double kToFarthestCorner = std::sqrt(2 * 0.65 * 0.65);
}  // namespace

kit::TextStyle textStyle(double size, int weight, std::string_view color) {
  return kit::textStyleOf(size, weight, color);
}


// An explicit textSize wins over both flags, and big wins over small.
double ButtonStyle::size() const {
  if (textSize > 0) return textSize;
  if (big) return 24;
  if (small) return 15;
  return 17;
}

std::string_view ButtonStyle::textColor() const {
  // Checked before the kind, so a danger button keeps its warning colour whatever its kind.
  if (danger) return palette::dangerText;
  switch (kind) {
    case ButtonKind::Primary: return palette::primaryText;
    case ButtonKind::Gift: return palette::giftText;
    default: return palette::text;
  }
}

Box buttonLine(std::string text, const ButtonStyle& style) {
  kit::TextStyle line = oneLine(textStyle(style.size(), 700, style.textColor()));
  // Gift text gets a tighter line height instead of centring, which suits a main line and a sub
  // line stacked beside other content.
  if (style.kind == ButtonKind::Gift) {
    line.lineHeight = 1.1;
  } else {
    line.align = host::TextAlign::Center;
  }
  return kit::text(std::move(text), line);
}

Box buttonSubLine(std::string text, const ButtonStyle& style) {
  kit::TextStyle line = oneLine(textStyle(13, 600, style.textColor()));
  if (style.kind == ButtonKind::Gift) {
    line.lineHeight = 1.1;
  } else {
    line.align = host::TextAlign::Center;
  }
  // Opacity applies to the whole line, so the sub line keeps the style's colour and merely looks
  // softer.
  return kit::text(std::move(text), line).opacity(0.8);
}

kit::Button pressable(UiAction action, std::string arg, double ms) {
  kit::Button press;
  press.action = actionText(action);
  press.arg = std::move(arg);
  press.pressMs = ms;
  press.pressOffset = 3;
  // The 3 px offset and this 1 px shadow add up to the 4 px of the resting shadow, so the button's
  // lower edge stays put while its face sinks.
  press.pressedShadows = std::vector<kit::Shadow>{kit::Shadow{0, 1, 0, 0, kit::rgba(palette::ink)}};
  return press;
}

Box button(const ButtonStyle& style, std::vector<Box> content, UiAction action, std::string arg) {
  // Built before arg is moved into pressable() below. Action and argument together form the key,
  // for example "button:shop:" with an empty argument, so siblings with the same pair would share
  // a key.
  std::string id = "button:" + actionText(action) + ":" + arg;
  Box box = kit::row(std::move(content))
                .align(Align::Center)
                .justify(Justify::Center)
                .gap(8)
                .radius(16)
                .minHeight(48)
                .padding(10, 18)
                .border(2, palette::ink)
                .fill(kit::verticalGradient(palette::buttonTop, palette::buttonBottom))
                .solidShadow(0, 4, palette::ink)
                .highlight(2, "#ffffff14")
                .asButton(pressable(action, std::move(arg)))
                .key(std::move(id));
  // The size flags come after the base chain because they overwrite its radius, height and
  // padding.
  if (style.big) box.radius(20).minHeight(62);
  if (style.small) box.minHeight(38).padding(6, 14);
  switch (style.kind) {
    case ButtonKind::Primary:
      box.fill(kit::verticalGradient(palette::primaryTop, palette::primaryBottom));
      // Assigning the whole list drops the base ink shadow, leaving the coloured one alone.
      box.style.shadows = {kit::Shadow{0, 4, 0, 0, kit::rgba(palette::primaryShadow)}};
      box.highlight(2, "#ffffff59");
      break;
    case ButtonKind::Ghost:
      // Ghost strips the base look down to an outline: no fill, no shadow and no highlight, with
      // the border in the softer line colour.
      box.style.fill = std::monostate{};
      box.border(2, palette::line);
      box.style.shadows.clear();
      box.style.highlight = {};
      break;
    case ButtonKind::Gift:
      box.fill(kit::verticalGradient(palette::giftTop, palette::giftBottom));
      box.style.shadows = {kit::Shadow{0, 4, 0, 0, kit::rgba(palette::giftShadow)}};
      box.highlight(2, "#ffffff59");
      box.gap(10);
      break;
    case ButtonKind::Standard:
      break;
  }
  return box;
}

Box labelButton(const ButtonStyle& style, std::string label, UiAction action, std::string arg) {
  std::vector<Box> content;
  content.push_back(buttonLine(std::move(label), style));
  return button(style, std::move(content), action, std::move(arg));
}

Box pill(std::vector<Box> items) {
  Box box = kit::row(std::move(items))
                .capsule()
                .border(1.5, palette::line)
                .fill(palette::pillFill)
                .align(Align::Center)
                .justify(Justify::Center)
                .gap(5)
                .padding(3, 10, 3, 8);
  return box;
}

// The icon scales with the text: 20 px text gets a 22 px coin.
Box coinAmount(const Icons& icons, std::string amount, double textSize, double gap) {
  return kit::row({icons.box("coin", textSize * 1.1),
                   kit::text(std::move(amount), oneLine(textStyle(textSize, 700, palette::gold)))})
      .align(Align::Center)
      .gap(gap);
}

Box coinDisc(double size) {
  kit::RadialGradient gold;
  gold.centerX = 0.35;
  gold.centerY = 0.35;
  // The centre at 0.35 is 0.65 from the far edges on both axes, so the radius is the square root
  // of 0.845, about 0.92 of the disc's size.
  gold.radius = kToFarthestCorner;
  // The last two stops share a colour, so shading ends at 0.7 and the rest is flat.
  gold.stops = {{0, kit::rgba("#fff3b0")}, {0.7, kit::rgba("#e0a225")}, {1, kit::rgba("#e0a225")}};
  return Box().size(size, size).capsule().fill(gold).border(1.5, "#8a5a1b");
}

// Equal minimum width and height keep a single digit round; longer counts stretch it into a
// capsule.
Box badge(std::string count) {
  return kit::row({kit::text(std::move(count), centred(oneLine(textStyle(12, 700, "#ffffff"))))})
      .capsule()
      .minWidth(20)
      .minHeight(20)
      .padding(0, 5)
      .align(Align::Center)
      .justify(Justify::Center)
      .fill(palette::badgeFill)
      .border(2, palette::ink);
}

Box lockMark() { return Box().size(12, 14).radius(3).fill(palette::muted); }

Box decorDot() {
  kit::RadialGradient glow;
  glow.centerX = 0.35;
  glow.centerY = 0.35;
  glow.radius = kToFarthestCorner;
  glow.stops = {{0, kit::rgba("#ffe9a8")}, {1, kit::rgba("#c79bff")}};
  // The side padding makes the 44 px disc take up 52 px of width.
  return kit::row({Box().size(44, 44).capsule().fill(glow)}).padding(0, 4);
}

Box switchTrack(bool on) {
  // The knob keeps a 3 px margin at both ends: 46 minus 20 minus 3 gives 23 when on.
  Box knob = Box().size(20, 20).capsule().fill("#ffffff").top(3).left(on ? 23 : 3);
  return Box().size(46, 26).capsule().fill(on ? palette::green : palette::switchOff).add(std::move(knob));
}

}  // namespace sproutle::ui::widgets
