// The update notice: the whole window dimmed, a spinning ring and the notice's text.
#include <cmath>
#include <utility>

#include "services/services_look.h"
#include "services/services_view.h"

namespace sproutle::services {

using kit::Align;
using kit::Box;
using kit::Justify;
using namespace look;

namespace {

constexpr double kRingSize = 36;
constexpr double kRingWidth = 4;
constexpr double kTurnMs = 1000;

// A faint circle with its top quarter in gold; the whole ring turns.
Box spinningRing() {
  // The drawing holds no angle of its own: it paints the same picture each time, and the spin
  // animation attached to the box does the turning.
  return kit::drawing(kRingSize, kRingSize,
                      [](host::Canvas& canvas, double w, double h) {
                        // A stroke lies half on each side of its path, so the radius gives up half
                        // the line width: (36 - 4) / 2 = 16, and the outer edge at 18 just touches
                        // the box.
                        const double r = (std::min(w, h) - kRingWidth) / 2;
                        canvas.setLineWidth(kRingWidth);
                        canvas.setStrokeStyle(host::Paint{tint(kWhite, 0.2)});
                        canvas.beginPath();
                        canvas.arc(w / 2, h / 2, r, 0, 2 * M_PI);
                        canvas.stroke();
                        canvas.setStrokeStyle(kGold);
                        // Starts a new path; without it the gold stroke would run over the full
                        // circle too.
                        canvas.beginPath();
                        // From -135 to -45 degrees, a quarter turn centred on the top.
                        canvas.arc(w / 2, h / 2, r, -0.75 * M_PI, -0.25 * M_PI);
                        canvas.stroke();
                      })
      .key("svc-notice-ring")
      .animate(kit::Animation::spin(kTurnMs));
}

}  // namespace

// The column takes the full width and height passed in, so its fill covers that whole area.
Box updateNotice(double width, double height, const std::string& text) {
  return kit::column({spinningRing(), kit::text(text, centred(textStyle(16, 700, kWhite))),
                      kit::text("This takes a few seconds. Your progress is safe.", centred(textStyle(13, 600, kMuted)))})
      .size(width, height)
      .padding(24)
      .gap(14)
      .align(Align::Center)
      .justify(Justify::Center)
      .fill(tint(kNight, 0.85))
      .takesInput();
}

}  // namespace sproutle::services
