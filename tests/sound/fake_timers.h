#pragma once
// Interface-thread timers on a clock that moves only when the test says so.
#include <functional>
#include <map>

#include "host/platform.h"

namespace sproutle::sound::testing {

class FakeTimers {
 public:
  double nowMs = 0;

  host::TimerId setInterval(double ms, std::function<void()> fn) {
    const host::TimerId id = nextId_++;
    timers_[id] = Timer{nowMs + ms, ms, std::move(fn)};
    return id;
  }
  void clear(host::TimerId id) { timers_.erase(id); }
  int running() const { return static_cast<int>(timers_.size()); }

  // Moves the clock to `ms`, firing every due timer in time order.
  void advanceTo(double ms) {
    for (;;) {
      auto due = timers_.end();
      for (auto it = timers_.begin(); it != timers_.end(); ++it)
        if (it->second.due <= ms && (due == timers_.end() || it->second.due < due->second.due)) due = it;
      if (due == timers_.end()) break;
      nowMs = due->second.due;
      due->second.due += due->second.interval;
      auto fn = due->second.fn;  // the callback may clear its own timer
      fn();
    }
    nowMs = ms;
  }

 private:
  struct Timer {
    double due, interval;
    std::function<void()> fn;
  };
  std::map<host::TimerId, Timer> timers_;
  host::TimerId nextId_ = 1;
};

}  // namespace sproutle::sound::testing
