#pragma once
// Keeps the garden's save record safe in the store: one bad byte never costs a garden.
//
// - A stored record that the loader rejects is never simply overwritten: before the first write
//   over it, its text is copied to a key of its own, "sproutle.save.v1.rejected.<ms>" (the wall
//   time it was set aside), the newest three are kept, and one line on standard error says so.
// - Every save also writes the day's backup, "sproutle.save.v1.backup.<yyyy-mm-dd>", so the last
//   good record of each day is kept; the seven newest days are kept.
// - When the main record is rejected, the newest backup that the loader accepts is loaded instead.
#include <iosfwd>
#include <optional>
#include <string>

#include "app/save_record.h"
#include "host/store.h"

namespace sproutle::app {

inline constexpr const char* rejectedKeyPrefix = "sproutle.save.v1.rejected.";
inline constexpr const char* backupKeyPrefix = "sproutle.save.v1.backup.";
inline constexpr std::size_t rejectedKept = 3;
inline constexpr std::size_t backupDaysKept = 7;

struct LoadedSave {
  std::optional<SaveRecord> record;  // none: a new garden
  std::string text;                  // the stored text of the record, when there is one
  std::string backupDay;             // the day of the backup loaded instead of the main record; empty otherwise
};

class SaveKeeper {
 public:
  SaveKeeper(host::Store& store, std::ostream& log);

  // The main record, else the newest backup that passes, else none. A rejected main text is
  // remembered, to be set aside before it is overwritten.
  LoadedSave load();

  // Writes `text` as the main record and as the backup of `day` ("2026-12-16"). A rejected main
  // record is set aside first; when that cannot be written, nothing is written.
  host::StoreStatus save(const std::string& text, const std::string& day, double nowMs);

  // Replaces the main record only (an import), setting a rejected one aside first.
  host::StoreStatus replace(const std::string& text, double nowMs);

 private:
  host::StoreStatus setAsideRejected(double nowMs);
  void keepNewest(const std::string& prefix, std::size_t count);

  host::Store& store_;
  std::ostream& log_;
  std::optional<std::string> rejected_;  // the main text the loader rejected, until set aside
  bool checkedMain_ = false;
  std::string lastBackupDay_;
};

// "2026-12-16": the local date of a wall time, as backup keys name it (sorted like the calendar).
std::string backupDayOf(double wallMs);

}  // namespace sproutle::app
