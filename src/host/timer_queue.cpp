/*
 * Two maps change together: one ordered by slot finds the earliest timer, the other finds a timer
 * by id and stores its slot, so cancelling can erase both entries.
 */
#include "host/timer_queue.h"

namespace sproutle::host {

void TimerQueue::add(TimerId id, double dueMs, double intervalMs, std::function<void()> fn) {
  cancel(id);
  schedule(id, Timer{dueMs, intervalMs, std::move(fn)});
}

void TimerQueue::schedule(TimerId id, Timer timer) {
  Slot slot{timer.dueMs, sequence_++};
  byDue_.emplace(slot, id);
  timers_.insert_or_assign(id, std::make_pair(slot, std::move(timer)));
}

void TimerQueue::cancel(TimerId id) {
  auto found = timers_.find(id);
  if (found == timers_.end()) return;
  byDue_.erase(found->second.first);
  timers_.erase(found);
}

std::optional<double> TimerQueue::nextDue() const {
  if (byDue_.empty()) return std::nullopt;
  return byDue_.begin()->first.first;
}

bool TimerQueue::fireNext(double nowMs) {
  if (byDue_.empty() || byDue_.begin()->first.first > nowMs) return false;
  TimerId id = byDue_.begin()->second;
  byDue_.erase(byDue_.begin());
  auto found = timers_.find(id);
  Timer timer = std::move(found->second.second);
  timers_.erase(found);

  if (timer.intervalMs > 0) {
    // Set again before calling, so that the callback may clear its own timer.
    double next = timer.dueMs + timer.intervalMs;
    // Due at 100 with interval 50: fired at 120 it is next due at 150, but fired at 400 it is due
    // at 450.
    if (next <= nowMs) next = nowMs + timer.intervalMs;
    Timer again{next, timer.intervalMs, timer.fn};
    schedule(id, std::move(again));
  }
  // The timer is a local by now, so the running function survives cancelling its own id.
  timer.fn();
  return true;
}

}  // namespace sproutle::host
