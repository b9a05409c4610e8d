#pragma once
// Handing a verified installer over to the system. What this can do differs by system, so it
// first answers whether an installer can be started here at all.
#include <memory>
#include <string>
#include <vector>

#include "update/package.h"

namespace sproutle::update {

class InstallerHandoff {
 public:
  virtual ~InstallerHandoff() = default;
  // Asked before anything is downloaded. When false, `whyNot` says why in a few words.
  virtual bool canStartInstaller() const = 0;
  virtual std::string whyNot() const = 0;
  // Starts the installer with the program's own arguments to pass on. Empty answer once it has
  // started (the program then exits); otherwise the system's reason.
  virtual std::string start(const UnpackedInstaller& installer, const std::vector<std::string>& programArguments) = 0;
};

// The hand-off of the system the program was built for: CreateProcess on Windows; elsewhere none
// (a Windows setup program cannot be started there).
std::unique_ptr<InstallerHandoff> systemInstallerHandoff();

// Without a window the hand-off is written down instead of started: `handoff.json` in the data
// folder holds the installer's path and sha256, the program and its exact arguments, and the
// Windows command line they make.
class RecordedInstallerHandoff : public InstallerHandoff {
 public:
  explicit RecordedInstallerHandoff(std::string dataDir) : dataDir_(std::move(dataDir)) {}
  bool canStartInstaller() const override { return true; }
  std::string whyNot() const override { return ""; }
  std::string start(const UnpackedInstaller& installer, const std::vector<std::string>& programArguments) override;

 private:
  std::string dataDir_;
};

}  // namespace sproutle::update
