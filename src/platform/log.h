#pragma once
// Developer log: one line per event, info or error level. Lines go to stderr and, once a data
// folder is known, to flurry.log inside it. The log carries no behaviour.
#include <string>
#include <string_view>

namespace flurry {

enum class LogLevel { Info, Error };

namespace Log {
/// Writes one info line.
void info(std::string_view line);
/// Writes one error line.
void error(std::string_view line);
/// Also appends every line to this file from now on (empty path: stop). Returns false, with the
/// reason in `why` when given, when it cannot be opened or is not a regular file (a FIFO there is
/// never waited on); the log keeps going to stderr. A write to it that fails is said once on
/// stderr.
bool setFile(const std::string& path, std::string* why = nullptr);
/// Silences stderr output (the file sink, if any, still gets every line). Tests and benchmarks
/// use it to keep their output readable.
void setQuiet(bool quiet);
/// Number of error lines written since start; lets tests check that bad input was reported.
int errorCount();
/// The last line written at the given level, without prefix ("" when none yet).
std::string last(LogLevel level);
}  // namespace Log

}  // namespace flurry
