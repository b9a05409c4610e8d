#pragma once
// An update package is an installer (an NSIS setup program ".exe" or a Windows Installer package
// ".msi") or a zip archive holding exactly one. Either way the installer is written into a new
// private temporary folder, from where it is started.
#include <string>
#include <string_view>

namespace sproutle::update {

enum class InstallerKind { nsis, msi };

struct UnpackedInstaller {
  std::string path;    // the installer's file; empty on failure
  InstallerKind kind = InstallerKind::nsis;
  std::string folder;  // the private folder holding it
  std::string error;   // why there is none
};

// The installer kind a file name stands for, or false when it names no installer.
bool installerKindOf(std::string_view fileName, InstallerKind& kind);

// Writes the installer of the package into a new folder (mode 0700) under `tempRoot` (the
// system's temporary folder when empty). `url` is the package's address; a bare installer is
// named after its last path segment. A zip with a path that climbs out of its folder, with more
// than one installer or with none is refused as a whole, and nothing is left behind.
UnpackedInstaller unpackPackage(std::string_view bytes, std::string_view url, const std::string& tempRoot = "");

}  // namespace sproutle::update
