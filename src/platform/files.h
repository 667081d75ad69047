#pragma once
// The game's own files (level files, the catalogue, settings, scripts, the log and the event
// file) are opened through here. Only regular files are read or appended to: a FIFO, a device
// or a folder standing where a file should be is refused at once, never waited on, so a stray
// special file in the data folder cannot hang start-up or feed the game without end. No open
// blocks; every failure comes back as one line of reason for the caller's log line.
#include <cstddef>
#include <cstdio>
#include <string>

namespace flurry::Files {

/// Reads the whole regular file at `path` (at most `maxBytes` bytes) into `out`. False, with
/// `why` set ("not a regular file", "larger than 4194304 bytes", or the system's reason), when
/// it is missing, special, too large or unreadable; `out` is then left empty.
bool readRegular(const std::string& path, std::size_t maxBytes, std::string& out, std::string& why);
/// Opens the regular file at `path` for appending, creating it (mode 0644) when missing. Null,
/// with `why` set, when something else stands there or it cannot be opened. The caller owns the
/// stream and fcloses it.
FILE* appendRegular(const std::string& path, std::string& why);

}  // namespace flurry::Files
