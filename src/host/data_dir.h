#pragma once
// Where the player's data lives when no --data-dir is given.
#include <string>

namespace sproutle::host {

// Linux: $XDG_DATA_HOME/com.tavimo.sproutle (default ~/.local/share/com.tavimo.sproutle).
// Windows: %LOCALAPPDATA%\com.tavimo.sproutle.
std::string defaultDataDir();

// Creates the folder and any missing parents, owner-only (0700); an existing folder of the user's
// loses any access for others. Empty answer on success, otherwise what went wrong.
std::string createPrivateFolder(const std::string& path);

}  // namespace sproutle::host
