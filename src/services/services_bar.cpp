// The services bar of the menu screen: the season button and the row of the daily gift, the shop
// and the gem balance.
#include <utility>

#include "services/panel_views.h"
#include "services/services_look.h"
#include "services/services_view.h"

namespace sproutle::services {

using kit::Align;
using kit::Box;
using kit::Justify;
using namespace look;

namespace {

// Radius of the button's outer edge. The diagonal background lies inside the border and needs a
// smaller radius, worked out from this one and the border width.
constexpr double kSeasonCorners = 18;
constexpr double kSeasonBorder = 2;

// The season colours from base to deep at 135 degrees: from the top left towards the bottom right.
Box diagonalBackground(const SeasonColours& colours) {
  // 18 - 2 = 16: taking the border off the radius keeps the inner curve parallel to the outer one,
  // so the border looks equally wide around the corners.
  const double inner = kSeasonCorners - kSeasonBorder;
  // The colours and the radius are captured as copies, because the drawing function may run after
  // the view behind the colours reference is gone.
  return kit::drawing(0, 0,
                      [base = colours.base, deep = colours.deep, inner](host::Canvas& canvas, double w, double h) {
                        // At 135 degrees the gradient line runs along the diagonal's direction and
                        // is as long as the box's projection onto it.
                        const double half = (w + h) / 4;
                        const double cx = w / 2, cy = h / 2;
                        // For a box of 100 by 50, half is 37.5 and the centre is (50, 25), so the
                        // line runs from (12.5, -12.5) to (87.5, 62.5). Its ends lie outside the
                        // box, yet the top left corner gets exactly the base colour and the bottom
                        // right corner exactly the deep one.
                        host::Gradient shade = host::Gradient::linear(cx - half, cy - half, cx + half, cy + half);
                        shade.addStop(0, base).addStop(1, deep);
                        canvas.beginPath();
                        canvas.roundRect(0, 0, w, h, inner);
                        canvas.setFillStyle(shade);
                        canvas.fill();
                      })
      .top(kSeasonBorder)
      .left(kSeasonBorder)
      .right(kSeasonBorder)
      .bottom(kSeasonBorder);
}

// The minimum width equals the height, so a single digit sits in a circle and longer numbers
// stretch it into a capsule. The negative offsets let it stick out over the button's top right
// corner.
Box countBadge(std::size_t count) {
  return kit::row({kit::text(std::to_string(count), centred(oneLine(textStyle(13, 700, kWhite))))})
      .capsule()
      .height(22)
      .minWidth(22)
      .padding(0, 6)
      .align(Align::Center)
      .justify(Justify::Center)
      .fill(kRed)
      .top(-6)
      .right(-6);
}

Box seasonButton(const ServicesView& view, const CurrentSeason& season) {
  kit::TextStyle small = textStyle(12, 600, kWhite);
  Box words = kit::column({kit::text(season.name, textStyle(17, 700, kWhite)),
                           kit::text(season.tagline + " \u00b7 " + views::daysLeftText(season.daysLeft), small)
                               .opacity(0.9)})
                  .gap(2)
                  .grow(1)
                  .shrink(1);
  Box button = kit::row({diagonalBackground(view.colours), views::seasonTile(view, season, kBarTile, 12),
                         std::move(words)})
                   .align(Align::Center)
                   .gap(12)
                   .padding(8, 12)
                   .radius(kSeasonCorners)
                   .border(kSeasonBorder, tint(kWhite, 0.18))
                   .fill(kit::verticalGradient(view.colours.base, view.colours.deep))
                   .shadow(kit::Shadow{0, 4, 0, 0, tint(kBlack, 0.3)})
                   .asButton(pressable("season"))
                   .key("svc:season:");
  // While pressed, the shadow's offset shrinks from 4 to 1, so the button seems to sink. This has
  // to follow asButton, which sets up the button part written to here.
  button.button->pressedShadows = std::vector<kit::Shadow>{kit::Shadow{0, 1, 0, 0, tint(kBlack, 0.3)}};
  const std::size_t claimable = view.claimable.size();
  // With nothing to claim there is no badge at all, rather than one showing 0.
  if (claimable > 0) button.add(countBadge(claimable));
  return button;
}

Box rowButton(Box icon, std::string label, std::string action, bool glowing) {
  // Built before the chain below moves action away; reading action after that move would give an
  // unspecified string.
  std::string id = "svc:" + action + ":";
  Box button = kit::row({std::move(icon), kit::text(std::move(label), oneLine(textStyle(15, 600, kWhite)))})
                   .grow(1)
                   .height(40)
                   .radius(14)
                   .gap(6)
                   .padding(0, 14)
                   .align(Align::Center)
                   .justify(Justify::Center)
                   .fill(tint(kRowButton, 0.75))
                   .border(2, tint(kWhite, 0.15))
                   .asButton(pressable(std::move(action)))
                   .key(std::move(id));
  button.button->pressedShadows.reset();
  if (glowing) {
    // The gold border replaces the faint white one at the same width of 2, so a button that starts
    // to glow keeps its size.
    button.border(2, kGold).shadow(kit::Shadow{0, 0, 0, 3, tint(kGold, 0.25)});
    button.add(Box().size(9, 9).capsule().fill(kRed).top(5).right(7));
  }
  return button;
}

}  // namespace

Box servicesBar(const ServicesView& view) {
  Box bar = kit::column().gap(8);
  if (view.season) bar.add(seasonButton(view, *view.season));
  // A view without a wallet shows a balance of 0.
  const long long gems = view.wallet ? view.wallet->gems : 0;
  // The gem pill is set to 40 to match the height of the row buttons. Of the two buttons only the
  // daily gift can glow, while its reward is ready.
  bar.add(kit::row({rowButton(giftIcon(18), "Daily gift", "daily", view.dailyReady),
                    rowButton(bagIcon(18), "Shop", "shop", false), gemPill(gems).height(40)})
              .gap(8)
              .align(Align::Center));
  return bar;
}

}  // namespace sproutle::services
