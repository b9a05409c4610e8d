#pragma once
// Where the tests write their pictures and find their helper programs. These are read when the tests
// run, never compiled in, so two checkouts build identical objects and share the compiler cache.
// ctest may set them in the environment; a test program run by hand reads test-paths.env, which the
// build writes beside it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace sproutle::test_paths {

inline std::string setting(const std::string& name) {
  if (const char* value = std::getenv(name.c_str()); value != nullptr && *value != '\0') return value;
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  std::ifstream file(program.parent_path() / "test-paths.env");
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with(name + "=")) return line.substr(name.size() + 1);
  }
  std::fprintf(stderr, "%s is neither in the environment nor in test-paths.env beside the test program\n",
               name.c_str());
  std::abort();
}

// The folder the tests write their output into.
inline std::string outDir() { return setting("SPROUTLE_TEST_OUT"); }
// The local HTTPS test service program.
inline std::string serviceProgram() { return setting("SPROUTLE_TEST_SERVICE"); }
// The script that makes the test service's certificates.
inline std::string makeCertsScript() { return setting("SPROUTLE_MAKE_CERTS"); }

}  // namespace sproutle::test_paths
