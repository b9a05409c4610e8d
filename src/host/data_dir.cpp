#include "host/data_dir.h"

#include "host/identity.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <filesystem>
#else
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sproutle::host {
namespace {

std::string envOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

}  // namespace

#ifdef _WIN32

std::string defaultDataDir() {
  return envOr("LOCALAPPDATA", ".") + "\\" + kIdentifier;
}

std::string createPrivateFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);  // the user's profile folder is private already
  return error ? error.message() : std::string{};
}

#else

std::string defaultDataDir() {
  std::string home = envOr("HOME", "");
  if (home.empty()) {
    const passwd* entry = getpwuid(getuid());
    home = entry && entry->pw_dir ? entry->pw_dir : ".";
  }
  // XDG asks that a relative XDG_DATA_HOME be ignored.
  std::string dataHome = envOr("XDG_DATA_HOME", "");
  if (dataHome.empty() || dataHome[0] != '/') dataHome = home + "/.local/share";
  return dataHome + "/" + kIdentifier;
}

std::string createPrivateFolder(const std::string& path) {
  if (path.empty()) return "no data folder given";
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string prefix = path.substr(0, slash);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      return "cannot create " + prefix + ": " + std::strerror(errno);
    }
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return "cannot read " + path + ": " + std::strerror(errno);
  if (!S_ISDIR(info.st_mode)) return path + " is not a folder";
  // The saved game and the player's key are owner-only: a folder of the user's that others may
  // reach is tightened (a read-only file system that refuses it still lets the game read).
  // A folder of someone else's is left as it is.
  if (info.st_uid == geteuid() && (info.st_mode & 077) != 0) chmod(path.c_str(), info.st_mode & 0700);
  return {};
}

#endif

}  // namespace sproutle::host
