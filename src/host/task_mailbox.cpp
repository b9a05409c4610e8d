#include "host/task_mailbox.h"

namespace sproutle::host {

bool TaskMailbox::post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  if (shut_) return false;
  tasks_.push_back(std::move(task));
  if (tasks_.size() == 1) wake_();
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

void TaskMailbox::shut() {
  std::lock_guard lock(mutex_);
  shut_ = true;
  tasks_.clear();
}

}  // namespace sproutle::host
