#pragma once
// The local test service's accounts: one per player key, in SQLite. A sync adds the device's
// `delta` once (a repeated `seq` of a device adds only what grew since), unites inventories and
// season progress and keeps the latest daily gift state.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace sproutle::testservice {

using Json = nlohmann::ordered_json;

struct SyncAnswer {
  int status = 200;  // 404: unknown join key; 400: not a sync request
  Json body;
};

class Accounts {
 public:
  explicit Accounts(const std::string& path);  // ":memory:" for none on disk
  ~Accounts();
  Accounts(const Accounts&) = delete;
  Accounts& operator=(const Accounts&) = delete;

  SyncAnswer sync(const Json& request);
  std::optional<Json> account(const std::string& player);  // gems, inv, seasons, daily

  // Everything the service was sent, in order of arrival: {path, type, body}.
  void record(const std::string& path, const std::string& contentType, const std::string& body);
  Json log();

 private:
  void exec(const char* sql);
  void save(const std::string& player, const Json& account);

  sqlite3* db_ = nullptr;
};

}  // namespace sproutle::testservice
