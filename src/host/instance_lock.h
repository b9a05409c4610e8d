#pragma once
// One copy of the game per data folder: an exclusive lock on a file beside the store, held while
// the process lives and let go by the system when it ends, however it ends.
#include <string>

namespace sproutle::host {

class InstanceLock {
 public:
  static constexpr const char* kFileName = "store.lock";

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock of `folder` (which must exist). False only when another process holds it; a
  // folder where no lock file can be made or opened (read-only and without one) is not locked.
  bool acquire(const std::string& folder);

 private:
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};

}  // namespace sproutle::host
