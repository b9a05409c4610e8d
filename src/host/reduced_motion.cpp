#include "host/reduced_motion.h"

#include <chrono>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <cerrno>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace sproutle::host {

bool animationsSwitchedOff(std::string_view output) {
  std::size_t begin = output.find_first_not_of(" \t\r\n");
  std::size_t end = output.find_last_not_of(" \t\r\n");
  return begin != std::string_view::npos && output.substr(begin, end - begin + 1) == "false";
}

#ifdef _WIN32

bool systemPrefersReducedMotion() {
  BOOL animations = TRUE;
  if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0)) return false;
  return !animations;
}

#else

namespace {

constexpr auto kPatience = std::chrono::milliseconds(300);

// Runs the command and collects its standard output, giving up after `kPatience`.
std::string outputWithin(char* const argv[]) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t child = 0;
  int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    return {};
  }

  std::string output;
  auto deadline = std::chrono::steady_clock::now() + kPatience;
  bool finished = false;
  while (!finished) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd readable{pipeEnds[0], POLLIN, 0};
    int ready = poll(&readable, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[256];
    ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
    if (got > 0) {
      output.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      finished = true;
    }
  }
  close(pipeEnds[0]);
  if (!finished) {
    kill(child, SIGKILL);
    output.clear();
  }
  waitpid(child, nullptr, 0);
  return output;
}

// gsettings without a session bus would start one of its own (dbus-launch), which then outlives us.
bool hasSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime && *runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}

}  // namespace

bool systemPrefersReducedMotion() {
  if (!hasSessionBus()) return false;
  char program[] = "gsettings";
  char get[] = "get";
  char schema[] = "org.gnome.desktop.interface";
  char key[] = "enable-animations";
  char* const argv[] = {program, get, schema, key, nullptr};
  return animationsSwitchedOff(outputWithin(argv));
}

#endif

}  // namespace sproutle::host
