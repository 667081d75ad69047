// SQLite backend of the preference store.
//
// One table, `prefs(key TEXT PRIMARY KEY, value)`. The value column has no declared type, so
// SQLite keeps each value in the storage class it was bound with (INTEGER, REAL or TEXT) and
// `sqlite3_column_type` tells the three kinds of entry apart without a column of its own.
//
// A value of another storage class than the one read (text '2500' where an int is read) is
// read when its meaning survives the conversion, with one log line per key. One that cannot be
// read (a blob, a NULL, text that is no number) is copied into `prefs_unread(key, value, at)`
// with one log line, before a read returns its default and before any write replaces it, so no
// saved value is lost. Those two tables are all a store holds: a database with anything else,
// or with either table in another shape, is not a preference store and is moved aside untouched.
//
// Durability: the file is in WAL mode with synchronous=NORMAL. Each setter is one autocommit
// transaction (SetInts one for all its entries) whose frames are written into the -wal file by write() before the setter
// returns; from then on they sit in the operating system's page cache, so a killed or crashed
// process loses nothing, and the next open replays the WAL. NORMAL skips the fsync on each
// commit (FULL would add one per setter, milliseconds on a phone's flash, for every coin
// picked up); what it gives up is only the last commits before a power cut or kernel crash,
// never the file's integrity, which a casual game can live with.
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <type_traits>
#include <string>
#include <system_error>
#include <vector>

#include "platform/json_line.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/record_queue.h"

namespace flurry {
namespace {

namespace fs = std::filesystem;

// How long a write waits for another connection's lock (a second copy of the game, a dump
// tool) before it gives up with an error line.
constexpr int kBusyTimeoutMs = 1000;

// The files SQLite may keep beside the database; a damaged store is moved aside with all of
// them, so a fresh store never replays an old log into itself.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

struct Store {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* all = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  std::string path;  // "" for the in-memory store
  std::set<std::string> reported;  // keys whose odd value was logged since the open

  void close() {
    for (sqlite3_stmt** s : {&upsert, &select, &all, &removeAll}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    path.clear();
    reported.clear();
  }
  ~Store() { close(); }
};

std::recursive_mutex gMutex;
Store gStore;
int gTxDepth = 0;
std::vector<std::function<void()>> gAfterCommit;
int gQueueCap = RecordQueue::kDefaultCap;
bool gMemoryTried = false;  // the in-memory store is made once per close, not retried per call

// How an attempt to open a file went.
enum class OpenOutcome { Ok, Damaged, NotOurs, Failed };

struct OpenResult {
  OpenOutcome outcome = OpenOutcome::Ok;
  std::string reason;  // one line, for the log
};

bool isDamageCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string errorText(sqlite3* db, int rc) {
  const char* msg = db ? sqlite3_errmsg(db) : nullptr;
  return msg && *msg ? std::string(msg) : std::string(sqlite3_errstr(rc));
}

// Log lines are single lines; SQLite's integrity reports are not.
std::string oneLine(std::string text, size_t maxLength = 200) {
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  if (text.size() > maxLength) text = text.substr(0, maxLength) + "...";
  return text;
}

OpenResult failedWith(sqlite3* db, int rc, const std::string& doing) {
  OpenOutcome outcome = isDamageCode(rc) ? OpenOutcome::Damaged : OpenOutcome::Failed;
  return {outcome, doing + ": " + errorText(db, rc)};
}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Reads the first column of every row of a query; returns SQLITE_OK or the failing code.
int pragmaRows(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Checks that a file which opened as a database really is a sound one, before anything is
// written to it: a damaged file must reach the move-aside with its bytes as they were.
OpenResult checkExisting(sqlite3* db) {
  int rc = exec(db, "SELECT count(*) FROM sqlite_master");
  if (rc != SQLITE_OK) return failedWith(db, rc, "reading its schema failed");
  std::vector<std::string> rows;
  rc = pragmaRows(db, "PRAGMA quick_check", rows);
  if (rc != SQLITE_OK) return failedWith(db, rc, "its quick check failed");
  if (rows.empty() || rows.front() != "ok") {
    std::string report;
    for (size_t i = 0; i < rows.size() && i < 3; ++i) report += (i ? "; " : "") + rows[i];
    return {OpenOutcome::Damaged, "its quick check reports " + oneLine(report)};
  }
  return {};
}

constexpr const char* kUnreadTable = "prefs_unread";
constexpr const char* kQueueTable = "record_queue";
constexpr const char* kDroppedTable = "record_queue_dropped";

// Column name, declared type, NOT NULL and primary-key position, as pragma_table_info gives them.
std::string tableShape(sqlite3* db, const std::string& table, int& rc) {
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1)", -1, &stmt, nullptr);
  std::string shape;
  if (rc != SQLITE_OK) return shape;
  sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    for (int c = 0; c < 4; ++c) {
      const unsigned char* t = sqlite3_column_text(stmt, c);
      if (c) shape += ' ';
      if (t) shape += reinterpret_cast<const char*>(t);
    }
    shape += ";";
  }
  sqlite3_finalize(stmt);
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  return shape;
}

// A store holds its two tables and nothing else. Read before anything is written or switched,
// so a database of something else reaches the move-aside exactly as it was.
OpenResult checkSchema(sqlite3* db) {
  const std::pair<std::string, std::string> ours[] = {
      {"prefs", "key TEXT 1 1;value  0 0;"},
      {kUnreadTable, "key TEXT 1 0;value  0 0;at INTEGER 1 0;"},
      {kQueueTable, "seq INTEGER 0 1;id TEXT 1 0;line TEXT 1 0;"},
      {kDroppedTable, "n INTEGER 1 0;"},
  };
  std::vector<std::string> objects;
  int rc = pragmaRows(db, "SELECT type || ' ' || name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                      objects);
  if (rc != SQLITE_OK) return failedWith(db, rc, "reading its schema failed");
  std::string foreign;
  for (const std::string& object : objects) {
    bool known = false;
    for (const auto& [table, shape] : ours) {
      if (object != "table " + table) continue;
      known = true;
      std::string got = tableShape(db, table, rc);
      if (rc != SQLITE_OK) return failedWith(db, rc, "reading its table failed");
      if (got != shape) return {OpenOutcome::NotOurs, "it holds a " + table + " table of another shape"};
    }
    if (!known) foreign += (foreign.empty() ? "" : ", ") + object;
  }
  if (!foreign.empty()) return {OpenOutcome::NotOurs, "it holds " + oneLine(foreign)};
  return {};
}

// Sets the connection up and prepares the statements the store keeps open.
OpenResult prepareStore(Store& s, bool onFile) {
  sqlite3* db = s.db;
  OpenResult schema = checkSchema(db);
  if (schema.outcome != OpenOutcome::Ok) return schema;
  int rc;

  if (onFile) {
    std::vector<std::string> mode;
    rc = pragmaRows(db, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return failedWith(db, rc, "switching it to WAL failed");
    if (mode.empty() || mode.front() != "wal")
      Log::info("Preference store " + s.path + " runs without WAL (journal mode " +
                (mode.empty() ? std::string("unknown") : mode.front()) + ")");
  }
  rc = exec(db, "PRAGMA synchronous=NORMAL");
  if (rc != SQLITE_OK) return failedWith(db, rc, "setting its sync mode failed");
  rc = exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) "
                "WITHOUT ROWID");
  if (rc != SQLITE_OK) return failedWith(db, rc, "creating its table failed");

  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&s.upsert,
       "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&s.select, "SELECT value FROM prefs WHERE key = ?1"},
      {&s.all, "SELECT key, value FROM prefs ORDER BY key"},
      {&s.removeAll, "DELETE FROM prefs"},
  };
  for (auto& st : statements) {
    rc = sqlite3_prepare_v3(db, st.sql, -1, SQLITE_PREPARE_PERSISTENT, st.stmt, nullptr);
    if (rc != SQLITE_OK) return failedWith(db, rc, "preparing its statements failed");
  }
  return {};
}

OpenResult openFile(Store& s, const std::string& path) {
  s.path = path;
  int rc = sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (rc != SQLITE_OK) return failedWith(s.db, rc, "opening it failed");
  // Closing a WAL database normally checkpoints its log into it; a file that turns out to be
  // damaged must be closed untouched, so that is switched back on only once the checks pass.
  sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(s.db, kBusyTimeoutMs);
  if (sqlite3_db_readonly(s.db, "main") == 1)
    return {OpenOutcome::Failed, "the file is read-only"};
  OpenResult checked = checkExisting(s.db);
  if (checked.outcome != OpenOutcome::Ok) return checked;
  OpenResult prepared = prepareStore(s, true);
  if (prepared.outcome == OpenOutcome::Ok)
    sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return prepared;
}

void openMemory(Store& s) {
  s.close();
  if (sqlite3_open(":memory:", &s.db) != SQLITE_OK) {
    Log::error("Preference store: even an in-memory store could not be made; nothing is kept");
    s.close();
    return;
  }
  OpenResult r = prepareStore(s, false);
  if (r.outcome != OpenOutcome::Ok) {
    Log::error("Preference store: the in-memory store failed (" + r.reason + "); nothing is kept");
    s.close();
  }
}

// The store every call works on: the open file, or the in-memory store made on first use.
Store& current() {
  if (!gStore.db && !gMemoryTried) {
    gMemoryTried = true;
    openMemory(gStore);
  }
  return gStore;
}

bool exists(const std::string& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Renames the damaged file and its side files to `<name>.corrupt-<unix time>`, adding a counter
// when an earlier move-aside of the same second took that name. Returns the suffix used, or ""
// with `error` set when something could not be moved; `sides` lists the side files moved.
std::string moveAside(const std::string& path, std::string& sides, std::string& error) {
  const std::string base = ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string suffix = base;
  auto taken = [&](const std::string& sfx) {
    if (exists(path + sfx)) return true;
    for (const char* side : kSideFiles)
      if (exists(path + side + sfx)) return true;
    return false;
  };
  for (int n = 2; taken(suffix); ++n) suffix = base + "-" + std::to_string(n);

  std::error_code ec;
  fs::rename(path, path + suffix, ec);
  if (ec) {
    error = ec.message();
    return "";
  }
  for (const char* side : kSideFiles) {
    if (!exists(path + side)) continue;
    fs::rename(path + side, path + side + suffix, ec);
    if (ec) {
      // A log left behind would be replayed into the fresh store: refuse to start on it.
      error = "moved the file to " + path + suffix + " but not its " + side + " file (" +
              ec.message() + ")";
      return "";
    }
    sides += sides.empty() ? ", its " : " and ";
    sides += side;
  }
  if (!sides.empty()) sides += " beside it with the same suffix";
  return suffix;
}

void fallBackToMemory() {
  gStore.close();
  gMemoryTried = true;
  openMemory(gStore);
}

// Binds `key` and runs the select; returns the step code, the row (if any) left on `select`.
int lookUp(Store& s, const std::string& key) {
  sqlite3_bind_text(s.select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  return sqlite3_step(s.select);
}

void logReadError(Store& s, const std::string& key, int rc) {
  Log::error("Preference store: reading \"" + oneLine(key) + "\" failed: " + errorText(s.db, rc));
}

int readInt(sqlite3_stmt* stmt, int column, const std::string& key, int defaultValue) {
  sqlite3_int64 v = sqlite3_column_int64(stmt, column);
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    Log::error("Preference store: \"" + oneLine(key) + "\" holds " + std::to_string(v) +
               ", out of range for an int; reading the default");
    return defaultValue;
  }
  return static_cast<int>(v);
}

std::string columnString(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  int bytes = sqlite3_column_bytes(stmt, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes))
              : std::string();
}

// How a stored value reads as the type asked for.
enum class ReadOutcome { Exact, Converted, Unreadable };

const char* typeName(PrefEntry::Type t) {
  switch (t) {
    case PrefEntry::Type::Int: return "an int";
    case PrefEntry::Type::Float: return "a float";
    case PrefEntry::Type::String: return "a string";
  }
  return "a value";
}

std::string shortest(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// The whole text as a number of type T: no blanks, no tail, nothing out of range, finite.
template <typename T>
bool parseAll(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, out);
  if (ec != std::errc() || stop != end || text.empty()) return false;
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

bool asInt(sqlite3_int64 v, int& out) {
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(v);
  return true;
}

bool asInt(double d, int& out) {
  if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
      d > std::numeric_limits<int>::max())
    return false;
  out = static_cast<int>(d);
  return true;
}

// The stored value as a log line shows it.
std::string describe(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: return "the int " + std::to_string(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT: return "the real " + shortest(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: return "the text '" + oneLine(columnString(stmt, column), 40) + "'";
    case SQLITE_BLOB: return "a blob of " + std::to_string(sqlite3_column_bytes(stmt, column)) + " bytes";
    default: return "NULL";
  }
}

// Reads the value as `want`. A value of another storage class is read when nothing of its
// meaning is lost ('2500' and 2500.0 are the int 2500; 3 is the string "3"); blobs, NULLs, text
// that is no number and numbers that do not fit are unreadable.
ReadOutcome convert(sqlite3_stmt* stmt, int column, PrefEntry::Type want, PrefEntry& out) {
  using Type = PrefEntry::Type;
  out.type = want;
  const int have = sqlite3_column_type(stmt, column);
  const bool ok = [&] {
    switch (want) {
      case Type::Int: {
        if (have == SQLITE_INTEGER) return asInt(sqlite3_column_int64(stmt, column), out.intValue);
        if (have == SQLITE_FLOAT) return asInt(sqlite3_column_double(stmt, column), out.intValue);
        if (have != SQLITE_TEXT) return false;
        const std::string t = columnString(stmt, column);
        sqlite3_int64 i;
        double d;
        return parseAll(t, i) ? asInt(i, out.intValue) : parseAll(t, d) && asInt(d, out.intValue);
      }
      case Type::Float: {
        if (have == SQLITE_FLOAT) {
          const double d = sqlite3_column_double(stmt, column);
          out.floatValue = static_cast<float>(d);
          return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
        }
        if (have == SQLITE_INTEGER) {
          const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
          out.floatValue = static_cast<float>(v);
          return static_cast<long double>(out.floatValue) == static_cast<long double>(v);
        }
        return have == SQLITE_TEXT && parseAll(columnString(stmt, column), out.floatValue);
      }
      case Type::String:
        if (have == SQLITE_TEXT) out.stringValue = columnString(stmt, column);
        else if (have == SQLITE_INTEGER) out.stringValue = std::to_string(sqlite3_column_int64(stmt, column));
        else if (have == SQLITE_FLOAT) out.stringValue = shortest(sqlite3_column_double(stmt, column));
        else return false;
        return true;
    }
    return false;
  }();
  if (!ok) return ReadOutcome::Unreadable;
  const int native = want == Type::Int ? SQLITE_INTEGER : want == Type::Float ? SQLITE_FLOAT : SQLITE_TEXT;
  return have == native ? ReadOutcome::Exact : ReadOutcome::Converted;
}

// Copies the value on the select row into prefs_unread, once per key and value, so whatever
// reads or writes the key after this loses nothing. False with `error` when it could not.
bool keepUnread(Store& s, const std::string& key, std::string& error) {
  int rc = exec(s.db, "CREATE TABLE IF NOT EXISTS prefs_unread(key TEXT NOT NULL, value, at INTEGER NOT NULL)");
  sqlite3_stmt* stmt = nullptr;
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(s.db,
                            "INSERT INTO prefs_unread(key, value, at) SELECT ?1, ?2, ?3 WHERE NOT EXISTS "
                            "(SELECT 1 FROM prefs_unread WHERE key = ?1 AND value IS ?2)",
                            -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_value(stmt, 2, sqlite3_column_value(s.select, 0));
    sqlite3_bind_int64(stmt, 3, static_cast<sqlite3_int64>(std::time(nullptr)));
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) error = errorText(s.db, rc);
  sqlite3_finalize(stmt);
  return rc == SQLITE_OK;
}

// Reads `key` as `want`, leaving the store's select reset. An entry of another class is read as
// convert() allows, with one line per key and open; one that cannot be read is first kept in
// prefs_unread (one line too). Nullopt when absent, unreadable or the read failed.
std::optional<PrefEntry> readAs(Store& s, const std::string& key, PrefEntry::Type want) {
  std::optional<PrefEntry> got;
  const int rc = lookUp(s, key);
  if (rc == SQLITE_ROW) {
    PrefEntry e;
    const ReadOutcome outcome = convert(s.select, 0, want, e);
    if (outcome != ReadOutcome::Unreadable) got = std::move(e);
    std::string error;
    const bool kept = outcome != ReadOutcome::Unreadable || keepUnread(s, key, error);
    if (outcome != ReadOutcome::Exact && (s.reported.insert(key).second || !kept)) {
      const std::string head = "Preference store: \"" + oneLine(key) + "\" holds " + describe(s.select, 0);
      if (outcome == ReadOutcome::Converted)
        Log::error(head + " where " + typeName(want) + " belongs; read it as that");
      else if (kept)
        Log::error(head + ", which does not read as " + typeName(want) +
                   "; kept a copy in its prefs_unread table and read the default");
      else
        Log::error(head + ", which does not read as " + typeName(want) + ", and keeping a copy failed (" + error +
                   "); read the default");
    }
  } else if (rc != SQLITE_DONE) {
    logReadError(s, key, rc);
  }
  sqlite3_reset(s.select);
  return got;
}

// Saves one entry on the store, the lock held; false (with one line) when it was not saved.
template <typename Bind>
bool writeLocked(Store& s, const std::string& key, PrefEntry::Type type, Bind bindValue) {
  if (!s.upsert) {
    Log::error("Preference store: no store to save \"" + oneLine(key) + "\" into");
    return false;
  }
  // A value the game cannot read is kept before it is saved over.
  if (lookUp(s, key) == SQLITE_ROW) {
    PrefEntry ignored;
    std::string error;
    const bool unreadable = convert(s.select, 0, type, ignored) == ReadOutcome::Unreadable;
    if (unreadable && !keepUnread(s, key, error)) {
      Log::error("Preference store: \"" + oneLine(key) + "\" holds " + describe(s.select, 0) +
                 ", and keeping a copy failed (" + error + "); not saving over it");
      sqlite3_reset(s.select);
      return false;
    }
    if (unreadable && s.reported.insert(key).second)
      Log::error("Preference store: \"" + oneLine(key) + "\" held " + describe(s.select, 0) + ", which does not read as " +
                 typeName(type) + "; kept a copy in its prefs_unread table before saving over it");
  }
  sqlite3_reset(s.select);
  sqlite3_bind_text(s.upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  bindValue(s.upsert);
  int rc = sqlite3_step(s.upsert);
  std::string error = rc == SQLITE_DONE ? "" : errorText(s.db, rc);
  sqlite3_reset(s.upsert);
  sqlite3_clear_bindings(s.upsert);
  if (rc != SQLITE_DONE)
    Log::error("Preference store: saving \"" + oneLine(key) + "\" failed: " + error);
  return rc == SQLITE_DONE;
}

template <typename Bind>
void write(const std::string& key, PrefEntry::Type type, Bind bindValue) {
  std::lock_guard lock(gMutex);
  writeLocked(current(), key, type, bindValue);
}

template <typename T, typename Get>
T read(const std::string& key, PrefEntry::Type want, T defaultValue, Get get) {
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  Store& s = current();
  if (!s.select) return defaultValue;
  const std::optional<PrefEntry> e = readAs(s, key, want);
  return e ? get(*e) : defaultValue;
}

}  // namespace

bool PlayerPrefs::open(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  gStore.close();
  if (path.empty()) {
    // SQLite would open a private temporary file for "", which looks saved but is not.
    Log::error("Preference store: no file path given; running on an in-memory store, progress "
               "will not be saved");
    fallBackToMemory();
    return false;
  }

  OpenResult r = openFile(gStore, path);
  if (r.outcome == OpenOutcome::Ok) {
    Log::info("Preference store " + path + " open");
    return true;
  }

  if (r.outcome == OpenOutcome::Damaged || r.outcome == OpenOutcome::NotOurs) {
    const char* what = r.outcome == OpenOutcome::Damaged ? " is damaged (" : " is not a preference store (";
    gStore.close();
    std::string sides, error;
    std::string suffix = moveAside(path, sides, error);
    if (suffix.empty()) {
      Log::error("Preference store " + path + what + r.reason +
                 ") and could not be moved aside (" + error +
                 "); running on an in-memory store, progress will not be saved");
      fallBackToMemory();
      return false;
    }
    Log::error("Preference store " + path + what + r.reason + "); moved it to " + path + suffix +
               sides + ", and started a fresh store");
    r = openFile(gStore, path);
    if (r.outcome == OpenOutcome::Ok) return true;
  }

  Log::error("Preference store " + path + " could not be opened (" + r.reason +
             "); running on an in-memory store, progress will not be saved");
  fallBackToMemory();
  return false;
}

void PlayerPrefs::close() {
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  gStore.close();
  gTxDepth = 0;
  gAfterCommit.clear();
  gMemoryTried = false;
}

bool PlayerPrefs::isOpen() {
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  return gStore.db && !gStore.path.empty();
}

std::string PlayerPrefs::path() {
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  return gStore.db ? gStore.path : std::string();
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  return read<int>(key, PrefEntry::Type::Int, defaultValue, [](const PrefEntry& e) { return e.intValue; });
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return read<float>(key, PrefEntry::Type::Float, defaultValue, [](const PrefEntry& e) { return e.floatValue; });
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return read<std::string>(key, PrefEntry::Type::String, defaultValue,
                           [](const PrefEntry& e) { return e.stringValue; });
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  write(key, PrefEntry::Type::Int, [value](sqlite3_stmt* stmt) { sqlite3_bind_int64(stmt, 2, value); });
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  if (!std::isfinite(value)) {
    Log::error("Preference store: refusing to save a non-finite float under \"" + oneLine(key) +
               "\"; keeping the stored value");
    return;
  }
  // float -> double is exact, so the float reads back bit for bit.
  write(key, PrefEntry::Type::Float, [value](sqlite3_stmt* stmt) { sqlite3_bind_double(stmt, 2, value); });
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  write(key, PrefEntry::Type::String, [&value](sqlite3_stmt* stmt) {
    sqlite3_bind_text(stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  });
}

bool PlayerPrefs::SetInts(const std::vector<std::pair<std::string, int>>& values) {
  std::lock_guard lock(gMutex);
  Store& s = current();
  if (!s.db) {
    Log::error("Preference store: no store to save " + std::to_string(values.size()) + " entries into");
    return false;
  }
  int rc = exec(s.db, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) {
    Log::error("Preference store: starting a write of " + std::to_string(values.size()) +
               " entries failed: " + errorText(s.db, rc) + "; none saved");
    return false;
  }
  bool ok = true;
  for (const auto& entry : values) {
    const auto value = entry.second;  // the fuzz build's clang 14 cannot capture a structured binding
    ok = ok && writeLocked(s, entry.first, PrefEntry::Type::Int, [value](sqlite3_stmt* stmt) { sqlite3_bind_int64(stmt, 2, value); });
  }
  if (ok) {
    rc = exec(s.db, "COMMIT");
    if (rc == SQLITE_OK) return true;
    Log::error("Preference store: committing " + std::to_string(values.size()) + " entries failed: " +
               errorText(s.db, rc) + "; none saved");
  } else {
    Log::error("Preference store: " + std::to_string(values.size()) + " entries belong together; none saved");
  }
  exec(s.db, "ROLLBACK");
  return false;
}

bool PlayerPrefs::HasKey(const std::string& key) {
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  Store& s = current();
  if (!s.select) return false;
  int rc = lookUp(s, key);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) logReadError(s, key, rc);
  sqlite3_reset(s.select);
  return rc == SQLITE_ROW;
}

std::vector<PrefEntry> PlayerPrefs::entries() {
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  std::vector<PrefEntry> out;
  Store& s = current();
  if (!s.all) return out;
  int rc;
  int skipped = 0;
  while ((rc = sqlite3_step(s.all)) == SQLITE_ROW) {
    PrefEntry e;
    e.key = columnString(s.all, 0);
    switch (sqlite3_column_type(s.all, 1)) {
      case SQLITE_INTEGER:
        e.type = PrefEntry::Type::Int;
        e.intValue = readInt(s.all, 1, e.key, 0);
        break;
      case SQLITE_FLOAT:
        e.type = PrefEntry::Type::Float;
        e.floatValue = static_cast<float>(sqlite3_column_double(s.all, 1));
        break;
      case SQLITE_TEXT:
        e.type = PrefEntry::Type::String;
        e.stringValue = columnString(s.all, 1);
        break;
      default:  // a blob or null the game never writes
        ++skipped;
        continue;
    }
    out.push_back(std::move(e));
  }
  if (rc != SQLITE_DONE)
    Log::error("Preference store: listing entries failed after " + std::to_string(out.size()) +
               ": " + errorText(s.db, rc));
  sqlite3_reset(s.all);
  if (skipped)
    Log::error("Preference store: skipped " + std::to_string(skipped) +
               " entries holding neither int, float nor string");
  return out;
}

std::string PlayerPrefs::toJson(const PrefEntry& entry) {
  JsonLine line;
  line.text("key", entry.key);
  switch (entry.type) {
    case PrefEntry::Type::Int: line.text("type", "int").integer("value", entry.intValue); break;
    case PrefEntry::Type::Float: line.text("type", "float").number("value", entry.floatValue); break;
    case PrefEntry::Type::String: line.text("type", "string").text("value", entry.stringValue); break;
  }
  return line.str();
}

// ---- transactions ----

PlayerPrefs::Transaction::Transaction() {
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  Store& s = current();
  if (gTxDepth++ == 0 && s.db) {
    int rc = exec(s.db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) Log::error("Preference store: starting a transaction failed: " + errorText(s.db, rc));
  }
}

PlayerPrefs::Transaction::~Transaction() {
  if (done_) return;
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  if (--gTxDepth > 0) return;
  Store& s = current();
  if (s.db && !sqlite3_get_autocommit(s.db)) {
    exec(s.db, "ROLLBACK");
    Log::error("Preference store: a transaction ended without its commit; its writes were rolled back");
  }
  gAfterCommit.clear();
}

bool PlayerPrefs::Transaction::commit() {
  if (done_) return true;
  done_ = true;
  std::vector<std::function<void()>> due;
  bool ok = true;
  {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    if (--gTxDepth > 0) return true;
    Store& s = current();
    if (s.db && !sqlite3_get_autocommit(s.db)) {
      int rc = exec(s.db, "COMMIT");
      if (rc != SQLITE_OK) {
        ok = false;
        Log::error("Preference store: a commit failed (" + errorText(s.db, rc) + "); its writes were rolled back");
        exec(s.db, "ROLLBACK");
      }
    }
    due.swap(gAfterCommit);
  }
  if (ok)
    for (auto& fn : due) fn();
  return ok;
}

void PlayerPrefs::afterCommit(std::function<void()> fn) {
  if (!fn) return;
  {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    if (gTxDepth > 0) {
      gAfterCommit.push_back(std::move(fn));
      return;
    }
  }
  fn();
}

// ---- the record queue ----

namespace {

bool ensureQueue(Store& s) {
  if (!s.db) return false;
  int rc = exec(s.db, "CREATE TABLE IF NOT EXISTS record_queue(seq INTEGER PRIMARY KEY, id TEXT NOT NULL UNIQUE, "
                      "line TEXT NOT NULL)");
  if (rc == SQLITE_OK) rc = exec(s.db, "CREATE TABLE IF NOT EXISTS record_queue_dropped(n INTEGER NOT NULL)");
  if (rc != SQLITE_OK) {
    Log::error("Record queue: creating its table failed: " + errorText(s.db, rc));
    return false;
  }
  return true;
}

// Runs one statement with text binds; SQLITE_DONE / SQLITE_ROW handling is the caller's.
struct Stmt {
  sqlite3_stmt* st = nullptr;
  int rc = SQLITE_OK;
  Stmt(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
  ~Stmt() { sqlite3_finalize(st); }
  Stmt& text(int i, const std::string& v) {
    if (st) sqlite3_bind_text(st, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Stmt& integer(int i, long long v) {
    if (st) sqlite3_bind_int64(st, i, v);
    return *this;
  }
  int step() { return st ? (rc = sqlite3_step(st)) : rc; }
};

long long scalar(sqlite3* db, const char* sql) {
  Stmt q(db, sql);
  return q.step() == SQLITE_ROW ? sqlite3_column_int64(q.st, 0) : 0;
}

}  // namespace

void RecordQueue::setCap(int cap) {
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  gQueueCap = std::max(1, cap);
}

int RecordQueue::cap() {
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  return gQueueCap;
}

bool RecordQueue::push(const std::string& id, const std::string& line) {
  if (id.empty()) {
    Log::error("Record queue: refused a record without an id");
    return false;
  }
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  Store& s = current();
  if (!ensureQueue(s)) return false;
  // One transaction for the insert and the trim, joined to the caller's when there is one.
  const bool own = sqlite3_get_autocommit(s.db);
  if (own) exec(s.db, "BEGIN IMMEDIATE");
  Stmt ins(s.db, "INSERT OR IGNORE INTO record_queue(id, line) VALUES(?1, ?2)");
  int rc = ins.text(1, id).text(2, line).step();
  bool ok = rc == SQLITE_DONE;
  long long over = 0;
  if (ok) {
    over = scalar(s.db, "SELECT count(*) FROM record_queue") - gQueueCap;
    if (over > 0) {
      Stmt trim(s.db, "DELETE FROM record_queue WHERE seq IN (SELECT seq FROM record_queue ORDER BY seq LIMIT ?1)");
      ok = trim.integer(1, over).step() == SQLITE_DONE;
      if (ok && scalar(s.db, "SELECT count(*) FROM record_queue_dropped") == 0) {
        Stmt first(s.db, "INSERT INTO record_queue_dropped(n) VALUES(?1)");
        ok = first.integer(1, over).step() == SQLITE_DONE;
      } else if (ok) {
        Stmt add(s.db, "UPDATE record_queue_dropped SET n = n + ?1");
        ok = add.integer(1, over).step() == SQLITE_DONE;
      }
    }
  }
  std::string error = ok ? "" : errorText(s.db, rc == SQLITE_DONE ? SQLITE_ERROR : rc);
  if (own) exec(s.db, ok ? "COMMIT" : "ROLLBACK");
  if (!ok) {
    Log::error("Record queue: queueing a record failed: " + error);
    return false;
  }
  if (over > 0)
    Log::error("Record queue: full at " + std::to_string(gQueueCap) + " records; dropped the oldest " +
               std::to_string(over) + " (" + std::to_string(scalar(s.db, "SELECT n FROM record_queue_dropped")) +
               " dropped in all)");
  return true;
}

std::vector<QueuedRecord> RecordQueue::oldest(int max) {
  std::vector<QueuedRecord> out;
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  Store& s = current();
  if (max <= 0 || !ensureQueue(s)) return out;
  Stmt q(s.db, "SELECT id, line FROM record_queue ORDER BY seq LIMIT ?1");
  q.integer(1, max);
  while (q.step() == SQLITE_ROW)
    out.push_back({reinterpret_cast<const char*>(sqlite3_column_text(q.st, 0)),
                   reinterpret_cast<const char*>(sqlite3_column_text(q.st, 1))});
  return out;
}

int RecordQueue::remove(const std::vector<std::string>& ids) {
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  Store& s = current();
  if (ids.empty() || !ensureQueue(s)) return 0;
  const bool own = sqlite3_get_autocommit(s.db);
  if (own) exec(s.db, "BEGIN IMMEDIATE");
  int removed = 0;
  Stmt del(s.db, "DELETE FROM record_queue WHERE id = ?1");
  for (const std::string& id : ids) {
    sqlite3_reset(del.st);
    if (del.text(1, id).step() == SQLITE_DONE) removed += sqlite3_changes(s.db);
  }
  if (own && exec(s.db, "COMMIT") != SQLITE_OK) {
    Log::error("Record queue: removing acknowledged records failed: " + errorText(s.db, SQLITE_ERROR));
    exec(s.db, "ROLLBACK");
    return 0;
  }
  return removed;
}

int RecordQueue::size() {
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  Store& s = current();
  return ensureQueue(s) ? int(scalar(s.db, "SELECT count(*) FROM record_queue")) : 0;
}

long long RecordQueue::dropped() {
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  Store& s = current();
  return ensureQueue(s) ? scalar(s.db, "SELECT coalesce(sum(n), 0) FROM record_queue_dropped") : 0;
}

void PlayerPrefs::deleteAll() {
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  Store& s = current();
  if (!s.removeAll) return;
  int rc = sqlite3_step(s.removeAll);
  if (rc != SQLITE_DONE)
    Log::error("Preference store: clearing it failed: " + errorText(s.db, rc));
  sqlite3_reset(s.removeAll);
}

}  // namespace flurry
