#pragma once
// `sproutle --export-save FILE` and `--import-save FILE`: the save record as a JSON file.
#include <iosfwd>
#include <string>

#include "host/store.h"

namespace sproutle::app {

// Import files larger than this cannot be a save record; they are refused unread.
inline constexpr std::size_t largestImportBytes = 16u << 20;

// Writes the record the game would load (the main record, else the newest readable backup) to
// `path`, byte for byte. Answers the process exit status; says what happened on `out` or `err`.
int exportSave(host::Store& store, const std::string& path, double nowMs, std::ostream& out, std::ostream& err);

// Checks `path` as the game checks a stored record and only then makes it the main record, byte
// for byte; an unreadable main record is set aside first. A file that does not pass changes nothing.
int importSave(host::Store& store, const std::string& path, double nowMs, std::ostream& out, std::ostream& err);

}  // namespace sproutle::app
