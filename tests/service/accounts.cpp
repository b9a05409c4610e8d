/*
 * Keeps player accounts as JSON text in SQLite and merges what devices send into them. A sync
 * checks the request, then reads the account, merges gems, lists, seasons and the daily state into
 * it, and writes it back with the device's latest numbers in one transaction. The merging helpers
 * change their first argument in place and tolerate missing or wrongly typed parts. A separate
 * table logs received requests and takes no part in syncing.
 */
#include "service/accounts.h"

#include <algorithm>
#include <stdexcept>

namespace sproutle::testservice {
namespace {

// A prepared statement that finalises itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the text, so a temporary such as a
  // dumped JSON string may end before the statement runs.
  Statement& bind(int index, const std::string& text) {
    sqlite3_bind_text(stmt_, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int index, long long value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  // Takes one step, which is also how the inserts are run; they yield no row, so their callers
  // ignore the result.
  bool row() { return sqlite3_step(stmt_) == SQLITE_ROW; }
  std::string text(int column) {
    const unsigned char* value = sqlite3_column_text(stmt_, column);
    // An SQL NULL comes back as a null pointer and is read as empty text. Columns count from 0,
    // unlike parameters.
    return value ? reinterpret_cast<const char*>(value) : "";
  }
  long long number(int column) { return sqlite3_column_int64(stmt_, column); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

long long numberOr(const Json& json, const char* name, long long fallback) {
  auto it = json.find(name);
  return it != json.end() && it->is_number() ? it->get<long long>() : fallback;
}

// Keeps the local order and appends what is new: [a, b] with [b, c] gives [a, b, c]. An entry
// repeated in `remote` is added once, as the search sees earlier additions.
void uniteList(Json& local, const Json& remote) {
  if (!local.is_array()) local = Json::array();
  if (!remote.is_array()) return;
  for (const auto& entry : remote) {
    if (std::find(local.begin(), local.end(), entry) == local.end()) local.push_back(entry);
  }
}

void uniteSeasons(Json& local, const Json& remote) {
  if (!local.is_object()) local = Json::object();
  if (!remote.is_object()) return;
  for (const auto& [key, progress] : remote.items()) {
    if (!progress.is_object()) continue;
    // An unknown season is created here as null, which the next line turns into empty progress.
    Json& mine = local[key];
    if (!mine.is_object()) mine = {{"pts", 0}, {"free", Json::array()}, {"prem", Json::array()}};
    // The higher score wins, so a device that lags behind cannot lower it: 40 against 25 stays 40.
    mine["pts"] = std::max(numberOr(mine, "pts", 0), numberOr(progress, "pts", 0));
    uniteList(mine["free"], progress.value("free", Json::array()));
    uniteList(mine["prem"], progress.value("prem", Json::array()));
  }
}

// Compares `last` as text, so the later day wins only if text order is also time order. The object
// is replaced whole, keeping its fields together; a tie or an empty `last` leaves the local one.
void keepLatestDaily(Json& local, const Json& remote) {
  if (!remote.is_object() || !remote.contains("last") || !remote["last"].is_string()) return;
  const std::string last = remote["last"];
  const std::string mine = local.is_object() && local.contains("last") && local["last"].is_string() ? local["last"] : "";
  if (!last.empty() && last > mine) local = remote;
}

}  // namespace

Accounts::Accounts(const std::string& path) {
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
  // Waits up to 5000 ms for another connection's lock before a statement gives up as busy.
  sqlite3_busy_timeout(db_, 5000);
  exec("CREATE TABLE IF NOT EXISTS accounts (player TEXT PRIMARY KEY, state TEXT NOT NULL)");
  exec("CREATE TABLE IF NOT EXISTS devices (player TEXT, device TEXT, seq INTEGER, delta INTEGER,"
       " PRIMARY KEY (player, device))");
  // SQLite assigns the id when an insert leaves it out, which gives the log its order.
  exec("CREATE TABLE IF NOT EXISTS received (id INTEGER PRIMARY KEY, path TEXT, type TEXT, body TEXT)");
}

Accounts::~Accounts() { sqlite3_close(db_); }

void Accounts::exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

std::optional<Json> Accounts::account(const std::string& player) {
  Statement select(db_, "SELECT state FROM accounts WHERE player = ?");
  if (!select.bind(1, player).row()) return std::nullopt;
  return Json::parse(select.text(0));
}

void Accounts::save(const std::string& player, const Json& account) {
  // The temporary statement lasts until the end of the full expression, so it runs in row() and is
  // then finalised.
  Statement(db_, "INSERT OR REPLACE INTO accounts (player, state) VALUES (?, ?)")
      .bind(1, player)
      .bind(2, account.dump())
      .row();
}

SyncAnswer Accounts::sync(const Json& request) {
  // The order matters: a key is looked up only once the request is known to be an object that
  // contains it.
  if (!request.is_object() || !request.contains("player") || !request["player"].is_string() ||
      !request.contains("device") || !request["device"].is_string()) {
    return {400, {{"error", "not a sync request"}}};
  }
  const std::string player = request["player"];
  const std::string device = request["device"];
  const bool join = request.value("join", false);
  const long long delta = numberOr(request, "delta", 0);
  const long long seq = numberOr(request, "seq", 0);

  // Takes the write lock before reading, so no other connection can change the account between the
  // read and the save.
  exec("BEGIN IMMEDIATE");
  std::optional<Json> found = account(player);
  // Joining needs an existing account; without `join`, an unknown player gets a new one below.
  if (!found && join) {
    exec("ROLLBACK");
    return {404, {{"error", "unknown key"}}};
  }
  Json state = found.value_or(Json{{"gems", 0}, {"inv", Json::array()}, {"seasons", Json::object()},
                                   {"daily", {{"last", ""}, {"step", 0}, {"total", 0}}}});

  // The delta a device sent with a sequence number counts once: a request repeated after a lost
  // reply carries the same number and adds only what grew since.
  long long added = delta;
  Statement previous(db_, "SELECT seq, delta FROM devices WHERE player = ? AND device = ?");
  if (!join && previous.bind(1, player).bind(2, device).row()) {
    const long long lastSeq = previous.number(0), lastDelta = previous.number(1);
    // If seq 5 was stored with delta 30 and comes again with 42, only 12 is added. A higher seq
    // adds its delta in full, a lower one nothing.
    if (seq == lastSeq) added = delta - lastDelta;
    if (seq < lastSeq) added = 0;
  }
  state["gems"] = numberOr(state, "gems", 0) + added;
  // These merges need no sequence number: repeating them with the same data changes nothing.
  uniteList(state["inv"], request.value("inv", Json::array()));
  uniteSeasons(state["seasons"], request.value("seasons", Json::object()));
  keepLatestDaily(state["daily"], request.value("daily", Json::object()));
  save(player, state);
  // Stores the delta as sent, not the part added, because the next repeat is measured against the
  // whole: after 42, a 45 adds 3.
  Statement(db_, "INSERT OR REPLACE INTO devices (player, device, seq, delta) VALUES (?, ?, ?, ?)")
      .bind(1, player)
      .bind(2, device)
      .bind(3, seq)
      .bind(4, delta)
      .row();
  // The new gems and the device's numbers take effect together; gems saved alone would be counted
  // again on a repeat.
  exec("COMMIT");
  return {200, state};
}

void Accounts::record(const std::string& path, const std::string& contentType, const std::string& body) {
  Statement(db_, "INSERT INTO received (path, type, body) VALUES (?, ?, ?)")
      .bind(1, path)
      .bind(2, contentType)
      .bind(3, body)
      .row();
}

Json Accounts::log() {
  Json entries = Json::array();
  Statement select(db_, "SELECT path, type, body FROM received ORDER BY id");
  while (select.row()) entries.push_back({{"path", select.text(0)}, {"type", select.text(1)}, {"body", select.text(2)}});
  return entries;
}

}  // namespace sproutle::testservice
