#pragma once
// How an installer is started: the program and its exact arguments, and the single command line
// Windows passes to it, each argument quoted the way Windows programs split command lines.
#include <string>
#include <string_view>
#include <vector>

#include "update/package.h"

namespace sproutle::update {

struct InstallerCommand {
  std::string program;
  std::vector<std::string> arguments;
};

// An NSIS setup program runs itself with "/P" (passive: progress only, no questions), "/UPDATE",
// "/R" (start the program again when done), "/ARGS" and the program's own arguments. A Windows
// Installer package runs through `msiexec` with "/i", its path, "/passive" and "/promptrestart".
InstallerCommand installerCommand(const std::string& installerPath, InstallerKind kind,
                                  const std::vector<std::string>& programArguments, const std::string& msiexec);

// One argument as Windows programs read it back: left alone when it has no space, tab, newline
// or quote and is not empty; otherwise in quotes, with a quote written \" and backslashes doubled
// where they come before a quote.
std::string quoteWindowsArgument(std::string_view argument);

// The program and its arguments, each quoted, joined by spaces.
std::string windowsCommandLine(const InstallerCommand& command);

}  // namespace sproutle::update
