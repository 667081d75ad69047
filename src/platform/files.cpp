#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace flurry::Files {

namespace {
// Opens without waiting (a FIFO would wait for its other end) and keeps the descriptor only
// when it names a regular file; the non-blocking flag is cleared again for the reads and writes.
int openRegular(const std::string& path, int flags, std::string& why) {
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    why = errno == ENXIO ? "not a regular file" : std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}
}  // namespace

bool readRegular(const std::string& path, std::size_t maxBytes, std::string& out, std::string& why) {
  out.clear();
  const int fd = openRegular(path, O_RDONLY, why);
  if (fd < 0) return false;
  struct stat st {};
  ::fstat(fd, &st);
  const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
  bool ok = std::size_t(st.st_size) <= maxBytes;
  if (!ok) why = tooLarge;
  else out.reserve(std::size_t(st.st_size));
  // Read to the end rather than to the size seen at the open: a file that grows meanwhile still
  // stops at the cap.
  char chunk[65536];
  while (ok) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) why = std::strerror(errno), ok = false;
      break;
    }
    if (out.size() + std::size_t(n) > maxBytes) why = tooLarge, ok = false;
    else out.append(chunk, std::size_t(n));
  }
  ::close(fd);
  if (!ok) out.clear();
  return ok;
}

FILE* appendRegular(const std::string& path, std::string& why) {
  const int fd = openRegular(path, O_WRONLY | O_APPEND | O_CREAT, why);
  if (fd < 0) return nullptr;
  FILE* f = ::fdopen(fd, "a");
  if (!f) {
    why = std::strerror(errno);
    ::close(fd);
  }
  return f;
}

}  // namespace flurry::Files
