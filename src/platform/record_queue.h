#pragma once
// The durable queue of analytics records waiting for the collector, kept in the preference
// database (its `record_queue` table) so a record and the saved state that caused it commit
// together inside one PlayerPrefs::Transaction, and a killed process loses neither.
//
// Rules:
// - Every record has an id unique across runs and devices; pushing an id already queued keeps
//   the first copy (a resend after a crash never doubles a record here).
// - A record leaves the queue only through remove(), which the uploader calls with the ids the
//   collector acknowledged.
// - The queue holds at most cap() records: pushing past it drops the oldest first, and every
//   dropped record is counted in dropped() (kept in the database too) with one log line per push.
// - With no file store (the in-memory fallback) the queue lives in memory like the rest.
// Main thread, like the store; calls are serialised with the store's.
#include <cstdint>
#include <string>
#include <vector>

namespace flurry {

/// One queued record.
struct QueuedRecord {
  std::string id;    ///< the record's unique id
  std::string line;  ///< the record as one JSON object, the id inside it
};

class RecordQueue {
 public:
  RecordQueue() = delete;

  /// Records kept at most by default.
  static constexpr int kDefaultCap = 20000;
  /// Sets the cap (≥ 1; tests use small ones). Applies from the next push.
  static void setCap(int cap);
  /// The cap in force.
  static int cap();

  /// Queues a record; false (one log line) when the store cannot take it or the id is empty.
  static bool push(const std::string& id, const std::string& line);
  /// Up to `max` of the oldest queued records, oldest first (empty on a store error).
  static std::vector<QueuedRecord> oldest(int max);
  /// Removes the records with these ids (unknown ids are passed over); returns how many went.
  static int remove(const std::vector<std::string>& ids);
  /// Records queued now.
  static int size();
  /// Records dropped for the cap since the database was made.
  static long long dropped();
};

}  // namespace flurry
