/*
 * Builds the small styled boxes that the services surfaces are put together from: text lines, a
 * family of buttons, the gem pill and picture tiles. The functions here keep no state; each takes
 * its content by argument and answers a finished box or style. Text goes through textStyle, and
 * colours with an opacity through tint. Each button starts from pressable, which holds the action
 * and argument of the press, then adjusts that press and takes a key from buttonId. Two buttons
 * with the same action and argument therefore get the same key, whatever their labels.
 */
#include "services/services_look.h"

#include <utility>

#include "services/services_view.h"

namespace sproutle::services::look {

using kit::Align;
using kit::Box;
using kit::Justify;

// The opacity replaces whatever alpha the parsed colour had; it does not multiply it.
kit::Color tint(std::string_view hex, double opacity) {
  kit::Color colour = kit::rgba(hex);
  colour.a = opacity;
  return colour;
}

kit::TextStyle textStyle(double size, int weight, std::string_view color) {
  return kit::textStyleOf(size, weight, color);
}


Box textLine(std::vector<kit::TextSpan> spans, bool centre) {
  for (kit::TextSpan& span : spans) {
    // White replaces any colour a bold run came with, while other runs keep theirs. The spans were
    // taken by value, so the recolouring stays in here.
    if (span.bold) span.color = kit::rgba(kWhite);
  }
  kit::TextStyle style = textStyle(14, 600, kMuted);
  style.lineHeight = 1.35;
  if (centre) style = centred(style);
  return kit::richText(std::move(spans), style);
}

// One run that is not bold, so the whole line keeps the muted colour.
Box textLine(std::string text, bool centre) { return textLine({kit::TextSpan{std::move(text), false}}, centre); }

Box heading(std::string text) { return kit::text(std::move(text), textStyle(16, 700)); }

Box smallLine(std::string text) { return kit::text(std::move(text), textStyle(13, 600, kMuted)); }

kit::Button pressable(std::string action, std::string arg) {
  kit::Button press;
  press.action = std::move(action);
  press.arg = std::move(arg);
  press.pressMs = 80;
  press.pressOffset = 3;
  // This is an optional list: the quieter buttons below call reset() on it, which leaves no list
  // at all rather than an empty one.
  press.pressedShadows = std::vector<kit::Shadow>{kit::Shadow{0, 1, 0, 0, tint(kBlack, 0.4)}};
  return press;
}

namespace {

// "tab" and "looks" give "svc:tab:looks"; an empty argument leaves the last colon, as in
// "svc:close:".
std::string buttonId(const std::string& action, const std::string& arg) { return "svc:" + action + ":" + arg; }

}  // namespace

Box bigButton(std::string label, std::string action, std::string arg) {
  // Built first, because action and arg are moved into the press further down and can't be read
  // after that.
  std::string id = buttonId(action, arg);
  return kit::row({kit::text(std::move(label), centred(oneLine(textStyle(18, 700, kGoldInk))))})
      .height(50)
      .radius(16)
      .align(Align::Center)
      .justify(Justify::Center)
      .padding(0, 16)
      .fill(kit::verticalGradient(kGoldLight, kGoldDeep))
      .solidShadow(0, 4, kGoldShadow)
      .asButton(pressable(std::move(action), std::move(arg)))
      .key(std::move(id));
}

Box smallButton(std::vector<Box> content, std::string action, std::string arg, bool gold) {
  std::string id = buttonId(action, arg);
  Box button = kit::row(std::move(content))
                   .height(30)
                   .radius(10)
                   .gap(4)
                   .align(Align::Center)
                   .justify(Justify::Center)
                   .padding(0, 12)
                   .asButton(pressable(std::move(action), std::move(arg)))
                   .key(std::move(id));
  // The press already sits in the box here, so it is changed through the box; asButton above must
  // have run first.
  button.button->pressedShadows.reset();
  if (gold) {
    button.fill(kGold);
  } else {
    button.fill(kit::verticalGradient(kGreenTop, kGreenBottom));
  }
  return button;
}

Box smallButton(std::string label, std::string action, std::string arg, bool gold) {
  // The ink has to match the fill chosen by the same flag in the other overload. That overload
  // leaves its content as it is, so its direct callers pick their own ink.
  Box text = kit::text(std::move(label), centred(oneLine(textStyle(13, 700, gold ? kGoldInk : kGreenInk))));
  std::vector<Box> content;
  content.push_back(std::move(text));
  return smallButton(std::move(content), std::move(action), std::move(arg), gold);
}

Box linkButton(std::string label, std::string action, std::string arg) {
  kit::TextStyle style = centred(oneLine(textStyle(14, 600, kLink)));
  style.underline = true;
  // Copies, not moves: buttonId still reads both strings at the end of the chain.
  kit::Button press = pressable(action, arg);
  press.pressOffset = 0;
  press.pressedShadows.reset();
  return kit::row({kit::text(std::move(label), style)})
      .justify(Justify::Center)
      .alignSelf(Align::Center)
      .padding(4, 8)
      .asButton(std::move(press))
      .key(buttonId(action, arg));
}

// The current tab differs only in fill and border colour. The border is 2 wide in both states, so
// switching tabs doesn't shift the layout, and the current tab keeps its action.
Box tabButton(std::string label, std::string action, std::string arg, bool current) {
  std::string id = buttonId(action, arg);
  kit::Button press = pressable(std::move(action), std::move(arg));
  press.pressedShadows.reset();
  return kit::row({kit::text(std::move(label), centred(oneLine(textStyle(14, 600))))})
      .grow(1)
      .height(36)
      .radius(12)
      .align(Align::Center)
      .justify(Justify::Center)
      .padding(0, 8)
      .fill(current ? tint(kGold, 0.15) : tint(kWhite, 0.06))
      .border(2, current ? kit::rgba(kGold) : tint(kWhite, 0.12))
      .asButton(std::move(press))
      .key(std::move(id));
}

Box gemPill(long long gems) {
  return kit::row({gemIcon(), kit::text(groupedEnUS(gems), oneLine(textStyle(15, 700, kWhite)))})
      .capsule()
      .align(Align::Center)
      .gap(5)
      .padding(5, 12, 5, 10)
      .fill(tint(kBlack, 0.3))
      .name("Gems");
}

Box iconAndText(Box icon, std::string text, const kit::TextStyle& style, double gap) {
  return kit::row({std::move(icon), kit::text(std::move(text), oneLine(style))}).align(Align::Center).gap(gap);
}

Box tileBox(const host::Image* picture, double size, double corners, std::string_view fallbackColour) {
  Box frame = Box().size(size, size).radius(corners).clip();
  // A null picture and an invalid one are treated alike: both get the flat fill, which is a faint
  // white when no fallback colour is given either.
  if (picture && picture->valid()) {
    frame.add(kit::image(*picture, size, size));
  } else {
    frame.fill(fallbackColour.empty() ? tint(kWhite, 0.1) : kit::rgba(fallbackColour));
  }
  return frame;
}

}  // namespace sproutle::services::look
