/*
 * Keeps the short list of toasts and ages each one with two timers, one that marks it as fading
 * and one that removes it. Both timers find their toast by serial number, since positions shift as
 * older toasts leave. Each change to the list ends by calling the owner's callback.
 */
#include "ui/toast_stack.h"

#include <algorithm>
#include <memory>

namespace sproutle::ui {

ToastStack::ToastStack(host::Platform& platform, std::function<void()> changed)
    : platform_(platform), changed_(std::move(changed)) {}

ToastStack::~ToastStack() {
  // The pending callbacks hold a bare this, so they must not outlive the stack.
  for (host::TimerId id : timers_) platform_.clearTimer(id);
}

void ToastStack::push(std::string text, std::string icon) {
  while (entries_.size() >= kMostShown) entries_.erase(entries_.begin());
  // A toast pushed out early leaves its timers running; their serial then matches no entry and
  // they change nothing.
  const std::uint64_t serial = nextSerial_++;
  entries_.push_back(ToastEntry{serial, std::move(text), std::move(icon), false});

  // Each timer forgets its own id when it fires, so only pending ones are cleared on destruction.
  auto fadeId = std::make_shared<host::TimerId>(0);
  *fadeId = platform_.setTimeout(kFadeAfterMs, [this, serial, fadeId] {
    forgetTimer(*fadeId);
    startFading(serial);
  });
  timers_.push_back(*fadeId);
  auto goneId = std::make_shared<host::TimerId>(0);
  *goneId = platform_.setTimeout(kGoneAfterMs, [this, serial, goneId] {
    forgetTimer(*goneId);
    remove(serial);
  });
  timers_.push_back(*goneId);
  // Runs once per push, after any eviction and the insertion are both done.
  if (changed_) changed_();
}

void ToastStack::startFading(std::uint64_t serial) {
  for (ToastEntry& entry : entries_) {
    if (entry.serial == serial && !entry.fading) {
      entry.fading = true;
      if (changed_) changed_();
      return;
    }
  }
}

void ToastStack::remove(std::uint64_t serial) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [serial](const ToastEntry& entry) { return entry.serial == serial; });
  if (it == entries_.end()) return;  // already pushed out
  entries_.erase(it);
  if (changed_) changed_();
}

void ToastStack::forgetTimer(host::TimerId id) { std::erase(timers_, id); }

}  // namespace sproutle::ui
