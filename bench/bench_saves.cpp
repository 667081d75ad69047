// Setter cost of the preference store against the rewrite-the-whole-file baseline, both holding
// the same 500 entries in a scratch folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/log.h"
#include "platform/prefs.h"
#include "scenes/rewrite_file_store.h"

namespace {

namespace fs = std::filesystem;
using flurry::PlayerPrefs;
using flurry::PrefEntry;
using flurry::bench::RewriteFileStore;

constexpr int kEntries = 500;

// Owns a temporary folder for one benchmark call; path stays empty if mkdtemp fails, so callers
// test it first.
struct ScratchFolder {
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "flurry-bm-saves-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchFolder() {
    // The error_code overload reports a failed removal here instead of throwing from a destructor.
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
  fs::path path;
};

void BM_SqliteSetter(benchmark::State& state) {
  ScratchFolder dir;
  if (dir.path.empty() || !PlayerPrefs::open((dir.path / "prefs.db").string())) {
    state.SkipWithError("cannot open the store");
    return;
  }
  const std::vector<PrefEntry> entries = RewriteFileStore::sampleEntries(kEntries);
  // Seeding by type happens before the timed loop, so its cost stays out of the result.
  for (const PrefEntry& e : entries) {
    switch (e.type) {
      case PrefEntry::Type::Int: PlayerPrefs::SetInt(e.key, e.intValue); break;
      case PrefEntry::Type::Float: PlayerPrefs::SetFloat(e.key, e.floatValue); break;
      case PrefEntry::Type::String: PlayerPrefs::SetString(e.key, e.stringValue); break;
    }
  }
  int i = 0;
  for (auto _ : state) {
    // The index wraps over the 500 entries: i = 500 returns to entry 0, which got 0 on the first
    // lap and now gets 500.
    const PrefEntry& e = entries[static_cast<size_t>(i) % entries.size()];
    PlayerPrefs::SetInt(e.key, i++);
  }
  state.SetItemsProcessed(state.iterations());
  // Closes the store before dir's destructor deletes the folder holding its database.
  PlayerPrefs::close();
}
BENCHMARK(BM_SqliteSetter)->MinTime(1.0);

void BM_RewriteFileSetter(benchmark::State& state) {
  ScratchFolder dir;
  if (dir.path.empty()) {
    state.SkipWithError("cannot make a scratch folder");
    return;
  }
  RewriteFileStore store((dir.path / "prefs.xml").string());
  const std::vector<PrefEntry> entries = RewriteFileStore::sampleEntries(kEntries);
  // Fills the file first, so the timed calls rewrite a full-sized save.
  for (const PrefEntry& e : entries) store.set(e);
  int i = 0;
  for (auto _ : state) {
    const PrefEntry& e = entries[static_cast<size_t>(i) % entries.size()];
    // DoNotOptimize keeps the compiler from discarding the setter's result.
    benchmark::DoNotOptimize(store.setInt(e.key, i++));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RewriteFileSetter)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
