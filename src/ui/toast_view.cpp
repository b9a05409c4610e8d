/*
 * Turns the list of toasts into a full-window layer: each toast becomes a rounded box, the boxes
 * form a centred column, and an outer column places that in the window. The serial in each box's
 * key keeps a toast's identity when its neighbours go.
 */
#include <algorithm>
#include <string>

#include "ui/palette.h"
#include "ui/views.h"
#include "ui/widgets.h"

namespace sproutle::ui {

namespace {

// The second value, 1.4, lies above 1, so the drop overshoots its resting place and settles back.
const kit::CubicBezier kToastDrop{0.2, 1.4, 0.4, 1};

kit::Box toastBox(const ViewContext& view, const ToastEntry& toast) {
  kit::Box box = kit::row()
                     .align(kit::Align::Center)
                     .justify(kit::Justify::Center)
                     .gap(8)
                     .padding(8, 14)
                     .radius(14)
                     .border(1.5, palette::line)
                     .fill(palette::toastFill)
                     .softShadow(0, 10, 30, -10, "#000000b3")
                     .key("toast-" + std::to_string(toast.serial));
  // An icon name the set doesn't have is skipped, leaving the text alone.
  if (!toast.icon.empty() && view.icons.has(toast.icon)) box.add(view.icons.box(toast.icon, 15 * 1.5));
  box.add(kit::text(toast.text, widgets::textStyle(15, 600)).shrink(1));
  // The fade starts at 2200 ms and lasts 400, so it ends at 2600, before removal at 2700.
  box.animate(toast.fading ? kit::Animation::fadeOut(400, 8) : kit::Animation::drop(350, kToastDrop));
  return box;
}

}  // namespace

kit::Box toastView(const ViewContext& view, const std::vector<ToastEntry>& toasts) {
  std::vector<kit::Box> boxes;
  for (const ToastEntry& toast : toasts) boxes.push_back(toastBox(view, toast));
  // The 460 px cap applies from a 500 px window upwards.
  kit::Box stack = kit::column(std::move(boxes))
                       .width(std::min(view.width * 0.92, 460.0))
                       .align(kit::Align::Center)
                       .gap(6);
  return kit::column({std::move(stack)}).size(view.width, view.height).padding(112, 0, 0, 0).align(kit::Align::Center);
}

}  // namespace sproutle::ui
