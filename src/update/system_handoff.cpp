/*
 * Starts an unpacked installer as a separate process on Windows and refuses on other systems, the
 * choice being made when the program is built. On Windows, start() turns the installer and the
 * program's arguments into a UTF-8 command, widens it for CreateProcessW and returns without
 * waiting for the process. Both hand-offs answer with text: empty means the installer started,
 * anything else says why it did not.
 */
#include "update/installer_handoff.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "update/installer_command.h"
#endif

namespace sproutle::update {
namespace {

#ifdef _WIN32

// Asks for the length first, then converts into a string of exactly that size. The byte count is
// passed explicitly, so no terminator is counted; a count of zero would make the call fail, hence
// the early return.
std::wstring wide(const std::string& utf8) {
  if (utf8.empty()) return L"";
  int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
  return out;
}

std::string systemMessage(DWORD code) {
  char* text = nullptr;
  // With ALLOCATE_BUFFER the system stores a pointer to its own buffer in `text`, so the text is
  // copied out before LocalFree. The line end and full stop are then stripped: "Access is
  // denied.\r\n" becomes "Access is denied".
  DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length ? std::string(text, length) : "error " + std::to_string(code);
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) message.pop_back();
  return message;
}

std::string systemMsiexec() {
  wchar_t folder[MAX_PATH];
  UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  // A result of MAX_PATH or more is the size that would be needed; `folder` then holds no path.
  if (length == 0 || length >= MAX_PATH) return "msiexec.exe";
  std::wstring path = std::wstring(folder, length) + L"\\msiexec.exe";
  int size = WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), out.data(), size, nullptr, nullptr);
  return out;
}

// Starts the installer as a normal, shown process and lets it run on after this program exits.
class WindowsInstallerHandoff : public InstallerHandoff {
 public:
  bool canStartInstaller() const override { return true; }
  std::string whyNot() const override { return ""; }
  std::string start(const UnpackedInstaller& installer, const std::vector<std::string>& programArguments) override {
    InstallerCommand command = installerCommand(installer.path, installer.kind, programArguments, systemMsiexec());
    std::wstring program = wide(command.program);
    std::wstring line = wide(windowsCommandLine(command));  // CreateProcessW may write into it
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
      return "the installer could not be started: " + systemMessage(GetLastError());
    // Closing these handles only gives up this program's references; the installer keeps running.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return "";
  }
};

#else

class NoInstallerHandoff : public InstallerHandoff {
 public:
  bool canStartInstaller() const override { return false; }
  std::string whyNot() const override { return "updates install only on Windows; this system cannot start their setup program"; }
  std::string start(const UnpackedInstaller&, const std::vector<std::string>&) override { return whyNot(); }
};

#endif

}  // namespace

std::unique_ptr<InstallerHandoff> systemInstallerHandoff() {
#ifdef _WIN32
  return std::make_unique<WindowsInstallerHandoff>();
#else
  return std::make_unique<NoInstallerHandoff>();
#endif
}

}  // namespace sproutle::update
