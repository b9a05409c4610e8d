/*
 * Posting threads append under one mutex, and runAll swaps the whole batch out, so tasks run
 * unlocked and may post again without deadlock.
 */
#include "host/task_mailbox.h"

#include <chrono>

namespace sproutle::host {

bool TaskMailbox::post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  if (shut_) return false;
  tasks_.push_back(std::move(task));
  // Wakes only on the step from empty to one; later posts join the batch that the next runAll
  // takes.
  if (tasks_.size() == 1) wake_();
  arrived_.notify_all();
  return true;
}

void TaskMailbox::runAll() {
  std::vector<std::function<void()>> arrived;
  {
    std::lock_guard lock(mutex_);
    arrived.swap(tasks_);
  }
  for (auto& task : arrived) task();
}

bool TaskMailbox::waitForTask(double ms) {
  std::unique_lock lock(mutex_);
  return arrived_.wait_for(lock, std::chrono::duration<double, std::milli>(ms),
                           [&] { return !tasks_.empty() || shut_; }) &&
         !tasks_.empty();
}

void TaskMailbox::shut() {
  std::lock_guard lock(mutex_);
  shut_ = true;
  tasks_.clear();
}

}  // namespace sproutle::host
