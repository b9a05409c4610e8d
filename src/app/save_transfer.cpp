/*
 * Copies the saved garden between the store and a file, one function for each direction, both
 * going through a SaveKeeper. Export writes out the text the keeper loaded; import gathers the
 * file in memory, checks it and only then hands it to the keeper. A failure says so on `err` and
 * returns 1, success returns 0.
 */
#include "app/save_transfer.h"

#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "app/save_keeper.h"

namespace sproutle::app {

int exportSave(host::Store& store, const std::string& path, double, std::ostream& out, std::ostream& err) {
  std::ostringstream quiet;  // an unreadable main record is reported by the game, not here
  SaveKeeper keeper(store, quiet);
  const LoadedSave loaded = keeper.load();
  if (!loaded.record) {
    err << "sproutle: there is no readable saved garden to export" << std::endl;
    return 1;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << loaded.text;
  // Closing flushes the last buffered bytes, so the test below also catches a write that fails
  // this late.
  file.close();
  if (!file) {
    err << "sproutle: cannot write " << path << std::endl;
    return 1;
  }
  out << "sproutle: the saved garden" << (loaded.backupDay.empty() ? "" : " (backup of " + loaded.backupDay + ")")
      << " was exported to " << path << std::endl;
  return 0;
}

int importSave(host::Store& store, const std::string& path, double nowMs, std::ostream& out, std::ostream& err) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    err << "sproutle: cannot read " << path << std::endl;
    return 1;
  }
  std::string text;
  char chunk[65536];
  // The last, partial read fails but still delivers bytes, hence the gcount test: 70000 bytes
  // arrive as 65536 and then 4464.
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(file.gcount()));
    if (text.size() > largestImportBytes) {
      err << "sproutle: " << path << " is too large to be a saved garden; nothing was changed" << std::endl;
      return 1;
    }
  }
  if (!parseSaveRecord(text)) {
    err << "sproutle: " << path << " is not a readable saved garden; nothing was changed" << std::endl;
    return 1;
  }
  SaveKeeper keeper(store, err);
  // The result is ignored because an import needs no earlier garden.
  keeper.load();
  if (const host::StoreStatus written = keeper.replace(text, nowMs); !written.ok) {
    err << "sproutle: cannot store the imported garden: " << written.error << std::endl;
    return 1;
  }
  out << "sproutle: the saved garden was imported from " << path << std::endl;
  return 0;
}

}  // namespace sproutle::app
