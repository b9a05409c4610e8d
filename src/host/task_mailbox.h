#pragma once
// Hands work from other threads (the automation reader, network completions) to the interface
// thread. Shared between the threads; after shut() later posts are dropped.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace sproutle::host {

class TaskMailbox {
 public:
  // `wake` nudges the interface thread's event loop; it is called under the mailbox's lock.
  explicit TaskMailbox(std::function<void()> wake) : wake_(std::move(wake)) {}

  // Any thread. False when the mailbox is shut.
  bool post(std::function<void()> task);
  // Interface thread: runs what has arrived, in order of posting.
  void runAll();
  // Interface thread: sleeps until something has arrived (true) or `ms` have passed (false).
  bool waitForTask(double ms);
  void shut();

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::function<void()>> tasks_;
  std::function<void()> wake_;
  bool shut_ = false;
};

}  // namespace sproutle::host
