// The shop's "My key" tab: this device's key (or the offer of one) and the field for a key from
// another device.
#include <algorithm>
#include <utility>

#include "services/panel_views.h"
#include "services/services_look.h"

namespace sproutle::services::views {

using kit::Align;
using kit::Box;
using namespace look;

namespace {

constexpr const char* kMonospace = "monospace";
constexpr double kFieldHeight = 40;

// Expects keyDisplay to be filled; keyTab calls this only while the key is active.
Box keyBox(const ServicesView& view) {
  kit::TextStyle label = centred(oneLine(textStyle(11, 700, kPanelText)));
  label.capitals = true;
  label.letterSpacing = 0.08;
  kit::TextStyle key = centred(textStyle(keyTextSize(view.width), 700, kGoldLight));
  key.family = kMonospace;
  key.letterSpacing = 0.06;
  key.selectable = true;  // one click selects the whole key, to copy it by hand
  return kit::column({kit::text("Your tavimo key", label).opacity(0.75), kit::text(view.keyDisplay, key).key(kKeyTextId),
                      bigButton("Copy key", "copykey")})
      .gap(12)
      .padding(16)
      .radius(16)
      .border(1, tint(kGoldLight, 0.55))
      .borderDash({6, 4});
}

Box keyField() {
  kit::TextField field;
  field.placeholder = "TAV-XXXXX-XXXXX-XXXXX-XXXXX";
  // Leaves room for stray spaces: keyDisplayForm gives 27 characters for a 20-character key body
  // and 31 for a 24-character one.
  field.maxLength = 40;
  field.capitals = true;
  field.style = oneLine(textStyle(14, 600, kPanelText));
  field.style.family = kMonospace;
  field.caretColor = kit::rgba(kGoldLight);
  field.placeholderColor = tint(kPanelText, 0.35);
  // The same action as the button beside the field, so submitting the field and pressing the
  // button lead to one handler.
  field.submitAction = "usekey";
  Box box = kit::textField(kKeyFieldId, std::move(field))
                .grow(1)
                .shrink(1)
                .minWidth(0)
                .height(kFieldHeight)
                .padding(0, 12)
                .radius(12)
                .fill(tint(kBlack, 0.25))
                .border(1, tint(kWhite, 0.25));
  // Copied after the whole chain above has run, so the focused look keeps the fill, border and
  // radius and differs only by the added gold shadow. A style set on the box after this line would
  // be missing while the field has focus.
  kit::Style focused = box.style;
  focused.shadows.push_back(kit::Shadow{0, 0, 0, 2, kit::rgba(kGoldLight)});
  // The field was moved into the box, so the focused style has to be set on the box's own copy;
  // changing the local variable here would have no effect.
  auto& content = std::get<kit::TextField>(box.content);
  content.focusedStyle = focused;
  content.hasFocusedStyle = true;
  return box;
}

Box useKeyButton() {
  Box button = smallButton("Use my key", "usekey").alignSelf(Align::Center);
  // The button has no fixed argument: the typed key is taken from the field with this id, which
  // must stay the id keyField gives its box.
  button.button->argFromField = kKeyFieldId;
  return button;
}

}  // namespace

// The share applies between about 357 and 500 px of window width: 400 gives 16.8, while 300 would
// give 12.6 and is raised to 15, and 600 would give 25.2 and is cut to 21.
double keyTextSize(double windowWidth) { return std::clamp(windowWidth * 0.042, 15.0, 21.0); }

// The first part depends on whether the key is active: the key with its copy button, or the offer
// to make one. The field for another device's key follows in both cases.
std::vector<Box> keyTab(const ServicesView& view) {
  std::vector<Box> parts;
  if (view.keyActive) {
    parts.push_back(keyBox(view));
    parts.push_back(textLine({{"Use this key on any other device to bring your gems and season progress into every "
                               "tavimo game you play. ",
                               false},
                              {"Keep it private", true},
                              {": anyone with your key gets your things.", false}}));
  } else {
    parts.push_back(textLine("Get a free tavimo key to keep your gems, looks and season progress safe and use them on "
                             "any device. No email or password needed."));
    parts.push_back(bigButton("Get my tavimo key", "makekey"));
  }
  parts.push_back(heading("Have a key from another device?"));
  parts.push_back(kit::row({keyField(), useKeyButton()}).gap(8).align(Align::Center));
  parts.push_back(
      textLine("Your things from that key are added to this device. Gems and looks you already have here are kept."));
  return parts;
}

}  // namespace sproutle::services::views
