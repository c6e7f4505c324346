/*
 * Replaces a file by writing a new one beside it, flushing and closing that, and renaming it over
 * the target. Until the rename succeeds the target keeps its old contents, and a failure after
 * creation removes the temporary file and reports the system's reason.
 */
#include "qo/testconfig/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

namespace qo::testconfig {

namespace {

bool Fail(std::string& error, const char* what, int code) {
  error = std::string(what) + ": " + std::strerror(code);
  return false;
}

constexpr int kNameAttempts = 100;

// Creates a new file beside path with a name nobody else has. Its mode is 0666 less the
// process's umask, applied by the system: a configuration file is shared like any other.
int CreateTemporary(const std::string& path, std::string& name) {
  static std::atomic<std::uint32_t> counter{0};
  std::random_device random;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    char suffix[32];
    // A random value of 0x1a2b with the counter at 5 gives ".00001a2b0005"; the counter separates
    // calls within one process.
    std::snprintf(suffix, sizeof suffix, ".%08x%04x", random(), counter.fetch_add(1) & 0xFFFFu);
    name = path + suffix;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name already taken is worth another try; other errors go straight to the caller in
    // errno.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string& error) {
  std::string temporary;
  const int fd = CreateTemporary(path, temporary);
  if (fd < 0) return Fail(error, "cannot create a file in that folder", errno);

  auto abandon = [&](const char* what) {
    // Saved first, because close and unlink may overwrite errno.
    const int code = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    return Fail(error, what, code);
  };

  std::size_t written = 0;
  while (written < contents.size()) {
    // One write may take only part of the data, so the loop resumes after the bytes already
    // accepted.
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("cannot write the file");
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return abandon("cannot flush the file");
  // `abandon` is not used from here on, as it would close the descriptor a second time.
  if (::close(fd) != 0) {
    const int code = errno;
    ::unlink(temporary.c_str());
    return Fail(error, "cannot close the file", code);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int code = errno;
    ::unlink(temporary.c_str());
    return Fail(error, "cannot replace the file", code);
  }
  return true;
}

}  // namespace qo::testconfig
