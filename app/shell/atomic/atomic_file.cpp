/*
 * Replaces a file in one step: the rename switches the path from the old content to the new. Both
 * routes start in CreateTemporary and end in SyncAndRename, which takes over the descriptor and
 * the name. WriteFileAtomically writes the bytes itself, while TemporaryFile closes the new file
 * at once, leaves it to be filled by name and reopens it in Commit. A non-empty temporary_ means
 * the object still has a file to remove.
 */
#include "qo/shell/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

namespace qo::shell {

namespace {

bool Fail(std::string& error, const char* what, int code) {
  error = std::string(what) + ": " + std::strerror(code);
  return false;
}

constexpr int kNameAttempts = 100;

// Creates a new file beside path with a name nobody else has. Its mode is 0666 less the
// process's umask, applied by the system: a saved file is shared like any other.
int CreateTemporary(const std::string& path, std::string& name) {
  static std::atomic<std::uint32_t> counter{0};
  std::random_device random;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x%04x", random(), counter.fetch_add(1) & 0xFFFFu);
    name = path + suffix;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name already taken is worth another try; other errors, such as a missing folder, go
    // straight back with errno set for the caller.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Flushes the file to disk and renames it over path; removes it on failure.
bool SyncAndRename(int fd, const std::string& temporary, const std::string& path, std::string& error) {
  if (::fsync(fd) != 0) {
    // Saved first, since close and unlink may overwrite errno.
    const int code = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    return Fail(error, "cannot flush the file", code);
  }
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

}  // namespace

TemporaryFile::~TemporaryFile() { Abandon(); }

bool TemporaryFile::Create(const std::string& path, std::string& error) {
  Abandon();
  const int fd = CreateTemporary(path, temporary_);
  if (fd < 0) {
    const int code = errno;
    // After a failure this holds the last name tried, which may be another's file; left set,
    // Abandon would delete it.
    temporary_.clear();
    return Fail(error, "cannot create a file in that folder", code);
  }
  ::close(fd);
  path_ = path;
  return true;
}

bool TemporaryFile::Commit(std::string& error) {
  if (temporary_.empty()) {
    error = "no file to commit";
    return false;
  }
  const int fd = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int code = errno;
    Abandon();
    return Fail(error, "cannot open the written file", code);
  }
  // SyncAndRename renames or removes the file itself, so the member is emptied first and the
  // destructor has nothing left to unlink.
  const std::string temporary = temporary_;
  temporary_.clear();
  return SyncAndRename(fd, temporary, path_, error);
}

void TemporaryFile::Abandon() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string& error) {
  std::string temporary;
  const int fd = CreateTemporary(path, temporary);
  if (fd < 0) return Fail(error, "cannot create a file in that folder", errno);

  std::size_t written = 0;
  while (written < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      ::close(fd);
      ::unlink(temporary.c_str());
      return Fail(error, "cannot write the file", code);
    }
    // A write may take only part: of 10000 bytes with 4096 taken, the next call starts at 4096
    // with 5904 left.
    written += static_cast<std::size_t>(n);
  }
  return SyncAndRename(fd, temporary, path, error);
}

}  // namespace qo::shell
