#pragma once
// The baseline the preference store is measured against: the way engine preference stores
// commonly persist. All entries live in memory and every write rewrites the whole file
// (written to a temporary file in the same folder, then renamed over the old one), so a reader
// never sees half a file. Neither this nor the SQLite store calls fsync on each write: both
// survive a killed process, neither claims to survive a power cut.
#include <map>
#include <string>
#include <vector>

#include "platform/prefs.h"

namespace flurry::bench {

class RewriteFileStore {
 public:
  /// A store that writes to `path` (folder must exist); starts empty, reads nothing back.
  explicit RewriteFileStore(std::string path);

  /// Stores an int and rewrites the file; false when the file could not be written.
  bool setInt(const std::string& key, int value);
  /// Stores a float and rewrites the file; false when the file could not be written.
  bool setFloat(const std::string& key, float value);
  /// Stores a string and rewrites the file; false when the file could not be written.
  bool setString(const std::string& key, const std::string& value);
  /// Stores any entry (by its type) and rewrites the file.
  bool set(const PrefEntry& entry);
  /// Number of entries held.
  size_t size() const { return entries_.size(); }

  /// The entries both stores of the saves benchmark hold: `count` keys named like the game's
  /// (indexed ints, meters, mode strings), sorted by key.
  static std::vector<PrefEntry> sampleEntries(int count);

 private:
  bool save();

  std::string path_;
  std::string tempPath_;
  std::string buffer_;  // reused between saves, as a tuned implementation would
  std::map<std::string, PrefEntry> entries_;
};

}  // namespace flurry::bench
