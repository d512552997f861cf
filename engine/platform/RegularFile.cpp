/*
 * Reads one whole file through POSIX calls and reports an outcome with a cause in words. The path
 * is first looked at by name, to tell nothing there from something unreadable; type and size are
 * then taken from the open descriptor, so they describe the very file being read. Text is handed
 * over only after a complete read.
 */
#include "engine/platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::string SystemCause(int error) {
  return std::strerror(error);
}

}  // namespace

RegularFile::Content RegularFile::Read(const std::filesystem::path& path, std::size_t maxBytes) {
  Content content;
  struct stat link {};
  // lstat does not follow links, so a dangling link counts as something there, though open fails
  // with the same ENOENT.
  if (::lstat(path.c_str(), &link) != 0) {
    // No such file, or a file where a folder of its path should be: nothing there to keep.
    if (errno == ENOENT || errno == ENOTDIR) return content;
    content.outcome = Outcome::Unreadable;
    content.why = SystemCause(errno);
    return content;
  }
  // The answer for each early return below unless a branch changes it.
  content.outcome = Outcome::Unreadable;
  // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    content.why = S_ISLNK(link.st_mode) ? "a link that leads nowhere: " + SystemCause(error)
                                        : SystemCause(error);
    return content;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    content.why = SystemCause(errno);
    ::close(fd);
    return content;
  }
  if (!S_ISREG(info.st_mode)) {
    content.folder = S_ISDIR(info.st_mode);
    content.why = content.folder ? "a folder, not a file" : "not a regular file";
    ::close(fd);
    return content;
  }
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    content.outcome = Outcome::TooLarge;
    content.why = std::to_string(info.st_size) + " bytes, more than the " +
                  std::to_string(maxBytes) + " allowed";
    ::close(fd);
    return content;
  }
  std::string text;
  // The spare byte lets the end show without growing: 10 bytes leave one free, and the next read
  // returns 0.
  text.resize(static_cast<size_t>(info.st_size) + 1);
  size_t got = 0;
  for (;;) {
    if (got == text.size()) {
      // It grew while being read: read on to the limit, not past it.
      if (text.size() > maxBytes) break;
      // One byte past the limit proves the file too large: with 100 allowed and 61 full, the
      // buffer grows to 101, not 122.
      text.resize(std::min(text.size() * 2, maxBytes + 1));
    }
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Taken before close, which may change errno.
      content.why = SystemCause(errno);
      ::close(fd);
      return content;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got > maxBytes) {
    content.outcome = Outcome::TooLarge;
    content.why = "more than the " + std::to_string(maxBytes) + " bytes allowed";
    return content;
  }
  text.resize(got);
  content.outcome = Outcome::Read;
  content.text = std::move(text);
  return content;
}

}  // namespace engine
