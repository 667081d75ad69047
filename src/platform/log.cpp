/*
 * Keeps the log's state in one Sink behind one mutex. info() and error() both go through write(),
 * which records the line, prints it to stderr unless quiet, and appends it to the file if one is
 * open. setFile() swaps the file under the same lock, so a line cannot meet a half-changed sink.
 */
#include "platform/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/files.h"

namespace flurry::Log {
namespace {
struct Sink {
  std::mutex mutex;
  FILE* file = nullptr;
  bool fileFailed = false;  // said once on stderr per file
  bool quiet = false;
  int errors = 0;
  std::string lastInfo, lastError;
};
// Built on first use, so logging works even from another file's static initialisers.
Sink& sink() {
  static Sink s;
  return s;
}
void write(LogLevel level, std::string_view line) {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  const char* tag = level == LogLevel::Error ? "error" : "info";
  if (level == LogLevel::Error) {
    ++s.errors;
    s.lastError = line;
  } else {
    s.lastInfo = line;
  }
  // The length is passed along because a string_view need not end in a zero byte.
  if (!s.quiet) std::fprintf(stderr, "[flurry %s] %.*s\n", tag, int(line.size()), line.data());
  if (s.file) {
    const bool wrote = std::fprintf(s.file, "[%s] %.*s\n", tag, int(line.size()), line.data()) >= 0;
    // Flushing each line hands it to the system before a possible crash, and brings buffered write
    // errors to light here.
    const bool flushed = std::fflush(s.file) == 0;
    if ((!wrote || !flushed) && !s.fileFailed) {
      // Said on stderr, quiet or not: the file is where someone would look for the lost lines.
      std::fprintf(stderr, "[flurry error] writing to the log file failed (%s); lines from here on may be missing from it\n",
                   std::strerror(errno));
      s.fileFailed = true;
    }
    std::clearerr(s.file);
  }
}
}  // namespace

void info(std::string_view line) { write(LogLevel::Info, line); }
void error(std::string_view line) { write(LogLevel::Error, line); }

bool setFile(const std::string& path, std::string* why) {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  // The old file is closed first, so if the new one fails to open, no file is written to.
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return true;
  s.fileFailed = false;
  std::string reason;
  s.file = Files::appendRegular(path, reason);
  if (!s.file && why) *why = reason;
  return s.file != nullptr;
}

void setQuiet(bool quiet) {
  std::lock_guard lock(sink().mutex);
  sink().quiet = quiet;
}

int errorCount() {
  std::lock_guard lock(sink().mutex);
  return sink().errors;
}

std::string last(LogLevel level) {
  std::lock_guard lock(sink().mutex);
  return level == LogLevel::Error ? sink().lastError : sink().lastInfo;
}

}  // namespace flurry::Log
