#include "platform/log.h"

#include <cstdio>
#include <mutex>

namespace flurry::Log {
namespace {
struct Sink {
  std::mutex mutex;
  FILE* file = nullptr;
  bool quiet = false;
  int errors = 0;
  std::string lastInfo, lastError;
};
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
  if (!s.quiet) std::fprintf(stderr, "[flurry %s] %.*s\n", tag, int(line.size()), line.data());
  if (s.file) {
    std::fprintf(s.file, "[%s] %.*s\n", tag, int(line.size()), line.data());
    std::fflush(s.file);
  }
}
}  // namespace

void info(std::string_view line) { write(LogLevel::Info, line); }
void error(std::string_view line) { write(LogLevel::Error, line); }

bool setFile(const std::string& path) {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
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
