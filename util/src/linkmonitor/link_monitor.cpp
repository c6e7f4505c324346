/*
 * Hands a text and a number to a separate monitor program over a Unix stream socket, and starts
 * that program when nothing listens there. NotifyLumtrak drives the sequence: it checks the
 * runtime folder, tries to connect, and then either sends one record or spawns the program and
 * tries once more after a wait. The steps share no state except the configuration passed in and
 * the descriptor that ConnectMonitor hands over. Failures end the attempt silently, as the caller
 * gets no result.
 */
#include "link_monitor.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host.h"
#include "profile.h"
#include "qo/platform/clock.h"
#include "texts.h"
#include "timing.h"

extern char** environ;

namespace qo::util {
namespace {

// The flag takes bytes 0 to 3, the text 4 to 23 and the value 24 to 27, which fills the 28-byte
// record without gaps.
constexpr std::size_t kFlagOffset = 0;
constexpr std::size_t kTextOffset = 4;
constexpr std::size_t kValueOffset = 24;

// Busy: a monitor listens but takes no connection within the answer wait.
enum class Monitor { Absent, Running, Busy, Foreign };

// Sole owner of a descriptor, closed at scope end. Copying is deleted because two owners would
// close the same number twice, and the second close could hit a descriptor opened in between.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// The runtime folder must be a folder of this user that nobody else can enter.
bool IsPrivateFolder(const std::string& path) {
  // stat follows symbolic links, so the target folder is judged. Mode 0700 passes, 0750 does not.
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool WaitFor(int fd, short events, const qo::platform::Deadline& deadline) {
  for (;;) {
    pollfd entry{fd, events, 0};
    // The remaining time is taken anew each round, so signals that interrupt poll cannot stretch
    // the wait.
    const int n = ::poll(&entry, 1, static_cast<int>(deadline.RemainingMs()));
    // An error or hang-up reported without the requested event counts as failure.
    if (n > 0) return (entry.revents & events) != 0;
    if (n == 0 || errno != EINTR) return false;
  }
}

// Connects to the monitor's socket; Running leaves the connection in `connection`.
Monitor ConnectMonitor(const LinkMonitorConfig& config, int& connection) {
  connection = -1;
  if (config.runtimeDirectory.empty()) return Monitor::Absent;
  const std::string path = config.runtimeDirectory + "/" + kLumtrakSocketName;
  sockaddr_un address{};
  // The terminating zero must fit too. With Linux's 108-byte sun_path and the 22 characters of
  // slash and socket name, the folder may have at most 85.
  if (path.size() >= sizeof address.sun_path) return Monitor::Absent;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Monitor::Absent;
  Socket socket(fd);
  // A full backlog makes connect wait; the send time-out bounds that wait.
  const timeval wait{static_cast<time_t>(config.answerWaitMs / 1000),
                     static_cast<suseconds_t>(config.answerWaitMs % 1000 * 1000)};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  // Busy is kept apart from Absent so that a slow monitor does not get a second instance started
  // beside it. A missing socket file, or one left behind without a listener, gives Absent.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return errno == EAGAIN || errno == EINTR || errno == ETIMEDOUT ? Monitor::Busy : Monitor::Absent;
  }
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != config.monitorUid) {
    return Monitor::Foreign;
  }
  // Ownership passes to the caller, who must close the descriptor; on the earlier returns the
  // Socket closes it.
  connection = socket.Release();
  return Monitor::Running;
}

// Sends the record and waits for the one-byte answer, both within the answer wait.
void SendRecord(int fd, const LumtrakRecord& record, std::uint32_t answerWaitMs) {
  const auto deadline = qo::platform::Deadline::After(answerWaitMs);
  std::size_t sent = 0;
  while (sent < record.size()) {
    if (!WaitFor(fd, POLLOUT, deadline)) return;
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that could end the host
    // process. MSG_DONTWAIT leaves the waiting to WaitFor, so the deadline holds.
    const ssize_t n = ::send(fd, record.data() + sent, record.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno != EINTR && errno != EAGAIN) return;
    if (n > 0) sent += static_cast<std::size_t>(n);
  }
  std::uint8_t answer = 0;
  while (WaitFor(fd, POLLIN, deadline)) {
    // The answer's value is ignored; a byte, a closed connection or a hard error ends the wait
    // alike.
    const ssize_t n = ::recv(fd, &answer, 1, MSG_DONTWAIT);
    if (n >= 0 || (errno != EINTR && errno != EAGAIN)) return;
  }
}

// Starts the program with the one argument "/I<text>", in a clean signal state; the result
// is not looked at.
void StartMonitor(const std::string& program, std::string_view text) {
  // No shell is involved, so a text with spaces stays one argument: "Port 3" becomes "/IPort 3".
  std::string argument = "/I";
  argument += text;
  std::vector<char*> argv{const_cast<char*>(program.c_str()), argument.data(), nullptr};
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return;
  // The child would otherwise inherit the calling thread's blocked signals and the host's ignored
  // ones. Both attributes take effect only through the flags set below.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t child = 0;
  (void)posix_spawn(&child, program.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
}

std::string EnvironmentText(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

LumtrakRecord BuildLumtrakRecord(std::uint32_t wasRunning, std::string_view text, std::int32_t value) {
  LumtrakRecord record{};
  std::memcpy(record.data() + kFlagOffset, &wasRunning, sizeof wasRunning);
  ToOemText(record.data() + kTextOffset, static_cast<std::int32_t>(kLumtrakTextField), text);
  std::memcpy(record.data() + kValueOffset, &value, sizeof value);
  return record;
}

LinkMonitorConfig DefaultLinkMonitorConfig() {
  LinkMonitorConfig config;
  config.runtimeDirectory = EnvironmentText("XDG_RUNTIME_DIR");
  if (!IsAbsolute(config.runtimeDirectory)) config.runtimeDirectory.clear();
  std::string configHome = EnvironmentText("XDG_CONFIG_HOME");
  // An unset or relative folder falls back to .config under HOME. If HOME is not absolute either,
  // settingsFile stays empty and LumtrakProgramPath uses the default program.
  if (!IsAbsolute(configHome)) {
    const std::string home = EnvironmentText("HOME");
    configHome = IsAbsolute(home) ? home + "/.config" : std::string();
  }
  if (!configHome.empty()) config.settingsFile = configHome + "/" + kLumtrakSettingsFile;
  config.moduleDirectory = GetModuleDirectory();
  config.monitorUid = ::geteuid();
  config.startWaitMs = timing::kLumtrakStartWait.Ms();
  config.answerWaitMs = timing::kLumtrakAnswerWait.Ms();
  return config;
}

std::string LumtrakProgramPath(const LinkMonitorConfig& config) {
  std::string path =
      config.settingsFile.empty() ? std::string() : ReadProfileString(config.settingsFile, "General", kLumtrakPathKey);
  // Joined without a separator, so this relies on moduleDirectory ending with a slash.
  if (path.empty()) path = config.moduleDirectory + kLumtrakDefaultProgram;
  return IsAbsolute(path) ? path : std::string();
}

void NotifyLumtrak(std::string_view text, std::int32_t value, const LinkMonitorConfig& config) {
  // An empty folder passes this check; ConnectMonitor then reports Absent and the program is
  // started.
  if (!config.runtimeDirectory.empty() && !IsPrivateFolder(config.runtimeDirectory)) return;
  int fd = -1;
  switch (ConnectMonitor(config, fd)) {
    case Monitor::Foreign:
    case Monitor::Busy:
      return;
    case Monitor::Running: {
      Socket connection(fd);
      SendRecord(fd, BuildLumtrakRecord(1, text, value), config.answerWaitMs);
      return;
    }
    case Monitor::Absent:
      break;
  }
  const std::string program = LumtrakProgramPath(config);
  if (program.empty()) return;
  StartMonitor(program, text);
  // The new program already has the text from its command line, so a value of 0 leaves nothing to
  // send.
  if (value == 0) return;
  WaitPumpingMessages(config.startWaitMs);
  // There is one attempt only: a monitor not listening by now does not get the value. The flag 0
  // tells it that this call started it.
  if (ConnectMonitor(config, fd) == Monitor::Running) {
    Socket connection(fd);
    SendRecord(fd, BuildLumtrakRecord(0, text, value), config.answerWaitMs);
  }
}

}  // namespace qo::util
