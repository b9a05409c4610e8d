/*
 * Guards the saved garden through key names in one store. Loading tries the main record, remembers
 * its text if it does not parse, and then falls back to the dated backups. Both ways of writing
 * first move that remembered text to its own key, and give up if this fails, so the main key is
 * not overwritten before the copy exists. Pruning relies on the key names sorting in time order.
 */
#include "app/save_keeper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <vector>

#include "host/local_time.h"

namespace sproutle::app {

namespace {

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

std::vector<std::string> keysWith(host::Store& store, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& key : store.keys().keys)
    if (startsWith(key, prefix)) found.push_back(key);
  std::sort(found.begin(), found.end());
  return found;
}

// Fifteen digits keep the keys in time order for ages to come.
std::string rejectedKeyAt(double nowMs) {
  const double ms = std::isfinite(nowMs) ? std::clamp(std::floor(nowMs), 0.0, 999999999999999.0) : 0;
  char digits[32];
  std::snprintf(digits, sizeof digits, "%015.0f", ms);
  return rejectedKeyPrefix + std::string(digits);
}

}  // namespace

std::string backupDayOf(double wallMs) {
  const host::LocalTime t = host::localTimeOf(wallMs);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
  return text;
}

SaveKeeper::SaveKeeper(host::Store& store, std::ostream& log) : store_(store), log_(log) {}

LoadedSave SaveKeeper::load() {
  checkedMain_ = true;
  const host::StoreRead main = store_.read(saveKey);
  if (!main.ok || !main.value) return {};
  if (auto record = parseSaveRecord(*main.value)) return {std::move(record), *main.value, {}};
  rejected_ = *main.value;

  std::vector<std::string> backups = keysWith(store_, backupKeyPrefix);
  // Walks backwards because the keys are sorted by date, so the newest comes first. An unreadable
  // or rejected backup is passed over for the next older one.
  for (auto key = backups.rbegin(); key != backups.rend(); ++key) {
    const host::StoreRead backup = store_.read(*key);
    if (!backup.ok || !backup.value) continue;
    if (auto record = parseSaveRecord(*backup.value))
      return {std::move(record), *backup.value, key->substr(std::string(backupKeyPrefix).size())};
  }
  return {};
}

host::StoreStatus SaveKeeper::setAsideRejected(double nowMs) {
  if (!checkedMain_) load();  // a write before any load still must not lose a rejected record
  if (!rejected_) return host::StoreStatus::success();
  std::string key = rejectedKeyAt(nowMs);
  // If the key for 1000 is taken, 1001 is tried next, so a text kept earlier is not overwritten.
  for (double later = nowMs + 1; store_.read(key).value; ++later) key = rejectedKeyAt(later);
  host::StoreStatus kept = store_.write(key, *rejected_);
  // The rejected text stays remembered on failure, so the next write tries again to set it aside.
  if (!kept.ok) return kept;
  log_ << "sproutle: the saved garden could not be read; its text is kept under " << key << std::endl;
  rejected_.reset();
  keepNewest(rejectedKeyPrefix, rejectedKept);
  return kept;
}

void SaveKeeper::keepNewest(const std::string& prefix, std::size_t count) {
  std::vector<std::string> keys = keysWith(store_, prefix);
  if (keys.size() <= count) return;
  // With five keys and a count of 3, indexes 0 and 1 go, the two oldest.
  for (std::size_t i = 0; i + count < keys.size(); ++i) store_.remove(keys[i]);
}

host::StoreStatus SaveKeeper::save(const std::string& text, const std::string& day, double nowMs) {
  host::StoreStatus status = replace(text, nowMs);
  if (!status.ok) return status;
  status = store_.write(backupKeyPrefix + day, text);
  // Old backups are pruned only on the first successful backup of a day. A failed backup is
  // reported although the main record is already written.
  if (status.ok && day != lastBackupDay_) {
    lastBackupDay_ = day;
    keepNewest(backupKeyPrefix, backupDaysKept);
  }
  return status;
}

host::StoreStatus SaveKeeper::replace(const std::string& text, double nowMs) {
  if (host::StoreStatus kept = setAsideRejected(nowMs); !kept.ok) return kept;
  return store_.write(saveKey, text);
}

}  // namespace sproutle::app
