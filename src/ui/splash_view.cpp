/*
 * Builds the splash screen as one box tree: the maker's logo above a row with two lines of text,
 * centred on a full-window background. The logo's width follows the window, and its height comes
 * from that width through the artwork's own proportions.
 */
#include <algorithm>

#include "ui/maker_art.h"
#include "ui/palette.h"
#include "ui/views.h"
#include "ui/widgets.h"

namespace sproutle::ui {

// The cap takes over at about 548 px: a 500 px window gives 310, a 600 px one 340 instead of 372.
double splashLogoWidth(double windowWidth) { return std::min(windowWidth * 0.62, 340.0); }

kit::Box splashView(double width, double height, bool fading) {
  const double logoWidth = splashLogoWidth(width);
  kit::TextStyle words = widgets::oneLine(widgets::textStyle(15, 600, palette::splashText));
  words.capitals = true;
  words.letterSpacing = 0.12;
  // Copied after capitals and spacing are set, so the two texts differ in colour alone.
  kit::TextStyle maker = words;
  maker.color = kit::rgba(palette::splashAccent);

  kit::Box content =
      kit::column({kit::drawing(logoWidth, logoWidth * kLogoHeight / kLogoWidth,
                                [](host::Canvas& canvas, double w, double) { drawMakerLogo(canvas, 0, 0, w); }),
                   kit::row({kit::text("a tavimo game", words), kit::text("by kelvra", maker)})
                       .gap(6)
                       .align(kit::Align::Center)})
          .gap(18)
          .align(kit::Align::Center);
  kit::Box root = kit::column({std::move(content)})
                      .size(width, height)
                      .justify(kit::Justify::Center)
                      .align(kit::Align::Center)
                      .fill(palette::bg)
                      .key("splash");
  if (fading) root.animate(kit::Animation::fadeOut(450));
  return root;
}

}  // namespace sproutle::ui
