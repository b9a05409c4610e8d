/*
 * Starts one thread per job, which does the work and then posts the follow-up; the destructor
 * joins them all.
 */
#include "update/background.h"

namespace sproutle::update {

ThreadBackground::~ThreadBackground() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    // Taking the list out first means the joins don't hold the mutex.
    threads.swap(threads_);
  }
  for (std::thread& thread : threads) thread.join();
}

void ThreadBackground::run(std::function<void()> work, std::function<void()> then) {
  std::lock_guard lock(mutex_);
  // The thread gets its own copy of post_, so it reads no member.
  threads_.emplace_back([post = post_, work = std::move(work), then = std::move(then)]() mutable {
    work();
    post(std::move(then));
  });
}

}  // namespace sproutle::update
