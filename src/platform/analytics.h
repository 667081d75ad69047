#pragma once
// Where every record the game reports goes: Firebase events (level starts and ends,
// "ad_impression"), AppsFlyer events and ad revenues, SolarEngine impressions and clicks. Each is
// one record with a unique id, queued durably for the collector in the preference database
// (RecordQueue; inside a PlayerPrefs::Transaction it commits with the state that caused it), and,
// once queued, one JSON line appended to analytics.jsonl in the data folder, the local log:
//   {"t":12.345,"event":"Normal_Mode_Level0_Start","params":{},"id":"3f9c…"}
// Records of AppsFlyer and SolarEngine carry "sink":"appsflyer" / "solarengine" before "id".
// "t" is unscaled seconds since the run started. Each line reaches the file when its record is
// queued, so a crash loses nothing already logged. Until the app names the data folder, lines
// are kept in memory only (and are not written later). Main thread, like the rest of the game;
// calls are serialised anyway.
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace flurry {

/// One parameter value of an event: a string or a number.
class AnalyticsValue {
 public:
  /// A string value.
  AnalyticsValue(std::string s) : isNumber_(false), text_(std::move(s)) {}
  /// A string value.
  AnalyticsValue(const char* s) : isNumber_(false), text_(s ? s : "") {}
  /// An integer (any integral type), written exactly.
  template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
  AnalyticsValue(T n) : integer_(true), int_(static_cast<long long>(n)) {}
  /// A floating-point number, written with the fewest digits that read back the same (a NaN or
  /// infinity is written as null, with a log line).
  template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
  AnalyticsValue(T d) : number_(static_cast<double>(d)) {}

  /// True for a number, false for a string.
  bool isNumber() const { return isNumber_; }
  /// The string (empty for a number).
  const std::string& text() const { return text_; }
  /// The number (0 for a string).
  double number() const { return integer_ ? double(int_) : number_; }
  /// The value as it appears in the JSON line ("\"text\"", 42, 1.5, null).
  std::string json() const;

 private:
  bool isNumber_ = true;
  bool integer_ = false;
  long long int_ = 0;
  double number_ = 0;
  std::string text_;
};

/// An event's parameters, written in this order. A repeated key is dropped with a log line.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

/// The outside service a record stands for.
enum class AnalyticsSink { Firebase, AppsFlyer, SolarEngine };
/// The sink's name in records ("firebase", "appsflyer", "solarengine").
const char* analyticsSinkName(AnalyticsSink s);

/// One event as it was taken.
struct AnalyticsEvent {
  double t = 0;            ///< unscaled seconds since the run started
  std::string name;        ///< the event name
  AnalyticsParams params;  ///< parameters, in the order given (repeats dropped)
  std::string line;        ///< the JSON line, without its newline
  std::string id;          ///< the record's unique id (32 hex digits), in the line too
  AnalyticsSink sink = AnalyticsSink::Firebase;  ///< the service it stands for
};

class Analytics {
 public:
  Analytics() = delete;

  /// The file name inside the data folder.
  static constexpr const char* kFileName = "analytics.jsonl";
  /// How many of the latest events recent() keeps.
  static constexpr std::size_t kKeptEvents = 1000;

  /// Appends events to `dir`/analytics.jsonl from now on (the folder must exist; the file is
  /// created or appended to, never truncated). An empty `dir` stops writing. Returns false (one
  /// log line, events kept in memory only) when the file cannot be opened.
  static bool setDataDir(const std::string& dir);
  /// Path of the file events go to; "" while they are kept in memory only.
  static std::string filePath();

  /// Reports an event without parameters. Returns false (one log line, nothing kept) for an
  /// empty name or one holding control characters.
  static bool logEvent(const std::string& name);
  /// Reports an event with parameters (keys and string values are JSON-escaped).
  static bool logEvent(const std::string& name, const AnalyticsParams& params);
  /// Reports a record to one sink: queued with a fresh id, then logged (see the top).
  static bool record(AnalyticsSink sink, const std::string& name, const AnalyticsParams& params);
  /// A fresh record id: 32 lowercase hex digits from the system's entropy (never the game's
  /// seeded stream, so ids never shift a run).
  static std::string newId();

  /// The latest events, oldest first (at most kKeptEvents), for tests and the debug overlay.
  static std::vector<AnalyticsEvent> recent();
  /// How many of the kept events carry this name.
  static int count(const std::string& name);
  /// Forgets the kept events (the file is untouched). For tests.
  static void clear();

  /// Writes `s` as a JSON string literal, quotes included.
  static std::string quote(const std::string& s);

 private:
  static void keep(AnalyticsEvent ev);
};

}  // namespace flurry
