// The services panel layer: the dimmed backdrop, and the open panel centred over it with its head.
#include <algorithm>
#include <utility>

#include "services/panel_views.h"
#include "services/services_look.h"
#include "services/services_view.h"

namespace sproutle::services {

using kit::Align;
using kit::Box;
using kit::Justify;
using namespace look;

// The window less a margin on both sides, capped by the panel's kind and never negative. A 400 px
// window gives 400 - 24 = 376; a 900 px one gives 620 for a wide panel and 460 for a narrow one; a
// 20 px one gives 0.
double views::panelWidth(double windowWidth, bool wide) {
  return std::max(0.0, std::min(windowWidth - 2 * kLayerMargin, wide ? kPanelWide : kPanelNarrow));
}

namespace {

Box closeButton() {
  kit::TextStyle sign = centred(oneLine(textStyle(24, 600, kPanelText)));
  sign.lineHeight = 1;
  kit::Button press = pressable("close");
  press.pressedShadows.reset();
  // The key is written out in the form the shared buttons use for the action "close" with no
  // argument.
  return kit::row({kit::text("\u00d7", sign)})
      .size(38, 38)
      .radius(12)
      .align(Align::Center)
      .justify(Justify::Center)
      .fill(tint(kWhite, 0.1))
      .asButton(std::move(press))
      .key("svc:close:")
      .name("Close");
}

// Without a wallet the pill shows 0. The title takes the spare width and also gives way first,
// which keeps the pill and the close button at the right edge.
Box panelHead(const ServicesView& view, std::string title) {
  const long long gems = view.wallet ? view.wallet->gems : 0;
  return kit::row({kit::text(std::move(title), textStyle(22, 700)).grow(1).shrink(1), gemPill(gems), closeButton()})
      .align(Align::Center)
      .gap(8);
}

// A name that matches none of these gives a default content; the layer then still draws its head,
// so the close button stays within reach.
views::PanelContent contentOf(const ServicesView& view) {
  if (view.panel == "daily") return views::dailyPanel(view);
  if (view.panel == "season") return views::seasonPanel(view);
  if (view.panel == "shop") return views::shopPanel(view);
  return {};
}

// A press anywhere on the layer outside the panel: as large as the whole layer, under the panel.
Box backdropButton() {
  // Hover and press movement are switched off because this button covers the whole layer, and
  // feedback on it would show across the window.
  kit::Button press;
  press.action = kBackdropAction;
  press.hover = false;
  press.pressMs = 0;
  press.pressOffset = 0;
  return Box().top(0).left(0).right(0).bottom(0).asButton(std::move(press)).key("svc:backdrop");
}

}  // namespace

Box servicesPanelLayer(const ServicesView& view) {
  views::PanelContent content = contentOf(view);
  std::vector<Box> items;
  items.push_back(panelHead(view, std::move(content.title)));
  for (Box& part : content.body) items.push_back(std::move(part));

  // The head is an item of the same scrolling column, so it scrolls along with the body. The
  // height is held to the window less both margins: 900 gives at most 876.
  Box panel = kit::column(std::move(items))
                  .width(views::panelWidth(view.width, content.wide))
                  .maxHeight(std::max(0.0, view.height - 2 * kLayerMargin))
                  .padding(kPanelPadding)
                  .gap(kPanelGap)
                  .radius(22)
                  .border(2, tint(kWhite, 0.12))
                  .fill(kit::verticalGradient(kPanelTop, kPanelBottom))
                  .shadow(kit::Shadow{0, 20, 60, 0, tint(kBlack, 0.5)})
                  .scroll(kPanelScrollId);
  // Order matters: the backdrop comes first so that the panel lies over it and takes the presses
  // on its own area.
  return kit::column({backdropButton(), std::move(panel)})
      .size(view.width, view.height)
      .padding(kLayerMargin)
      .align(Align::Center)
      .justify(Justify::Center)
      .fill(tint(kNight, 0.6));
}

}  // namespace sproutle::services
