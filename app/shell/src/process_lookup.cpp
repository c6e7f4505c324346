/*
 * Finds a running process by walking the numeric directories of /proc, either by the file name of
 * its executable, ignoring case, or by exact executable path and owner. Both searches stop at the
 * first match, pass its pid to the callback if there is one, and return whether they found it.
 * Zombies do not match. A process that ends during the walk yields empty text or a failed call and
 * is passed over.
 */
#include "qo/shell/process_lookup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <memory>

namespace qo::shell {
namespace {

std::string BaseName(std::string path) {
  const auto slash = path.find_last_of('/');
  if (slash != std::string::npos) path.erase(0, slash + 1);
  return path;
}

// A small file of /proc, read with plain calls: a process may end while it is read, and the
// read then fails with an error that a stream would throw.
std::string ReadProcFile(const std::string& path) {
  std::string content;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return content;
  char buffer[4096];
  // Files in /proc report no useful size, so the loop reads until end of file. An interrupted read
  // is repeated; another error ends the loop with what has been read so far.
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      content.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  ::close(fd);
  return content;
}

bool IsZombie(const std::string& procDir) {
  const std::string content = ReadProcFile(procDir + "/stat");
  // The state follows the parenthesised command name, which itself may hold ')'.
  const auto close = content.rfind(')');
  // In "12 (a) b) Z 1" the last ')' is the one before " Z", and the state letter stands two
  // characters after it. An unreadable file gives empty text and counts as no zombie.
  return close != std::string::npos && close + 2 < content.size() && content[close + 2] == 'Z';
}

// The executable's path; when the link cannot be read (another user's process), the first
// word of the command line.
std::string ExecutablePath(const std::string& procDir) {
  char target[4096];
  const ssize_t length = readlink((procDir + "/exe").c_str(), target, sizeof target - 1);
  if (length > 0) {
    std::string path(target, static_cast<std::size_t>(length));
    constexpr std::string_view kDeleted = " (deleted)";
    // Linux appends this suffix to the link once the executable file has been removed or replaced;
    // without the cut such a process would no longer be found by name.
    if (path.size() > kDeleted.size() && path.ends_with(kDeleted)) path.resize(path.size() - kDeleted.size());
    return path;
  }
  const std::string cmdline = ReadProcFile(procDir + "/cmdline");
  // The arguments are separated by null bytes, so the text before the first one is the program as
  // it was called.
  return cmdline.substr(0, cmdline.find('\0'));
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, which a plain char above 127 may have, hence the
    // casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

bool IsProcessId(const char* name) {
  if (*name == '\0') return false;
  for (; *name != '\0'; ++name) {
    if (!std::isdigit(static_cast<unsigned char>(*name))) return false;
  }
  return true;
}

}  // namespace

std::string ProcessModuleName(pid_t pid) {
  const std::string dir = "/proc/" + std::to_string(pid);
  if (IsZombie(dir)) return {};
  return BaseName(ExecutablePath(dir));
}

bool FindProcessByModuleName(std::string_view name, const ProcessMatch& onMatch) {
  if (name.empty()) return false;
  std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
  if (!proc) return false;
  while (const dirent* entry = readdir(proc.get())) {
    if (!IsProcessId(entry->d_name)) continue;
    const auto pid = static_cast<pid_t>(std::stol(entry->d_name));
    if (!EqualNoCase(ProcessModuleName(pid), name)) continue;
    if (onMatch) onMatch(pid);
    return true;
  }
  return false;
}

bool FindProcessByExecutablePath(const std::string& path, uid_t uid, const ProcessMatch& onMatch) {
  if (path.empty()) return false;
  std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
  if (!proc) return false;
  while (const dirent* entry = readdir(proc.get())) {
    if (!IsProcessId(entry->d_name)) continue;
    const std::string dir = std::string("/proc/") + entry->d_name;
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0 || info.st_uid != uid || IsZombie(dir)) continue;
    char target[4096];
    const ssize_t length = readlink((dir + "/exe").c_str(), target, sizeof target - 1);
    // The raw link has to equal the path, so the caller must pass a path with symbolic links
    // resolved. Unlike the search by name, this one neither strips " (deleted)" nor falls back to
    // the command line, which a process can choose freely.
    if (length <= 0 || std::string_view(target, static_cast<std::size_t>(length)) != path) continue;
    if (onMatch) onMatch(static_cast<pid_t>(std::stol(entry->d_name)));
    return true;
  }
  return false;
}

}  // namespace qo::shell
