#pragma once
// One-shot and repeating timers ordered by due time; timers due at the same time fire in the
// order they were set. The owner decides what "now" is (real or virtual time).
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "host/platform.h"

namespace sproutle::host {

class TimerQueue {
 public:
  // intervalMs > 0 makes a repeating timer.
  void add(TimerId id, double dueMs, double intervalMs, std::function<void()> fn);
  void cancel(TimerId id);
  bool empty() const { return byDue_.empty(); }
  std::optional<double> nextDue() const;

  // Fires the earliest timer due at or before `nowMs`; false when none is due. A repeating timer
  // is set again one interval after its due time, or one interval after `nowMs` when it has fallen
  // that far behind (after the machine slept), so it never fires in a burst.
  bool fireNext(double nowMs);

 private:
  struct Timer {
    double dueMs;
    double intervalMs;
    std::function<void()> fn;
  };
  // Key: due time, then a sequence number that keeps the order of setting among equal due times.
  using Slot = std::pair<double, std::uint64_t>;
  void schedule(TimerId id, Timer timer);

  std::map<Slot, TimerId> byDue_;
  std::map<TimerId, std::pair<Slot, Timer>> timers_;
  std::uint64_t sequence_ = 0;
};

}  // namespace sproutle::host
