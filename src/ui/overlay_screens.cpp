/*
 * Turns the garden and the settings into box trees for the menu, the how-to, the settings and the
 * note screens. Each builder stacks its items in one column as wide as the phone-sized limit
 * allows, then wraps it in a scrolling root that fills the window. Nothing is stored here and the
 * garden is only read, so a changed value shows up when the screen is built again. Buttons do no
 * work themselves: they carry a UiAction and sometimes a text argument, which the interface
 * controller routes.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "host/identity.h"
#include "ui/maker_art.h"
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

// The sheets take their width from here too, so a change to the 520 px limit moves both the
// overlay screens and the bottom sheets.
double columnWidth(double windowWidth) { return std::min(windowWidth, 520.0); }
// 15% of the window width within fixed bounds: a 390 px window gives 58.5, below about 347 px the
// size stays at 52, and from 560 px on it stays at 84.
double titleSize(double windowWidth) { return std::clamp(windowWidth * 0.15, 52.0, 84.0); }
// Has a cap but no lower bound. At the cap, five icons and their four 4 px gaps take 5 × 64 + 16 =
// 336 px; in a 320 px window they shrink to 48 each and take 256 of the 284 px inside the padding.
double stageIconSize(double windowWidth) { return std::min(windowWidth * 0.15, 64.0); }

namespace {

// The second number lies above 1, so the curve runs past its end value and settles back, which
// gives the note its small bounce.
const kit::CubicBezier kPopCurve{0.2, 1.5, 0.4, 1};

// The screen column: centred, at most 520 px wide, at least as high as the window.
Box screenColumn(const ViewContext& view, std::vector<Box> items) {
  // The minimum height is what gives a growing or centred child free room to work with on a short
  // screen; longer content makes the column higher than the window and the root scrolls it.
  return kit::column(std::move(items))
      .width(columnWidth(view.width))
      .minHeight(view.height)
      .padding(14, 18, 22, 18)
      .gap(12);
}

// The whole-window layer around a screen column, scrolled as one; the modal backdrop darkens and
// blurs what lies behind it.
Box overlayRoot(Box column, bool modal) {
  // All screens scroll under this one id, whereas each sheet gets an id with its serial in it.
  // Centring matters once the window is wider than the column's limit.
  Box root = kit::column({std::move(column)}).align(Align::Center).scroll(kOverlayScrollId);
  // Only the note passes true. The other screens get no fill of their own here, so whatever lies
  // behind them stays visible around their boxes.
  if (modal) root.backdropBlur(4).fill(palette::modalVeil);
  return root;
}

// The minimum height keeps the bar at 40 px or more whether it holds the brand line and coins or
// just the back button.
Box topBar(std::vector<Box> items) {
  return kit::row(std::move(items)).justify(Justify::SpaceBetween).align(Align::Center).gap(10).minHeight(40);
}

// Leads to the menu from the how-to and the settings alike; there is no history of screens. The
// spacer takes up the rest of the bar, so the button stays at the left.
Box backButton() {
  ButtonStyle ghostSmall{ButtonKind::Ghost, false, true};
  return topBar({widgets::labelButton(ghostSmall, "\u2190 Back", UiAction::Menu), kit::spacer()});
}

Box screenTitle(std::string title) {
  return kit::column({kit::text(std::move(title), textStyle(30, 700))}).padding(6, 0, 0, 0);
}

Box subText(std::string text, double size = 15) {
  kit::TextStyle style = textStyle(size, 600, palette::muted);
  style.lineHeight = 1.4;
  return kit::text(std::move(text), style);
}

// "a tavimo game · by kelvra" after the maker's mark; a link to the maker's site.
Box brandLine(const std::string& siteUrl) {
  // Two styles are needed because the maker's name stands out in the middle of the sentence.
  // Neither wraps, so the line keeps to one row beside the mark.
  kit::TextStyle plain = widgets::oneLine(textStyle(14, 600, palette::muted));
  kit::TextStyle bold = widgets::oneLine(textStyle(14, 700, palette::brandHi));
  kit::Button link;
  link.action = actionText(UiAction::Link);
  link.arg = siteUrl;
  // Hover and press effects are switched off so that the line reacts like plain text, although it
  // is a button that carries the site's address as its argument.
  link.hover = false;
  link.pressMs = 0;
  link.pressOffset = 0;
  return kit::row({kit::drawing(kMarkWidth, kMarkHeight,
                                [](host::Canvas& canvas, double w, double h) { drawMakerMark(canvas, 0, 0, w, h); }),
                   kit::row({kit::text("a ", plain), kit::text("tavimo", bold), kit::text(" game \u00b7 by kelvra", plain)})
                       .align(Align::Center)})
      .align(Align::Center)
      .gap(8)
      .asButton(std::move(link))
      .key("brand-line");
}

Box coinPill(const ViewContext& view) {
  return widgets::pill({widgets::coinAmount(view.icons, view.coins(view.garden.s.coins), 15, 5)});
}

Box title(const ViewContext& view) {
  // The negative letter spacing and the line height below 1 pull the big word together. It must
  // not wrap, so its size has to follow the window width through titleSize.
  kit::TextStyle style = widgets::centred(textStyle(titleSize(view.width), 700));
  style.letterSpacing = -0.03;
  style.lineHeight = 0.95;
  style.wrap = false;
  style.color = kit::LinearGradient{{{0, kit::rgba("#ffffff")},
                                     {0.1, kit::rgba("#ffffff")},
                                     {0.5, kit::rgba("#c9f5d6")},
                                     {1, kit::rgba("#3ccf86")}},
                                    false};
  // The first shadow has no blur and reads as a solid edge under the letters; the second is a
  // wide, partly transparent green glow.
  style.shadows = {kit::Shadow{0, 4, 0, 0, kit::rgba("#0e3a24")}, kit::Shadow{0, 10, 24, 0, kit::rgba("#3ccf8673")}};
  return kit::text("sproutle", style);
}

Box subtitleAndTagline() {
  kit::TextStyle subtitle = widgets::centred(textStyle(15, 700, palette::brandHi));
  subtitle.capitals = true;
  subtitle.letterSpacing = 0.28;
  // 14 px below the title and the tagline 8 px below it: the block's 12 px plus 2, less 4.
  return kit::column({kit::text("Revar Azarer", subtitle),
                      kit::text("Plant. Water. Harvest. Relax.", widgets::centred(textStyle(17, 600, palette::muted)))})
      .gap(8)
      .padding(2, 0, 0, 0);
}

Box plantStage(const ViewContext& view) {
  const double size = stageIconSize(view.width);
  std::vector<Box> icons;
  // Takes the first five catalogue entries whatever the player's level, so the catalogue must hold
  // at least five plants and its order decides which ones appear here.
  for (int k = 0; k < 5; ++k) {
    const auto& plant = garden::plants[k];
    // Each icon's bobbing is set 200 ms apart from its neighbour's, from 0 to 800 ms within a 2400
    // ms cycle, so the row moves like a wave. The key tells the five icons apart.
    icons.push_back(view.icons.box(plant.id, size)
                        .key("stage-" + std::to_string(k))
                        .animate(kit::Animation::bob(2400, kit::CubicBezier::easeInOut(), 200.0 * k)));
  }
  return kit::row(std::move(icons)).justify(Justify::Center).align(Align::Center).gap(4);
}

Box mainButton(const ViewContext& view) {
  ButtonStyle bigPrimary{ButtonKind::Primary, true};
  const auto& s = view.garden.s;
  // The harvest count decides the wording: a garden with no harvest yet still says "Start", even
  // if something is already planted.
  std::string first = s.total > 0 ? "Visit your garden" : "Start your garden";
  std::string second =
      "Level " + std::to_string(s.level) + " \u00b7 " + std::to_string(view.garden.ownedPlots()) + " plots";
  return widgets::button(bigPrimary,
                      {kit::column({widgets::buttonLine(std::move(first), bigPrimary),
                                    widgets::buttonSubLine(std::move(second), bigPrimary)})
                           .align(Align::Center)},
                      UiAction::Enter);
}

Box giftButton(const ViewContext& view) {
  ButtonStyle gift{ButtonKind::Gift};
  // The figure is worked out from the current level for display only. The button passes no amount
  // along with its action.
  std::string amount = "+" + view.coins(garden::fairyGift(view.garden.s.level)) + " coins, free";
  return widgets::button(gift,
                      {view.icons.box("gift", gift.size() * 1.5),
                       kit::column({widgets::buttonLine("Fairy gift", gift), widgets::buttonSubLine(std::move(amount), gift)})
                           .align(Align::Start)},
                      UiAction::Gift);
}

Box howAndSettings() {
  ButtonStyle ghostSmall{ButtonKind::Ghost, false, true, false, 16};
  // Equal grow factors let the two buttons share the spare width of the row.
  return kit::row({widgets::labelButton(ghostSmall, "How to play", UiAction::How).grow(1),
                   widgets::labelButton(ghostSmall, "Settings", UiAction::Settings).grow(1)})
      .gap(10);
}

Box statsLine(const ViewContext& view) {
  const auto& s = view.garden.s;
  std::string line = view.grouping(groupableWhole(s.total)) + " harvests \u00b7 " + view.coins(s.earned) +
                     " coins earned \u00b7 " + std::to_string(s.decor.size()) + " decorations";
  return kit::text(std::move(line), widgets::centred(textStyle(13, 600, palette::muted)));
}

Box card(std::vector<kit::TextSpan> paragraph) {
  kit::TextStyle style = textStyle(14.5, 600, palette::muted);
  style.lineHeight = 1.35;
  // The inner column exists only to add 3 px above the text, on top of the card's even 14 px
  // padding.
  return kit::column({kit::column({kit::richText(std::move(paragraph), style)}).padding(3, 0, 0, 0)})
      .padding(14)
      .radius(18)
      .border(2, palette::line)
      .fill(kit::verticalGradient(palette::panel2, palette::panel));
}

Box toggleRow(const std::string& label, const std::string& which, bool on) {
  // The whole row is the button and the switch is just a picture of `on`. A press sends `which`
  // ("sound" or "music"), so the row shows the new state once the screen is rebuilt. The key
  // leaves out the state, so it stays the same across a flip.
  return kit::row({kit::text(label, widgets::oneLine(textStyle(17, 600))), kit::spacer(), widgets::switchTrack(on)})
      .align(Align::Center)
      .padding(14, 16)
      .radius(16)
      .border(2, palette::line)
      .fill(palette::panel)
      .asButton(widgets::pressable(UiAction::Toggle, which))
      .key("toggle:" + which);
}

}  // namespace

// The inputs are taken by value so that the services bar can be moved out of them. The site
// address is read after that move, which is fine because only the bar's contents have gone.
Box menuScreen(const ViewContext& view, MenuInputs inputs) {
  std::vector<Box> block;
  block.push_back(title(view));
  block.push_back(subtitleAndTagline());
  block.push_back(plantStage(view));
  if (inputs.servicesBar) block.push_back(std::move(*inputs.servicesBar));
  block.push_back(mainButton(view));
  if (inputs.giftReady) block.push_back(giftButton(view));
  block.push_back(howAndSettings());
  block.push_back(statsLine(view));

  Box promise = kit::column({kit::text("Free to play. Fair to play. No ads, no energy, ever.",
                                       widgets::centred(textStyle(13, 600, palette::brandHi)))})
                    .padding(6, 0, 0, 0);
  // The middle block grows to fill the column, which is at least window-high. That keeps the top
  // bar at the top and the promise at the bottom, with the block centred in between.
  return overlayRoot(screenColumn(view, {topBar({brandLine(inputs.siteUrl), coinPill(view)}),
                                         kit::column(std::move(block)).gap(12).justify(Justify::Center).grow(1),
                                         std::move(promise)}),
                     false);
}

Box howScreen(const ViewContext& view) {
  std::vector<Box> items;
  items.push_back(backButton());
  items.push_back(screenTitle("How to play"));
  const std::pair<const char*, const char*> paragraphs[] = {
      {"Plant:", " tap an empty plot and pick a seed. Better seeds open as your garden levels up."},
      {"Water:", " tap a growing plant. Watered plants grow twice as fast for a while."},
      {"Harvest:", " tap a glowing plant for coins and garden experience."},
      {"Requests:", " villagers ask for crops. Grow them for big rewards. Don't like one? Swap it for free."},
      {"Shop:", " new plots, sprinklers, golden soil, fairy helpers and decorations, all bought with coins you grow."},
  };
  // The lead is the bold span and the rest the plain one. They are joined as they stand, which is
  // why each second text begins with a space.
  for (const auto& [lead, rest] : paragraphs) items.push_back(card({{lead, true}, {rest, false}}));
  items.push_back(card({{"Your garden keeps growing while you are away (up to 8 hours). Fairies even harvest for "
                         "you. Come back each day for a free gift.",
                         false}}));
  return overlayRoot(screenColumn(view, std::move(items)), false);
}

Box settingsScreen(const ViewContext& view, const Settings& settings, bool resetArmed) {
  ButtonStyle dangerGhost{ButtonKind::Ghost, false, true, true};
  std::vector<Box> items;
  items.push_back(backButton());
  items.push_back(screenTitle("Settings"));
  items.push_back(kit::column({toggleRow("Sound effects", "sound", settings.sound),
                               toggleRow("Music", "music", settings.music)})
                      .gap(10));
  items.push_back(subText("Your garden is saved on this device. tavimo accounts with cloud saves are coming."));
  // Both presses send the same Reset action. Only the label depends on `resetArmed`; the
  // controller holds that state and tells the first press from the second.
  items.push_back(widgets::labelButton(dangerGhost, resetArmed ? "Tap again to erase your garden" : "Start a new garden",
                                    UiAction::Reset));
  items.push_back(subText(std::string("sproutle v") + host::kVersion, 13));
  return overlayRoot(screenColumn(view, std::move(items)), false);
}

Box noteScreen(const ViewContext& view, const Note& note, int serial) {
  ButtonStyle bigPrimary{ButtonKind::Primary, true};
  kit::TextStyle body = widgets::centred(textStyle(17, 600, palette::muted));
  body.lineHeight = 1.5;
  // The column is window-high at least, so centring its items puts a short note in the middle of
  // the screen. The serial is part of the key: redrawing the same note keeps the key, while a new
  // serial gives the column a new one and sets it apart from the note before.
  Box column = screenColumn(view, {view.icons.box(note.icon, 96).alignSelf(Align::Center),
                                   kit::text(note.title, widgets::centred(textStyle(30, 700))),
                                   kit::richText(note.body, body), widgets::labelButton(bigPrimary, "Lovely!", UiAction::Close)})
                   .justify(Justify::Center)
                   .key("note-" + std::to_string(serial))
                   .animate(kit::Animation::pop(300, kPopCurve));
  return overlayRoot(std::move(column), true);
}

}  // namespace sproutle::ui
