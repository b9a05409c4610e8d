/*
 * Keeps one file open for as long as the lock is held: on Windows a zero share mode makes a second
 * open fail, elsewhere flock refuses a second holder.
 */
#include "host/instance_lock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace sproutle::host {

#ifdef _WIN32

InstanceLock::~InstanceLock() {
  if (handle_) CloseHandle(handle_);
}

bool InstanceLock::acquire(const std::string& folder) {
  const std::string path = folder + "\\" + kFileName;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // Other failures count as acquired, with handle_ left null so the destructor closes nothing.
  if (file == INVALID_HANDLE_VALUE) return GetLastError() != ERROR_SHARING_VIOLATION;
  handle_ = file;
  return true;
}

#else

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool InstanceLock::acquire(const std::string& folder) {
  const std::string path = folder + "/" + kFileName;
  // An flock belongs to the open file, so a program started by exec that inherited the descriptor
  // would keep the lock alive.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only folder
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Read before close, which may overwrite errno.
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return !held;
  }
  fd_ = fd;
  return true;
}

#endif

}  // namespace sproutle::host
