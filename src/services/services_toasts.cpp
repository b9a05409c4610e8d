// The services toasts: a column centred at the top of the window, oldest first.
#include <algorithm>
#include <utility>

#include "services/services_look.h"
#include "services/services_view.h"

namespace sproutle::services {

using kit::Align;
using kit::Box;
using namespace look;

namespace {

constexpr double kTopMargin = 12;
constexpr double kToastGap = 6;
constexpr double kMaxWidth = 460;
// Must fit between the controller's fade and removal times: a fade begun at 2600 ms ends at 3000,
// before the toast is removed at 3100.
constexpr double kFadeMs = 400;
constexpr double kFadeRise = 8;
constexpr double kEnterMs = 200;

// The stack is rebuilt on every redraw, so the key comes from the serial, not the position: a
// toast keeps its key when an older one above it goes.
Box toastBox(const ServicesToast& toast) {
  return kit::row({kit::text(toast.text, centred(textStyle(14, 600, kWhite))).grow(1).shrink(1)})
      .align(Align::Center)
      .padding(10, 16)
      .radius(14)
      .border(1.5, tint(kWhite, 0.15))
      .fill(tint(kToastFill, 0.94))
      .key("svc-toast-" + std::to_string(toast.serial))
      .animate(toast.fading ? kit::Animation::fadeOut(kFadeMs, -kFadeRise) : kit::Animation::fadeIn(kEnterMs));
}

}  // namespace

Box servicesToasts(double width, const std::vector<ServicesToast>& toasts) {
  std::vector<Box> boxes;
  for (const ServicesToast& toast : toasts) boxes.push_back(toastBox(toast));
  // 92% of the window up to the cap: 400 gives 368, and from 500 on it stays at 460.
  Box stack = kit::column(std::move(boxes)).width(std::min(width * 0.92, kMaxWidth)).align(Align::Center).gap(kToastGap);
  return kit::column({std::move(stack)}).width(width).padding(kTopMargin, 0, 0, 0).align(Align::Center);
}

}  // namespace sproutle::services
