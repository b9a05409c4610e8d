/*
 * Chooses the program and arguments that start an installer, and flattens such a command into one
 * line that splits back into the same arguments.
 */
#include "update/installer_command.h"

namespace sproutle::update {

InstallerCommand installerCommand(const std::string& installerPath, InstallerKind kind,
                                  const std::vector<std::string>& programArguments, const std::string& msiexec) {
  if (kind == InstallerKind::msi) return {msiexec, {"/i", installerPath, "/passive", "/promptrestart"}};
  InstallerCommand command{installerPath, {"/P", "/UPDATE", "/R", "/ARGS"}};
  // The program's own arguments must come last, since they follow "/ARGS".
  command.arguments.insert(command.arguments.end(), programArguments.begin(), programArguments.end());
  return command;
}

std::string quoteWindowsArgument(std::string_view argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos) return std::string(argument);
  std::string quoted = "\"";
  // Length of the current backslash run, held back until the next character decides its form. One
  // backslash before a quote is written as 1 * 2 + 1 = 3, then the quote.
  size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless a quote follows them.
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');  // before the closing quote
  quoted += '"';
  return quoted;
}

std::string windowsCommandLine(const InstallerCommand& command) {
  std::string line = quoteWindowsArgument(command.program);
  for (const std::string& argument : command.arguments) line += " " + quoteWindowsArgument(argument);
  return line;
}

}  // namespace sproutle::update
