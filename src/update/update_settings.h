#pragma once
// What the updater is told when it is made: where to ask, who it is, and the key that update
// packages must be signed with. The key is fixed when the program is built.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace sproutle::update {

// The entries of an update manifest that fit this program, in the order they are tried: the
// Windows x86-64 NSIS setup program first, then any Windows x86-64 package.
inline constexpr std::array<const char*, 2> kPlatformKeys = {"windows-x86_64-nsis", "windows-x86_64"};

// The service base URL followed by "/updates/sproutle/windows.json"; empty when there is no
// service (then nothing is asked).
std::string updateEndpoint(std::string_view serviceBaseUrl);

// "sproutle-updater/0.2.4".
std::string updaterUserAgent(std::string_view ownVersion);

struct UpdaterSettings {
  std::string endpoint;    // empty: no update service
  std::string ownVersion;  // the running program's version
  std::string publicKey;   // base64 text of the whole minisign public-key file
  // The program's own command-line arguments, passed on to the installer so that it can start
  // the program again the same way.
  std::vector<std::string> programArguments;
};

}  // namespace sproutle::update
