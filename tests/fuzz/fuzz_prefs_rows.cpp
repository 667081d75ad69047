// Builds a preference database from the input (rows of any key and any SQLite value, or the raw
// bytes of a file) and opens it as the game does: every read, dump and write must come back with
// a value or a default, never a crash, and a row that cannot be read is kept aside, not lost.
//
// Row input: repeated [key length][key bytes][class][value length][value bytes], where class
// picks INTEGER, REAL, TEXT, BLOB or NULL (numbers are read from the value bytes). An input whose
// first byte is 'S' is written as the file itself (SQLite's magic then lets the fuzzer reach a
// real database).
#include <sqlite3.h>
#include <dirent.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/prefs.h"

namespace {

struct Reader {
  const std::uint8_t* p;
  std::size_t left;
  bool take(std::size_t n, std::string& out) {
    if (n > left) n = left;
    out.assign(reinterpret_cast<const char*>(p), n);
    p += n;
    left -= n;
    return n > 0;
  }
  std::uint8_t byte() {
    if (!left) return 0;
    --left;
    return *p++;
  }
};

std::string scratchFile() {
  static const std::string path = [] {
    // In memory where the system offers it: the store syncs its writes, and a disk is slow.
    std::string dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/flurry-fuzz-prefs-XXXXXX" : "/tmp/flurry-fuzz-prefs-XXXXXX";
    return std::string(mkdtemp(dir.data())) + "/prefs.sqlite";
  }();
  return path;
}

void removeFiles(const std::string& path) {
  for (const char* side : {"", "-wal", "-shm", "-journal"}) ::unlink((path + side).c_str());
  // Moved-aside copies pile up otherwise.
  const std::string dir = path.substr(0, path.rfind('/'));
  if (auto* d = ::opendir(dir.c_str())) {
    while (auto* e = ::readdir(d))
      if (std::strstr(e->d_name, ".corrupt-")) ::unlink((dir + "/" + e->d_name).c_str());
    ::closedir(d);
  }
}

std::vector<std::string> writeRows(const std::string& path, Reader in) {
  std::vector<std::string> keys;
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return keys;
  sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &st, nullptr);
  while (in.left && keys.size() < 64) {
    std::string key, value;
    in.take(in.byte() % 40, key);
    const std::uint8_t kind = in.byte() % 5;
    in.take(in.byte() % 64, value);
    sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    switch (kind) {
      case 0: {
        std::int64_t v = 0;
        std::memcpy(&v, value.data(), std::min(value.size(), sizeof v));
        sqlite3_bind_int64(st, 2, v);
        break;
      }
      case 1: {
        double v = 0;
        std::memcpy(&v, value.data(), std::min(value.size(), sizeof v));
        sqlite3_bind_double(st, 2, v);
        break;
      }
      case 2: sqlite3_bind_text(st, 2, value.data(), int(value.size()), SQLITE_TRANSIENT); break;
      case 3: sqlite3_bind_blob(st, 2, value.data(), int(value.size()), SQLITE_TRANSIENT); break;
      default: sqlite3_bind_null(st, 2); break;
    }
    sqlite3_step(st);
    sqlite3_reset(st);
    keys.push_back(key);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (flurry::Log::setQuiet(true), true);
  (void)quiet;
  const std::string path = scratchFile();
  removeFiles(path);
  std::vector<std::string> keys;
  if (size > 0 && data[0] == 'S') {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
  } else {
    keys = writeRows(path, Reader{data, size});
  }
  flurry::PlayerPrefs::open(path);
  for (const flurry::PrefEntry& e : flurry::PlayerPrefs::entries()) {
    (void)flurry::PlayerPrefs::toJson(e);
    keys.push_back(e.key);
  }
  for (const std::string& k : keys) {
    (void)flurry::PlayerPrefs::GetInt(k, -1);
    (void)flurry::PlayerPrefs::GetFloat(k, -1.0f);
    (void)flurry::PlayerPrefs::GetString(k, "?");
    (void)flurry::PlayerPrefs::HasKey(k);
  }
  if (!keys.empty()) {
    flurry::PlayerPrefs::SetInt(keys.front(), 7);
    if (flurry::PlayerPrefs::GetInt(keys.front(), -1) != 7 && flurry::PlayerPrefs::isOpen()) __builtin_trap();
  }
  flurry::PlayerPrefs::close();
  return 0;
}
