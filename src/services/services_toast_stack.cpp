// The controller's services toasts (at most two, fading at 2600 ms, gone at 3100 ms) and the update notice.
#include <algorithm>

#include "services/services_controller.h"

namespace sproutle::services {

void ServicesController::toast(std::string text) {
  while (toasts_.size() >= kToastsKept) toasts_.erase(toasts_.begin());
  const std::uint64_t serial = nextToastSerial_++;
  toasts_.push_back(ServicesToast{serial, std::move(text), false});
  after(kToastFadeMs, [this, serial] {
    for (ServicesToast& shown : toasts_) {
      if (shown.serial == serial && !shown.fading) {
        shown.fading = true;
        drawToasts();
      }
    }
  });
  after(kToastGoneMs, [this, serial] {
    // A toast pushed out early is already gone.
    if (std::erase_if(toasts_, [serial](const ServicesToast& shown) { return shown.serial == serial; })) drawToasts();
  });
  drawToasts();
}

void ServicesController::drawToasts() {
  if (toasts_.empty()) {
    layers_.hide(kToastLayer);
    return;
  }
  layers_.show(kToastLayer, servicesToasts(layers_.width(), toasts_), kit::InputRule::None);
}

// Nothing removes the notice: the program closes to install the update.
void ServicesController::notice(std::string text) {
  notice_ = std::move(text);
  drawNotice();
}

void ServicesController::drawNotice() {
  layers_.show(kNoticeLayer, updateNotice(layers_.width(), layers_.height(), *notice_), kit::InputRule::Window);
}

}  // namespace sproutle::services
