// "saves": how many setter calls per second the preference store sustains on a realistic save
// (500 entries), next to the rewrite-the-whole-file store that engine preference stores use.
// Both stores run in the same process on the same disk, in alternating time slices, so a
// change of CPU clock or disk load hits both sides alike.
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/json_line.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "scenes/bench_registry.h"
#include "scenes/rewrite_file_store.h"

namespace flurry::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kEntries = 500;
constexpr int kDistinctWrites = 4096;
constexpr double kSecondsPerSide = 0.5;
constexpr double kSliceSeconds = 0.02;

void storeInPrefs(const PrefEntry& e) {
  switch (e.type) {
    case PrefEntry::Type::Int: PlayerPrefs::SetInt(e.key, e.intValue); break;
    case PrefEntry::Type::Float: PlayerPrefs::SetFloat(e.key, e.floatValue); break;
    case PrefEntry::Type::String: PlayerPrefs::SetString(e.key, e.stringValue); break;
  }
}

// The writes a session makes: existing keys getting new values, spread over the whole save.
std::vector<PrefEntry> makeWrites(const std::vector<PrefEntry>& entries) {
  static const char* const kModes[] = {"Gold Level", "Boss Level", "Monster Level", ""};
  std::vector<PrefEntry> writes;
  writes.reserve(kDistinctWrites);
  for (int i = 0; i < kDistinctWrites; ++i) {
    PrefEntry e = entries[(static_cast<size_t>(i) * 7919) % entries.size()];
    e.intValue += i;
    e.floatValue = std::fmod(e.floatValue + 0.05f * static_cast<float>(i), 1.0f);
    e.stringValue = kModes[i % 4];
    writes.push_back(std::move(e));
  }
  return writes;
}

// Runs `write(n)` for call n, n counting on from `calls`, until the slice is used up.
template <typename Write>
double runSlice(long& calls, Write write) {
  Clock::time_point start = Clock::now();
  double elapsed = 0.0;
  do {
    write(calls++);
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  } while (elapsed < kSliceSeconds);
  return elapsed;
}

void removeStoreFiles(const fs::path& dir) {
  std::error_code ec;
  for (const char* name : {"bench-saves.db", "bench-saves.db-wal", "bench-saves.db-shm",
                           "bench-saves.xml", "bench-saves.xml.tmp"})
    fs::remove(dir / name, ec);
}

std::string runSaves(const BenchOptions& options) {
  fs::path dir;
  bool ownDir = options.dataDir.empty();
  std::error_code ec;
  if (ownDir) {
    std::string pattern = (fs::temp_directory_path(ec) / "flurry-bench-saves-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      Log::error("saves benchmark: cannot make a scratch folder");
      return "";
    }
    dir = pattern;
  } else {
    dir = options.dataDir;
    fs::create_directories(dir, ec);
    removeStoreFiles(dir);
  }
  auto cleanUp = [&] {
    PlayerPrefs::close();
    removeStoreFiles(dir);
    if (ownDir) fs::remove_all(dir, ec);
  };

  const std::vector<PrefEntry> entries = RewriteFileStore::sampleEntries(kEntries);
  const std::vector<PrefEntry> writes = makeWrites(entries);
  if (!PlayerPrefs::open((dir / "bench-saves.db").string())) {
    cleanUp();
    return "";
  }
  RewriteFileStore baseline((dir / "bench-saves.xml").string());
  bool ok = true;
  for (const PrefEntry& e : entries) {
    storeInPrefs(e);
    ok = baseline.set(e) && ok;
  }

  long sqliteCalls = 0, baselineCalls = 0;
  double sqliteSeconds = 0.0, baselineSeconds = 0.0;
  while (ok && (sqliteSeconds < kSecondsPerSide || baselineSeconds < kSecondsPerSide)) {
    sqliteSeconds += runSlice(sqliteCalls, [&](long n) { storeInPrefs(writes[n % kDistinctWrites]); });
    baselineSeconds += runSlice(baselineCalls, [&](long n) {
      ok = baseline.set(writes[n % kDistinctWrites]) && ok;
    });
  }
  // Both stores must still hold exactly the save they started with, values changed.
  ok = ok && baseline.size() == entries.size() && PlayerPrefs::entries().size() == entries.size();
  cleanUp();
  if (!ok) {
    Log::error("saves benchmark: a store lost or failed writes");
    return "";
  }

  double sqlitePerSecond = static_cast<double>(sqliteCalls) / sqliteSeconds;
  double baselinePerSecond = static_cast<double>(baselineCalls) / baselineSeconds;
  return JsonLine()
      .text("bench", "saves")
      .integer("entries", static_cast<long long>(entries.size()))
      .fixed("sqlite_writes_per_s", sqlitePerSecond, 0)
      .fixed("baseline_writes_per_s", baselinePerSecond, 0)
      .fixed("ratio", sqlitePerSecond / baselinePerSecond, 2)
      .str();
}

}  // namespace

static flurry::bench::Registrar reg("saves", runSaves);

}  // namespace flurry::bench
