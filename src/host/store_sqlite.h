#pragma once
// The persistent store: one SQLite file "store.sqlite3" in the data folder, table
// kv(key, value), WAL journal. Each write is one statement, so a crash leaves the old value or
// the new one. A store that could not open answers every call with a failure.
#include <memory>
#include <string>

#include "host/store.h"

typedef struct sqlite3 sqlite3;
typedef struct sqlite3_stmt sqlite3_stmt;

namespace sproutle::host {

class SqliteStore : public Store {
 public:
  // Creates the folder (0700) and the file (0600) when missing; tightens an existing folder of the
  // user's to 0700. A symbolic link at the file's name is refused, never followed.
  explicit SqliteStore(const std::string& folder);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  static constexpr const char* kFileName = "store.sqlite3";

  bool isOpen() const { return db_ != nullptr; }
  // Why the store could not open (empty when it is open).
  const std::string& openError() const { return openError_; }
  // The store refused to open a file that is not its own (a symbolic link): the program must not
  // start on it.
  bool refused() const { return refused_; }
  // A store that can be read but not written (a read-only file, folder or disk) opens read-only:
  // what it holds can be read, and every write fails. Then this says why it is not writable.
  bool readOnly() const { return !readOnlyReason_.empty(); }
  const std::string& readOnlyReason() const { return readOnlyReason_; }

  StoreRead read(const std::string& key) override;
  StoreStatus write(const std::string& key, const std::string& value) override;
  StoreStatus remove(const std::string& key) override;
  StoreKeys keys() override;

 private:
  std::string open(const std::string& folder);
  std::string openReadOnly(const std::string& path);
  std::string prepareStatements();
  std::string lastError() const;
  void closeAll();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* readStatement_ = nullptr;
  sqlite3_stmt* writeStatement_ = nullptr;
  sqlite3_stmt* removeStatement_ = nullptr;
  sqlite3_stmt* keysStatement_ = nullptr;
  std::string openError_;
  bool refused_ = false;
  std::string readOnlyReason_;
};

}  // namespace sproutle::host
