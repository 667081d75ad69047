#pragma once
// The player's preference store: a flat key/value store of typed int, float and string entries,
// the only place the game keeps progress between runs. Backed by one SQLite file in WAL mode
// (prefs_sqlite.cpp). Every setter is on disk when it returns, so a killed process loses
// nothing. A damaged file is moved aside with one error line and the game starts fresh; the
// store never throws, never crashes, and never writes over a file it cannot read.
//
// Until open() is called (and after close()) the store is an in-memory database, so code that
// only needs a working store, unit tests above all, runs without a file. Nothing written to the
// in-memory store is carried over into a file opened later.
//
// Main thread only, like the rest of the game; calls are serialised anyway, so a stray call
// from another thread cannot corrupt the store.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace flurry {

/// One stored entry as read back from the store; only the field matching `type` is meaningful.
struct PrefEntry {
  /// Kind of value an entry holds; a read of another kind gets the caller's default.
  enum class Type { Int, Float, String };

  std::string key;          ///< the entry's key, unique in the store
  Type type = Type::Int;    ///< which of the three value fields holds the value
  int intValue = 0;         ///< value when type is Int
  float floatValue = 0.0f;  ///< value when type is Float
  std::string stringValue;  ///< value when type is String
};

/// Static facade over the preference store, named the way the game's code calls it.
class PlayerPrefs {
 public:
  PlayerPrefs() = delete;

  /// Opens or creates the store file at `path` (its folder must exist), closing the current
  /// store first. A corrupt file or one that is not a database is renamed to
  /// `<path>.corrupt-<unix time>` (with its -wal/-shm files) and a fresh store takes its place.
  /// Returns true when a file store is open; false when the game runs on an in-memory store
  /// because no file could be opened (an error line says why).
  static bool open(const std::string& path);
  /// Closes the file store; later calls work on a fresh in-memory store.
  static void close();
  /// True while a file store is open (false for the in-memory store).
  static bool isOpen();
  /// Path of the open file store, "" for the in-memory store.
  static std::string path();

  /// Int stored under `key`, or `defaultValue` when absent or not an int.
  static int GetInt(const std::string& key, int defaultValue = 0);
  /// Float stored under `key`, or `defaultValue` when absent or not a float.
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  /// String stored under `key`, or `defaultValue` when absent or not a string.
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  /// Stores an int under `key` (replacing any entry of any type); on disk when it returns.
  static void SetInt(const std::string& key, int value);
  /// Stores a float under `key`; on disk when it returns. A NaN or infinite value is refused
  /// with an error line and the old entry kept, so a broken meter never poisons the save.
  static void SetFloat(const std::string& key, float value);
  /// Stores a string (any bytes) under `key`; on disk when it returns.
  static void SetString(const std::string& key, const std::string& value);
  /// Stores several ints in one transaction, for values that only make sense together (coins
  /// and what they paid for): after a crash the store holds all of them or none. False, with
  /// one error line and nothing written, when any of them could not be saved.
  static bool SetInts(const std::vector<std::pair<std::string, int>>& values);
  /// True when an entry of any type exists under `key`.
  static bool HasKey(const std::string& key);

  /// Every entry, sorted by key (byte order). Used for dumps and the world-state hash.
  static std::vector<PrefEntry> entries();
  /// One entry as a JSON object: {"key":"PlayerEarning","type":"int","value":500}. Floats are
  /// printed with the fewest digits that read back to the same float; NaN/inf print as null.
  static std::string toJson(const PrefEntry& entry);

  /// Removes every entry. For tests and benchmarks only: the game never deletes a key.
  static void deleteAll();

  /// Groups every write made while it lives (entries and queued records) into one commit: a
  /// killed process keeps all of them or none. commit() makes them durable; a transaction left
  /// without commit() rolls them back (one log line). Nested transactions join the outermost.
  class Transaction {
   public:
    /// Begins (or joins) the transaction.
    Transaction();
    /// Rolls back when commit() was not called.
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    /// Commits (the outermost one writes); false, with one log line, when the commit failed.
    bool commit();

   private:
    bool done_ = false;
  };
  /// Runs `fn` once the writes made so far are durable: at once outside a transaction, after the
  /// outermost commit inside one (never after a roll-back).
  static void afterCommit(std::function<void()> fn);
};

}  // namespace flurry
