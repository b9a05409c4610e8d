#pragma once
// Work that must not hold up the interface (checking a signature, unpacking, starting the
// installer) runs on its own thread; what follows it runs back on the interface thread.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sproutle::update {

class Background {
 public:
  virtual ~Background() = default;
  // Runs `work` off the interface thread, then `then` on the interface thread.
  virtual void run(std::function<void()> work, std::function<void()> then) = 0;
};

class ThreadBackground : public Background {
 public:
  // `post` hands a task to the interface thread (false when it is gone).
  explicit ThreadBackground(std::function<bool(std::function<void()>)> post) : post_(std::move(post)) {}
  ~ThreadBackground() override;  // waits for running work
  void run(std::function<void()> work, std::function<void()> then) override;

 private:
  std::function<bool(std::function<void()>)> post_;
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

}  // namespace sproutle::update
