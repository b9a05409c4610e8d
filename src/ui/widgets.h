#pragma once
// The shared pieces of the interface's look: text styles, the button family and its modifiers,
// pills, badges, the lock mark, the decor dot, the drawn coin and the switch.
#include <string>
#include <string_view>
#include <vector>

#include "kit/box.h"
#include "kit/text_styles.h"
#include "ui/icons.h"
#include "ui/ui_action.h"

namespace sproutle::ui::widgets {

kit::TextStyle textStyle(double size, int weight = 600, std::string_view color = "#f4f7ff");
using kit::centred;
// No wrapping: for labels, counts and single words.
using kit::oneLine;

enum class ButtonKind { Standard, Primary, Ghost, Gift };

struct ButtonStyle {
  ButtonKind kind = ButtonKind::Standard;
  bool big = false;
  bool small = false;
  bool danger = false;
  double textSize = 0;  // 0: the size of the style (17, big 24, small 15)

  double size() const;
  std::string_view textColor() const;
};

// The first line of a button's text, bold, in the style's size and colour.
kit::Box buttonLine(std::string text, const ButtonStyle& style);
// The second, small line: 13 px, weight 600, at 80% opacity.
kit::Box buttonSubLine(std::string text, const ButtonStyle& style);
// A button of the style around `content`, carrying the action and its argument.
kit::Box button(const ButtonStyle& style, std::vector<kit::Box> content, UiAction action, std::string arg = {});
// A button that holds one line of text.
kit::Box labelButton(const ButtonStyle& style, std::string label, UiAction action, std::string arg = {});
// The press of an enabled button: 3 px down over `ms`, its shadows replaced by a 1 px dark line.
kit::Button pressable(UiAction action, std::string arg, double ms = 80);

// A capsule with a thin border on a dark fill.
kit::Box pill(std::vector<kit::Box> items);
// The coin icon at 1.1 times `textSize` followed by `amount`, in the gold pill's text.
kit::Box coinAmount(const Icons& icons, std::string amount, double textSize, double gap);
// The HUD's drawn coin: a gold disc with a brown rim.
kit::Box coinDisc(double size);
kit::Box badge(std::string count);
kit::Box lockMark();
kit::Box decorDot();
kit::Box switchTrack(bool on);

}  // namespace sproutle::ui::widgets
