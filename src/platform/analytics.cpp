/*
 * Turns reported events into JSON lines, queues them for a collector and keeps a local copy in a
 * file and in memory. The logEvent overloads end in record(), which checks the name, builds the
 * line, pushes it to RecordQueue and hands the finished event to keep() through
 * PlayerPrefs::afterCommit. keep() appends the line to the open file, if there is one, and stores
 * the event in a bounded list that recent() and count() read. File, path and list live in one
 * process-wide object behind a mutex, so setDataDir() may be called before or between events.
 */
#include "platform/analytics.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/record_queue.h"
#include "platform/time.h"

namespace flurry {

namespace {

// The path is non-empty exactly while the file is open, and both change under the mutex. The mutex
// is not recursive, so a method holding it must not call another that locks it, such as
// filePath().
struct Sink {
  std::mutex mutex;
  std::FILE* file = nullptr;
  std::string path;
  std::deque<AnalyticsEvent> kept;
  ~Sink() {
    if (file) std::fclose(file);
  }
};

Sink& sink() {
  static Sink s;
  return s;
}

// Bytes are read as unsigned, so UTF-8 bytes from 0x80 up pass; as negative chars they would
// compare below 0x20.
bool hasControl(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

std::string seconds3(double t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", std::isfinite(t) ? t : 0.0);
  return buf;
}

}  // namespace

const char* analyticsSinkName(AnalyticsSink s) {
  switch (s) {
    case AnalyticsSink::Firebase: return "firebase";
    case AnalyticsSink::AppsFlyer: return "appsflyer";
    case AnalyticsSink::SolarEngine: return "solarengine";
  }
  return "firebase";
}

// The generator is seeded once and its state changes on each draw, hence the lock. Two 64-bit
// draws, each zero-padded to 16 digits, fill 32 characters plus the terminator.
std::string Analytics::newId() {
  static std::mutex m;
  static std::mt19937_64 gen = [] {
    std::random_device rd;
    std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
    return std::mt19937_64(seq);
  }();
  std::lock_guard lock(m);
  char buf[33];
  std::snprintf(buf, sizeof buf, "%016llx%016llx", (unsigned long long)gen(), (unsigned long long)gen());
  return buf;
}

std::string AnalyticsValue::json() const {
  if (!isNumber_) return Analytics::quote(text_);
  // Integers skip the double path, which would round values beyond 2^53.
  if (integer_) return std::to_string(int_);
  if (!std::isfinite(number_)) return "null";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, number_);
  // to_chars writes no terminator, so r.ptr marks the end.
  return std::string(buf, r.ptr);
}

std::string Analytics::quote(const std::string& s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(c));
          out += buf;
        } else {
          out += char(c);
        }
    }
  }
  out += '"';
  return out;
}

bool Analytics::setDataDir(const std::string& dir) {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  // The old file is closed before the new one is tried, so a failed open leaves no file at all.
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.path.clear();
  if (dir.empty()) return true;
  std::string path = (std::filesystem::path(dir) / kFileName).string();
  // Append mode: every run adds to what earlier runs logged.
  std::string why;
  s.file = Files::appendRegular(path, why);
  if (!s.file) {
    Log::error("Analytics: cannot open '" + path + "' for appending (" + why + "); events are kept in memory only");
    return false;
  }
  s.path = path;
  return true;
}

std::string Analytics::filePath() {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  return s.path;
}

bool Analytics::logEvent(const std::string& name) { return logEvent(name, {}); }

bool Analytics::logEvent(const std::string& name, const AnalyticsParams& params) {
  return record(AnalyticsSink::Firebase, name, params);
}

bool Analytics::record(AnalyticsSink target, const std::string& name, const AnalyticsParams& params) {
  if (name.empty() || hasControl(name)) {
    Log::error("Analytics: refused an event with " +
               std::string(name.empty() ? "an empty name" : "control characters in its name: " + quote(name)));
    return false;
  }
  AnalyticsEvent ev;
  ev.t = Time::unscaledTime;
  ev.name = name;
  std::string line = "{\"t\":" + seconds3(ev.t) + ",\"event\":" + quote(name) + ",\"params\":{";
  std::set<std::string> seen;
  for (const auto& [key, value] : params) {
    if (!seen.insert(key).second) {
      Log::error("Analytics: event '" + name + "' repeats parameter " + quote(key) + "; the first one is kept");
      continue;
    }
    if (value.isNumber() && !std::isfinite(value.number()))
      Log::error("Analytics: event '" + name + "' parameter " + quote(key) + " is not a finite number; written as null");
    // The comma depends on the parameters accepted so far, not on the loop position, so keys a, b,
    // a give two entries and no stray comma.
    if (ev.params.size()) line += ',';
    line += quote(key) + ':' + value.json();
    ev.params.emplace_back(key, value);
  }
  // This closes only the params object; the outer brace follows the id.
  line += "}";
  if (target != AnalyticsSink::Firebase) line += std::string(",\"sink\":") + quote(analyticsSinkName(target));
  ev.id = newId();
  ev.sink = target;
  line += ",\"id\":\"" + ev.id + "\"}";
  ev.line = line;
  // Queued first: the local line stands for a record the collector will get. A record the store
  // cannot take is still logged locally (the queue said why).
  RecordQueue::push(ev.id, line);
  // The event is moved into the callback, so the push above must read its id first; mutable lets
  // the callback move it on.
  PlayerPrefs::afterCommit([ev = std::move(ev)]() mutable { keep(std::move(ev)); });
  // True means the name was accepted; the result of the push is not looked at.
  return true;
}

void Analytics::keep(AnalyticsEvent ev) {
  std::string line = ev.line;
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  if (s.file) {
    line += '\n';
    // One write and a flush per event: a crash right after loses nothing already reported.
    if (std::fwrite(line.data(), 1, line.size(), s.file) != line.size() || std::fflush(s.file) != 0) {
      // A full disk would fail every later write too: say it once and stay in memory.
      Log::error("Analytics: writing to '" + s.path + "' failed; events are kept in memory only from now on");
      // Dropping the handle makes later calls skip the write until setDataDir() opens a file
      // again.
      std::fclose(s.file);
      s.file = nullptr;
      s.path.clear();
    }
  }
  // The event is kept even when its write failed; the 1001st pushes out the oldest.
  s.kept.push_back(std::move(ev));
  while (s.kept.size() > kKeptEvents) s.kept.pop_front();
}

std::vector<AnalyticsEvent> Analytics::recent() {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  return {s.kept.begin(), s.kept.end()};
}

// Events already pushed out of the list or cleared are not counted.
int Analytics::count(const std::string& name) {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  int n = 0;
  for (const AnalyticsEvent& e : s.kept) n += e.name == name;
  return n;
}

void Analytics::clear() {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  s.kept.clear();
}

}  // namespace flurry
