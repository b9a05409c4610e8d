#pragma once
// The game's toasts: at most two shown, oldest first. A toast starts to fade 2200 ms after it was
// added and is gone at 2700 ms; a third toast pushes the oldest out at once.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/platform.h"

namespace sproutle::ui {

struct ToastEntry {
  std::uint64_t serial = 0;  // unique per toast, for its animations
  std::string text;          // plain text
  std::string icon;          // icon name, or empty
  bool fading = false;
};

class ToastStack {
 public:
  static constexpr std::size_t kMostShown = 2;
  static constexpr double kFadeAfterMs = 2200;
  static constexpr double kGoneAfterMs = 2700;

  // `changed` runs after every change of what is shown.
  ToastStack(host::Platform& platform, std::function<void()> changed);
  ~ToastStack();
  ToastStack(const ToastStack&) = delete;
  ToastStack& operator=(const ToastStack&) = delete;

  void push(std::string text, std::string icon);
  const std::vector<ToastEntry>& entries() const { return entries_; }

 private:
  void startFading(std::uint64_t serial);
  void remove(std::uint64_t serial);
  void forgetTimer(host::TimerId id);

  host::Platform& platform_;
  std::function<void()> changed_;
  std::vector<ToastEntry> entries_;
  std::vector<host::TimerId> timers_;
  std::uint64_t nextSerial_ = 1;
};

}  // namespace sproutle::ui
