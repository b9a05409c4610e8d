#include "host/store_sqlite.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "host/data_dir.h"

namespace sproutle::host {
namespace {

// The file will hold the player's key, an account secret: owner-only from its first byte. A
// symbolic link in its place is refused: following it would change and fill some other file.
std::string createPrivateFile(const std::string& path, bool& refused) {
#ifdef _WIN32
  (void)path;
  (void)refused;
  return {};
#else
  for (const char* journal : {"-wal", "-shm"}) {
    struct stat info {};
    if (lstat((path + journal).c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
      refused = true;
      return path + journal + " is a symbolic link; the store is not opened through it";
    }
  }
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0 && errno == ELOOP) {
    refused = true;
    return path + " is a symbolic link; the store is not opened through it";
  }
  if (fd < 0) return "cannot open " + path + ": " + std::strerror(errno);
  bool tightened = fchmod(fd, 0600) == 0;
  int chmodErrno = errno;
  ::close(fd);
  if (!tightened) return "cannot protect " + path + ": " + std::strerror(chmodErrno);
  return {};
#endif
}

// Resets a statement after use so that it holds no lock and no stale bindings.
struct StatementUse {
  sqlite3_stmt* statement;
  ~StatementUse() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
  int size = sqlite3_column_bytes(statement, column);
  return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string{};
}

constexpr const char* kNotOpen = "store not open: ";

// A file name as the path of a "file:" address.
std::string uriPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%') out += "%25";
    else if (c == '?') out += "%3f";
    else if (c == '#') out += "%23";
    else out += c;
  }
  return out;
}

}  // namespace

SqliteStore::SqliteStore(const std::string& folder) {
  openError_ = open(folder);
  if (openError_.empty()) return;
  closeAll();
  if (refused_) return;
  // A save that can be read but not written is still the player's garden: read it, write nothing.
  const std::string path = folder + "/" + kFileName;
  std::error_code missing;
  if (!std::filesystem::exists(path, missing)) return;
  if (openReadOnly(path).empty()) {
    readOnlyReason_ = openError_;
    openError_.clear();
  } else {
    closeAll();
  }
}

SqliteStore::~SqliteStore() { closeAll(); }

std::string SqliteStore::open(const std::string& folder) {
  if (std::string error = createPrivateFolder(folder); !error.empty()) return error;
  std::string path = folder + "/" + kFileName;
  if (std::string error = createPrivateFile(path, refused_); !error.empty()) return error;

  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    return db_ ? lastError() : "cannot open " + path;
  }
  sqlite3_busy_timeout(db_, 250);
  // NORMAL keeps every commit atomic in WAL mode without waiting for the disk on each save.
  const char* setUp =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL);";
  if (sqlite3_exec(db_, setUp, nullptr, nullptr, nullptr) != SQLITE_OK) return lastError();
  return prepareStatements();
}

std::string SqliteStore::openReadOnly(const std::string& path) {
  // Without a writable folder SQLite cannot make the files it reads a journal with; then the file
  // is read as it stands (the lock on the data folder keeps other copies of the game away).
  for (const char* options : {"?mode=ro", "?mode=ro&immutable=1"}) {
    closeAll();
    const std::string uri = "file:" + uriPath(path) + options;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(uri.c_str(), &db_, flags, nullptr) != SQLITE_OK) continue;
    if (sqlite3_exec(db_, "SELECT count(*) FROM kv", nullptr, nullptr, nullptr) != SQLITE_OK) continue;
    if (prepareStatements().empty()) return {};
  }
  return db_ ? lastError() : "cannot open " + path;
}

std::string SqliteStore::prepareStatements() {
  struct Prepared {
    sqlite3_stmt** statement;
    const char* sql;
  };
  const Prepared statements[] = {
      {&readStatement_, "SELECT value FROM kv WHERE key = ?1"},
      {&writeStatement_,
       "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&removeStatement_, "DELETE FROM kv WHERE key = ?1"},
      {&keysStatement_, "SELECT key FROM kv ORDER BY key"},
  };
  for (const Prepared& p : statements) {
    if (sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.statement, nullptr) != SQLITE_OK) {
      return lastError();
    }
  }
  return {};
}

void SqliteStore::closeAll() {
  for (sqlite3_stmt** statement : {&readStatement_, &writeStatement_, &removeStatement_, &keysStatement_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

std::string SqliteStore::lastError() const { return db_ ? sqlite3_errmsg(db_) : openError_; }

StoreRead SqliteStore::read(const std::string& key) {
  if (!db_) return {false, std::nullopt, kNotOpen + openError_};
  StatementUse use{readStatement_};
  bindText(readStatement_, 1, key);
  int step = sqlite3_step(readStatement_);
  if (step == SQLITE_ROW) return {true, columnText(readStatement_, 0), {}};
  if (step == SQLITE_DONE) return {};
  return {false, std::nullopt, lastError()};
}

StoreStatus SqliteStore::write(const std::string& key, const std::string& value) {
  if (!db_) return StoreStatus::failure(kNotOpen + openError_);
  StatementUse use{writeStatement_};
  bindText(writeStatement_, 1, key);
  bindText(writeStatement_, 2, value);
  if (sqlite3_step(writeStatement_) != SQLITE_DONE) return StoreStatus::failure(lastError());
  return StoreStatus::success();
}

StoreStatus SqliteStore::remove(const std::string& key) {
  if (!db_) return StoreStatus::failure(kNotOpen + openError_);
  StatementUse use{removeStatement_};
  bindText(removeStatement_, 1, key);
  if (sqlite3_step(removeStatement_) != SQLITE_DONE) return StoreStatus::failure(lastError());
  return StoreStatus::success();
}

StoreKeys SqliteStore::keys() {
  if (!db_) return {false, {}, kNotOpen + openError_};
  StatementUse use{keysStatement_};
  StoreKeys out;
  int step;
  while ((step = sqlite3_step(keysStatement_)) == SQLITE_ROW) out.keys.push_back(columnText(keysStatement_, 0));
  if (step != SQLITE_DONE) return {false, {}, lastError()};
  return out;
}

}  // namespace sproutle::host
