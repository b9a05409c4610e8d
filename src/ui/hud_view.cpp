/*
 * Builds the HUD as one tree of boxes: status and navigation rows at the top, the three garden
 * tools at the bottom. The garden supplies level, XP, coins and last seed, while the counts passed
 * in decide the badge and which tools are enabled. Nothing is kept between calls, so a change
 * shows only after the tree is built and shown again.
 */
#include <string>
#include <utility>

#include "ui/palette.h"
#include "ui/views.h"
#include "ui/widgets.h"

namespace sproutle::ui {

using kit::Align;
using kit::Box;
using kit::Justify;
using widgets::textStyle;

namespace {

// The key comes from the action, not from the label or position, so it is the same each time the
// HUD is rebuilt.
Box hudButton(std::vector<Box> content, UiAction action) {
  std::string id = "hud:" + actionText(action);
  return kit::row(std::move(content))
      .align(Align::Center)
      .justify(Justify::Center)
      .gap(6)
      .height(42)
      .padding(0, 14)
      .radius(14)
      .border(1.5, palette::line)
      .fill(palette::hudFill)
      .asButton(widgets::pressable(action, ""))
      .key(std::move(id));
}

Box hudLabel(std::string label) { return kit::text(std::move(label), widgets::oneLine(textStyle(15, 700))); }

Box menuButton() {
  auto bar = [] { return Box().size(18, 2.5).radius(2).fill("#ffffff"); };
  // The button holds three bars and no text, so it gets an explicit name. Its width and padding
  // are set after hudButton has applied the common ones.
  return hudButton({kit::column({bar(), bar(), bar()}).gap(3.5)}, UiAction::Menu).width(44).padding(0).name("Menu");
}

Box levelBadge(const garden::Garden& g) {
  Box disc = kit::row({kit::text(std::to_string(g.s.level), widgets::centred(widgets::oneLine(textStyle(16, 700, palette::primaryText))))})
                 .size(32, 32)
                 .capsule()
                 .justify(Justify::Center)
                 .align(Align::Center)
                 .fill(kit::verticalGradient(palette::primaryTop, palette::primaryBottom));
  // The share is turned into percent: 30 XP of 120 needed gives a width of 25. The fixed key stays
  // the same while the width changes between rebuilds.
  Box fill = Box()
                 .widthPercent(xpShare(g) * 100)
                 .capsule()
                 .fill(kit::horizontalGradient("#7ee0a8", "#ffe48a"))
                 .softShadow(0, 0, 12, 0, "#7ef0ff99")
                 .key("xp-fill")
                 .transitionWidth(kit::WidthTransition{300, kit::CubicBezier::ease()});
  Box bar = kit::row({std::move(fill)})
                .grow(1)
                .height(10)
                .capsule()
                .fill("#ffffff1f")
                .border(2, palette::ink)
                .clip();
  return kit::row({std::move(disc), std::move(bar)})
      .grow(1)
      .align(Align::Center)
      .gap(8)
      .capsule()
      .padding(3, 12, 3, 4)
      .border(1.5, palette::line)
      .fill(palette::hudFill);
}

Box coinPill(const ViewContext& view) {
  return widgets::pill({widgets::coinDisc(14),
                     kit::text(view.coins(view.garden.s.coins), widgets::oneLine(textStyle(17, 700, palette::gold)))})
      .padding(6, 12);
}

// With no finished request there is no badge at all, rather than one reading 0. The negative
// offsets let the badge overhang the button's top right corner by 6.
Box requestsButton(const ViewContext& view, int finished) {
  Box button = hudButton({view.icons.box("letter", 26), hudLabel("Requests")}, UiAction::Orders);
  if (finished > 0) button.add(widgets::badge(std::to_string(finished)).top(-6).right(-6));
  return button;
}

// An empty count adds no number. A disabled tool is still built, so the row keeps its three
// places.
Box tool(Box icon, std::string label, UiAction action, bool enabled, std::string count) {
  kit::Button press = widgets::pressable(action, "", 0);
  press.hover = false;
  press.enabled = enabled;
  Box box = kit::column({std::move(icon), kit::text(std::move(label), widgets::centred(widgets::oneLine(textStyle(14, 700))))})
                .align(Align::Center)
                .gap(2)
                .padding(8, 6)
                .grow(1)
                .maxWidth(170)
                .radius(16)
                .border(2, palette::ink)
                .fill(kit::verticalGradient(palette::buttonTop, palette::buttonBottom))
                .solidShadow(0, 4, palette::ink)
                .asButton(std::move(press))
                .key("tool:" + actionText(action));
  if (!count.empty()) box.add(kit::text(std::move(count), widgets::oneLine(textStyle(14, 700, palette::gold))).top(4).right(8));
  return box;
}

}  // namespace

// Uses the caller's counts instead of counting again, so that updateHud draws the same numbers it
// has just compared.
Box hudView(const ViewContext& view, const HudCounts& counts) {
  const garden::Garden& g = view.garden;
  Box topRow = kit::row({menuButton(), levelBadge(g), coinPill(view)})
                   .align(Align::Center)
                   .gap(10)
                   .widthPercent(100)
                   .maxWidth(560)
                   .alignSelf(Align::Center);
  Box secondRow = kit::row({requestsButton(view, counts.finished),
                            hudButton({view.icons.box("shop", 26), hudLabel("Shop")}, UiAction::Shop)})
                      .justify(Justify::Center)
                      .gap(8);

  // The result is null when the last seed names no known plant; a blank square of 34 then stands
  // in for the icon and the button keeps its size.
  const garden::Plant* lastSeed = garden::findPlant(g.s.lastSeed);
  // Each tool is enabled only while it has something to act on, and only harvesting shows how
  // much. With 3 ready, 0 empty and 2 thirsty, "Harvest all" shows 3, "Plant all" is disabled and
  // "Water all" is enabled without a number.
  Box tools = kit::row({tool(view.icons.box("basket", 34), "Harvest all", UiAction::HarvestAll, counts.ready > 0,
                             counts.ready > 0 ? std::to_string(counts.ready) : ""),
                        tool(lastSeed ? view.icons.box(lastSeed->id, 34) : Box().size(34, 34), "Plant all", UiAction::PlantAll,
                             counts.empty > 0, ""),
                        tool(view.icons.box("water", 34), "Water all", UiAction::WaterAll, counts.thirsty > 0, "")})
                  .justify(Justify::Center)
                  .gap(8);

  // The spacer between the two groups takes up the free height and so pushes the tools to the
  // bottom edge.
  return kit::column({kit::column({std::move(topRow), std::move(secondRow)}).gap(8), kit::spacer(), std::move(tools)})
      .size(view.width, view.height)
      .padding(8, 10, 10, 10);
}

}  // namespace sproutle::ui
