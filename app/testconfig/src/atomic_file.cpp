#include "qo/testconfig/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace qo::testconfig {

namespace {

bool Fail(std::string& error, const char* what, int code) {
  error = std::string(what) + ": " + std::strerror(code);
  return false;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string& error) {
  std::string pattern = path + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return Fail(error, "cannot create a file in that folder", errno);
  const std::string temporary(name.data());

  auto abandon = [&](const char* what) {
    const int code = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    return Fail(error, what, code);
  };

  // mkstemp creates the file for the owner only; a configuration file is shared like any other.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);

  std::size_t written = 0;
  while (written < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("cannot write the file");
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return abandon("cannot flush the file");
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
