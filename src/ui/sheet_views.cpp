/*
 * Builds the three sheets that rise from the bottom edge: seeds to plant, the shop with its tabs,
 * and the villagers' requests. Each public builder makes rows from the garden and the catalogue,
 * puts them under a shared head with a close button, and hands both to one common frame. Prices,
 * levels and coins are compared while the rows are built, so a sheet has to be built again to
 * reflect a purchase or a harvest. A press carries an action and an id as text, and the garden is
 * never changed here.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "garden/catalogue.h"
#include "ui/palette.h"
#include "ui/views.h"
#include "ui/widgets.h"

namespace sproutle::ui {

using kit::Align;
using kit::Box;
using kit::Justify;
using widgets::ButtonKind;
using widgets::ButtonStyle;
using widgets::textStyle;

// Serial 3 gives "sheet-3". A rebuild of the same sheet must pass the same serial to keep its
// scroll id; a new serial starts under a fresh one.
std::string sheetScrollId(int serial) { return "sheet-" + std::to_string(serial); }

// `grow` is in seconds and must not be zero, since the rate divides by it. The rate is profit, not
// income: a plant that costs 10, sells for 40 and grows for 120 s gives (40 - 10) / 2 = 15/min,
// although the text before it says "sells 40". Watering is left out of the sum. A locked plant
// shows just its opening level.
std::string seedDetail(const garden::Plant& plant, bool unlocked, const DigitGrouping& grouping) {
  if (!unlocked) return "Opens at level " + std::to_string(plant.level);
  const double perMinute = garden::roundHalfUp((plant.coins - plant.cost) / (plant.grow / 60));
  return shortDuration(plant.grow) + " \u00b7 sells " + shortNumber(plant.coins, grouping) + " \u00b7 " +
         shortNumber(perMinute, grouping) + "/min";
}

namespace {

// Whole values print without a decimal point and others through %g, which keeps six significant
// digits: 12 gives "12" and 12.5 gives "12.5". The 1e15 limit keeps the cast well inside the range
// of long long; larger values and infinity take the %g path, whose output fits easily in 32
// characters.
std::string plainNumber(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

// The sheet: anchored to the bottom edge, centred, at most 520 px wide and 72% of the window high;
// everything in it scrolls when it is longer.
Box sheetFrame(const ViewContext& view, Box head, Box body, int serial) {
  // The scroll sits on the whole sheet, so the head and its close button move with the rows. In an
  // 800 px window the sheet stops growing at 576 px. The bottom edge has no border and no rounding
  // because it meets the window's edge.
  Box sheet = kit::column({std::move(head), std::move(body)})
                  .width(columnWidth(view.width))
                  .maxHeight(view.height * 0.72)
                  .padding(12, 12, 14, 12)
                  .fill(kit::verticalGradient(palette::panel2, palette::panel))
                  .border(kit::Edges{2, 2, 0, 2}, kit::rgba(palette::line))
                  .radii(22, 22, 0, 0)
                  .softShadow(0, -18, 40, -16, "#000000cc")
                  .scroll(sheetScrollId(serial))
                  .animate(kit::Animation::drop(250, kit::CubicBezier::ease()));
  // A column of the full window size is needed to push the sheet down to the bottom and centre it
  // in wide windows.
  return kit::column({std::move(sheet)})
      .size(view.width, view.height)
      .justify(Justify::End)
      .align(Align::Center);
}

// Built by hand because its label is a bare cross: the key is spelled out and the name "Close"
// gives the button a readable name that the sign itself lacks.
Box closeButton() {
  kit::TextStyle cross = widgets::centred(widgets::oneLine(textStyle(22, 600)));
  cross.lineHeight = 1;
  return kit::row({kit::text("\u00d7", cross)})
      .size(38, 38)
      .justify(Justify::Center)
      .align(Align::Center)
      .radius(10)
      .border(1.5, palette::line)
      .asButton(widgets::pressable(UiAction::CloseSheet, ""))
      .key("button:close-sheet:")
      .name("Close");
}

Box sheetHead(std::string title, std::optional<Box> pill = std::nullopt) {
  // The title grows, which pushes the optional pill and the close button to the right end in that
  // order.
  Box head = kit::row({kit::text(std::move(title), textStyle(18, 700)).grow(1)}).align(Align::Center).gap(8);
  if (pill) head.add(std::move(*pill));
  head.add(closeButton());
  return head;
}

Box nameAndDetail(Box name, std::string detail, double lineHeight = 0) {
  kit::TextStyle style = textStyle(13, 600, palette::muted);
  style.lineHeight = lineHeight;
  // This column takes the width left between the picture and the price or button, so a long detail
  // wraps there instead of pushing the button out.
  return kit::column({std::move(name), kit::text(std::move(detail), style)}).grow(1).gap(1);
}

// ---- Seeds ----

Box seedRow(const ViewContext& view, const garden::Plant& plant, bool allPlots) {
  const garden::Garden& g = view.garden;
  const bool unlocked = plant.level <= g.s.level;
  Box price = unlocked ? widgets::coinAmount(view.icons, view.coins(plant.cost), 16, 3) : widgets::lockMark();
  // The press names only the plant. For a single plot, the plot number is not part of it; the
  // controller keeps that in `sheetPlot`.
  kit::Button press = widgets::pressable(allPlots ? UiAction::SeedAll : UiAction::Seed, std::string(plant.id));
  // Coins are checked against the price of one seed, also when the sheet is for all empty plots:
  // with 25 coins, a seed costing 10 can be pressed even if four plots are empty.
  press.enabled = unlocked && g.s.coins >= plant.cost;
  // A locked plant shows a lock in place of its price, so its button gets no cost either.
  if (unlocked) press.cost = plant.cost;
  press.disabledOpacity = 0.5;
  // The seed planted last gets the highlighted border, which makes it quick to find again.
  const bool last = plant.id == g.s.lastSeed;
  return kit::row({view.icons.box(plant.id, 56),
                   nameAndDetail(kit::text(std::string(plant.name), textStyle(17, 700)),
                                 seedDetail(plant, unlocked, view.grouping)),
                   std::move(price)})
      .align(Align::Center)
      .gap(10)
      .padding(6, 10)
      .radius(16)
      .border(2, last ? palette::brand : palette::line)
      .fill(palette::rowFill)
      .asButton(std::move(press))
      .key("seed:" + std::string(plant.id));
}

// ---- Shop ----

Box tabButton(const std::string& label, const std::string& tab, bool active) {
  // The three tabs grow equally and fill the row. Pressing one sends the Shop action with the
  // tab's id, not its label.
  return kit::row({kit::text(label, widgets::centred(widgets::oneLine(textStyle(16, 700))))})
      .grow(1)
      .height(38)
      .justify(Justify::Center)
      .align(Align::Center)
      .radius(12)
      .border(2, active ? palette::brand : palette::line)
      .fill(active ? palette::activeTabFill : palette::panel)
      .asButton(widgets::pressable(UiAction::Shop, tab))
      .key("tab:" + tab);
}

Box buyButton(const ViewContext& view, double price, UiAction action, std::string arg) {
  ButtonStyle primary{ButtonKind::Primary, false, false, false, 15};
  // `price` is used three times and must stay the same value in each: as the label, as the
  // button's cost and in the test against the coins. Having exactly the price is enough.
  Box button = widgets::button(primary,
                            {view.icons.box("coin", primary.size() * 1.1), widgets::buttonLine(view.coins(price), primary)},
                            action, std::move(arg))
                   .minWidth(92)
                   .minHeight(42)
                   .cost(price)
                   .enabled(view.garden.s.coins >= price);
  return button;
}

Box closedButton(std::string label, UiAction action, std::string arg) {
  // Stands where a buy button would be, so it uses the same minimum size to keep the rows aligned.
  // It is given the action and id of that button but is always disabled.
  ButtonStyle ghost{ButtonKind::Ghost, false, false, false, 15};
  return widgets::labelButton(ghost, std::move(label), action, std::move(arg))
      .minWidth(92)
      .minHeight(42)
      .enabled(false);
}

Box shopRow(Box picture, Box name, std::string detail, Box button) {
  return kit::row({std::move(picture), nameAndDetail(std::move(name), std::move(detail), 1.3), std::move(button)})
      .align(Align::Center)
      .gap(10)
      .padding(8, 10)
      .radius(16)
      .border(2, palette::line)
      .fill(palette::rowFill);
}

Box rowName(std::string name) { return kit::text(std::move(name), textStyle(16, 700)); }

std::vector<Box> plotRows(const ViewContext& view) {
  const garden::Garden& g = view.garden;
  const double price = g.nextPlotCost();
  // The 20 is plain text and is not read from the garden, so it has to be changed by hand if the
  // number of plots changes.
  std::string detail = std::to_string(g.ownedPlots()) + " of 20 plots. More plots, more harvests.";
  // A next price of zero or less is taken to mean that no plot is left to buy.
  Box button = price > 0 ? buyButton(view, price, UiAction::BuyPlot, "") : closedButton("All open", UiAction::BuyPlot, "");
  std::vector<Box> rows;
  rows.push_back(shopRow(view.icons.box("basket", 52), rowName("New plot"), std::move(detail), std::move(button)));
  return rows;
}

std::string_view upgradeIcon(std::string_view id) {
  if (id == "soil") return "coin";
  if (id == "fairy") return "fairy";
  // The fallback for every other id, so a new upgrade shows the water icon until it gets a case
  // here.
  return "water";
}

std::vector<Box> upgradeRows(const ViewContext& view) {
  const garden::Garden& g = view.garden;
  std::vector<Box> rows;
  for (const garden::Upgrade& upgrade : garden::upgrades) {
    const std::string id(upgrade.id);
    Box name = kit::row({rowName(std::string(upgrade.name)),
                         kit::text(std::to_string(g.perk(id)) + "/" + std::to_string(upgrade.max),
                                   widgets::oneLine(textStyle(13, 600, palette::muted)))})
                   .align(Align::End)
                   .gap(4);
    Box button = Box();
    // The order of the tests matters. The level comes first, so an upgrade that opens at level 5
    // reads "Level 5" in a level 3 garden whatever it costs. After that, a cost of zero or less
    // means that there is no further step.
    if (g.s.level < upgrade.level) {
      button = closedButton("Level " + std::to_string(upgrade.level), UiAction::BuyUpgrade, id);
    } else if (const double cost = g.upgradeCost(id); cost > 0) {
      button = buyButton(view, cost, UiAction::BuyUpgrade, id);
    } else {
      button = closedButton("Maxed", UiAction::BuyUpgrade, id);
    }
    rows.push_back(shopRow(view.icons.box(upgradeIcon(id), 52), std::move(name), std::string(upgrade.desc),
                           std::move(button)));
  }
  return rows;
}

std::vector<Box> decorRows(const ViewContext& view) {
  const garden::Garden& g = view.garden;
  std::vector<Box> rows;
  for (const garden::Decoration& decoration : garden::decorations) {
    const std::string id(decoration.id);
    const bool placed = std::find(g.s.decor.begin(), g.s.decor.end(), id) != g.s.decor.end();
    Box button = Box();
    // Tested before the level, so a decoration that is already in the garden reads "Placed" in any
    // case and cannot be bought twice from this list.
    if (placed) {
      button = closedButton("Placed", UiAction::BuyDecor, id);
    } else if (g.s.level >= decoration.level) {
      button = buyButton(view, decoration.cost, UiAction::BuyDecor, id);
    } else {
      button = closedButton("Level " + std::to_string(decoration.level), UiAction::BuyDecor, id);
    }
    rows.push_back(shopRow(widgets::decorDot(), rowName(std::string(decoration.name)),
                           "For looks only. Sits above your garden.", std::move(button)));
  }
  return rows;
}

// ---- Requests ----

Box wantChip(const ViewContext& view, const garden::Want& want) {
  const bool delivered = want.got >= want.n;
  // The count is capped at the amount asked for, since `got` may be higher: 7 of 5 shows as "5/5",
  // in green.
  std::string count = std::to_string(std::min(want.got, want.n)) + "/" + std::to_string(want.n);
  return kit::row({view.icons.box(want.plant, 38),
                   kit::text(std::move(count), widgets::oneLine(textStyle(16, 700, delivered ? palette::green : palette::text)))})
      .align(Align::Center)
      .gap(6)
      .padding(4, 10, 4, 4)
      .radius(12)
      .fill(palette::chipFill);
}

Box requestCard(const ViewContext& view, const garden::Request& request) {
  // The garden's own rule decides whether the request is complete; the chips' colours are worked
  // out separately from each crop's count.
  const bool done = garden::Garden::orderDone(request);
  const std::string id = std::to_string(request.id);
  Box head = kit::row({view.icons.box("letter", 24), kit::text(request.who, widgets::oneLine(textStyle(16, 700))),
                       kit::text("asks for", widgets::oneLine(textStyle(16, 600, palette::muted)))})
                 .align(Align::Center)
                 .gap(6);
  std::vector<Box> chips;
  for (const garden::Want& want : request.wants) chips.push_back(wantChip(view, want));
  Box wants = kit::row(std::move(chips)).wrap().gap(8).padding(8, 0);

  kit::TextStyle gold = widgets::oneLine(textStyle(16, 700, palette::gold));
  // The icons are 1.1 times the 16 px text, the same ratio as the coin on the buy buttons.
  Box reward = kit::row({view.icons.box("coin", 16 * 1.1), kit::text(view.coins(request.coins), gold),
                         kit::text("\u00b7", gold), view.icons.box("star", 16 * 1.1),
                         kit::text(plainNumber(request.xp) + " xp", gold)})
                   .align(Align::Center)
                   .gap(4);
  // A card has one button or the other: an open request can be swapped, a finished one can only be
  // claimed. Both pass the request's id as text.
  Box action = done ? widgets::labelButton(ButtonStyle{ButtonKind::Primary, false, true}, "Claim", UiAction::Claim, id)
                    : widgets::labelButton(ButtonStyle{ButtonKind::Ghost, false, true}, "Swap", UiAction::Skip, id);
  Box foot = kit::row({std::move(reward), kit::spacer(), std::move(action)}).align(Align::Center).gap(8);
  return kit::column({std::move(head), std::move(wants), std::move(foot)})
      .padding(10)
      .radius(16)
      .border(2, done ? palette::brand : palette::line)
      .fill(palette::rowFill);
}

Box list(std::vector<Box> rows) { return kit::column(std::move(rows)).gap(8); }

}  // namespace

Box seedSheet(const ViewContext& view, int plot, int serial) {
  // Only the sign of `plot` matters here: any negative number means all empty plots and switches
  // both the title and the action of every row.
  const bool allPlots = plot < 0;
  std::string title = "Choose a seed";
  if (allPlots) {
    int empty = 0;
    // Counts slots that exist and hold no plant. With one planted slot, two bare ones and one that
    // is not there, the title says 2.
    for (const auto& slot : view.garden.s.plots) empty += slot && !slot->plant;
    title = "Plant in all " + std::to_string(empty) + " empty plots";
  }
  std::vector<Box> rows;
  for (const garden::Plant& plant : garden::plants) rows.push_back(seedRow(view, plant, allPlots));
  return sheetFrame(view, sheetHead(std::move(title)), kit::column({list(std::move(rows))}).padding(8, 0, 0, 0),
                    serial);
}

Box shopSheet(const ViewContext& view, const std::string& tab, int serial) {
  Box tabs = kit::row({tabButton("Plots", "plots", tab == "plots"), tabButton("Upgrades", "upgrades", tab == "upgrades"),
                       tabButton("Decor", "decor", tab == "decor")})
                 .gap(6);
  // An unknown tab falls back to the plot rows, but then no tab button is highlighted. Only the
  // rows of the chosen tab are built.
  std::vector<Box> rows = tab == "upgrades" ? upgradeRows(view) : tab == "decor" ? decorRows(view) : plotRows(view);
  Box pill = widgets::pill({widgets::coinAmount(view.icons, view.coins(view.garden.s.coins), 15, 5)});
  return sheetFrame(view, sheetHead("Shop", std::move(pill)),
                    kit::column({std::move(tabs), list(std::move(rows))}).gap(10).padding(8, 0, 0, 0), serial);
}

Box ordersSheet(const ViewContext& view, int serial) {
  std::vector<Box> cards;
  // Cards follow the order of the garden's list. With no requests, the sheet still opens with its
  // head and the sentence below it.
  for (const garden::Request& request : view.garden.s.orders) cards.push_back(requestCard(view, request));
  Box sub = kit::text("Harvests count toward every request that asks for that crop.", textStyle(14, 600, palette::muted));
  return sheetFrame(view, sheetHead("Villager requests"),
                    kit::column({std::move(sub), list(std::move(cards))}).gap(8).padding(6, 0, 0, 0), serial);
}

}  // namespace sproutle::ui
