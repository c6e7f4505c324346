/*
 * These tests drive NotifyLumtrak against three kinds of counterpart: an in-process FakeMonitor, a
 * bare listening socket that never accepts, and the stub program started as a real process. The
 * fixture points the configuration at two temporary folders, and the environment tells the stub
 * where to leave its reports. A test prepares the counterpart, calls NotifyLumtrak once or more,
 * then checks the bytes received and whether the stub's argument file appeared. The first test
 * checks the record bytes alone.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "eeprom_images.h"
#include "link_monitor.h"
#include "temp_folder.h"

namespace qo::util {
namespace {

using testing::Hex;
using testing::Image;
using testing::TempFolder;

// The record's fields in the host's (little-endian) order.
TEST(LinkMonitorRecord, Layout) {
  // A record has 28 bytes: the flag in 0..3, the text in 4..23 and the value in 24..27.
  struct Case {
    std::uint32_t flag;
    const char* text;
    std::int32_t value;
    const char* bytes;
  };
  // The text field keeps at most 19 characters and a closing zero, so the 26 letters end at S
  // (53). The two UTF-8 bytes C3 A9 become the single byte E9, and -2 is stored as FE FF FF FF.
  const Case cases[] = {
      {1, "eth0", 7,
       "01 00 00 00 65 74 68 30 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 07 00 00 00"},
      {0, "ABCDEFGHIJKLMNOPQRS", -2,
       "00 00 00 00 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 00 FE FF FF FF"},
      {0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0x01020304,
       "00 00 00 00 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 00 04 03 02 01"},
      {1, "caf\xC3\xA9", 0, "01 00 00 00 63 61 66 E9 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
  };
  for (const Case& c : cases) {
    const LumtrakRecord record = BuildLumtrakRecord(c.flag, c.text, c.value);
    EXPECT_EQ(Image(record.begin(), record.end()), Hex(c.bytes)) << c.text;
  }
}

// An in-process monitor: serves the socket, keeps what each connection sent, answers one byte.
class FakeMonitor {
 public:
  // The socket is already listening when the constructor returns, so a client may connect at once,
  // even before the thread first polls. A failed bind is reported as a test failure and the thread
  // still starts, which keeps the join in the destructor valid.
  explicit FakeMonitor(const std::string& folder) : path_(folder + "/" + kLumtrakSocketName) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 4) != 0) {
      ADD_FAILURE() << "cannot serve " << path_;
    }
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakeMonitor() {
    // The flag and the join come before the socket is closed, because Serve uses the descriptor
    // until it ends.
    stop_ = true;
    thread_.join();
    ::close(listener_);
    ::unlink(path_.c_str());
  }

  std::vector<Image> Connections() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      // A timeout lands here as well, so stop_ is looked at about every 20 ms.
      if (::poll(&waiting, 1, 20) != 1) continue;
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      Image bytes;
      std::uint8_t buffer[64];
      pollfd reading{connection, POLLIN, 0};
      // A stream may deliver the record in pieces, so reading goes on until a full record has
      // come, the sender closes, or nothing arrives for 2 seconds.
      while (bytes.size() < kLumtrakRecordSize && ::poll(&reading, 1, 2000) == 1) {
        const ssize_t n = ::read(connection, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);  // kept before the answer lets the sender go on
        // A connection that sent nothing is kept too, as an empty image. That lets a test tell
        // "connected but sent nothing" from "never connected".
        connections_.push_back(bytes);
      }
      if (!bytes.empty()) {
        const std::uint8_t answer = 1;
        (void)::write(connection, &answer, 1);
      }
      ::close(connection);
    }
  }

  std::string path_;
  int listener_ = -1;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<Image> connections_;
  std::thread thread_;
};

// An absent file gives nullopt, while an empty one gives an empty string, so callers can wait for
// existence alone.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Waits until the file appears, at most a few seconds.
std::optional<std::string> AwaitFile(const std::string& path) {
  // 500 rounds of 10 ms make about 5 seconds. The first successful read is complete, because the
  // stub writes under another name and renames the finished file.
  for (int i = 0; i < 500; ++i) {
    if (auto content = ReadFile(path)) return content;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

// Each zero ends one argument, so "a\0b\0" gives {"a", "b"}. Empty arguments are kept, and bytes
// after the last zero are dropped.
std::vector<std::string> Arguments(const std::string& zeroSeparated) {
  std::vector<std::string> arguments;
  std::size_t start = 0;
  for (std::size_t end; (end = zeroSeparated.find('\0', start)) != std::string::npos; start = end + 1) {
    arguments.push_back(zeroSeparated.substr(start, end - start));
  }
  return arguments;
}

// A runtime folder, a settings file naming the stub monitor, and the stub's reports.
class LinkMonitor : public ::testing::Test {
 protected:
  // The environment outlives a single test, so QO_STUB_RECORD_FILE is removed here. Without it the
  // stub writes its arguments and exits; a test that wants it to serve the socket calls
  // StubServes.
  void SetUp() override {
    ::setenv("XDG_RUNTIME_DIR", runtime_.Path().c_str(), 1);
    ::setenv("QO_STUB_ARGV_FILE", ArgvFile().c_str(), 1);
    ::unsetenv("QO_STUB_RECORD_FILE");
    config_.runtimeDirectory = runtime_.Path();
    config_.settingsFile = SetProgram(QO_LUMTRAK_STUB);
    config_.moduleDirectory = home_.Path() + "/";
    // The test process creates the sockets itself, so its own user is the one to expect.
    config_.monitorUid = ::geteuid();
    config_.startWaitMs = 1500;  // room for the stub to start on a loaded machine
    config_.answerWaitMs = 2000;
  }
  // WNOHANG keeps this from blocking: the loop ends when no child is left or when those left are
  // still running.
  void TearDown() override {
    // Collect the stubs that were started.
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
  }

  sockaddr_un MonitorAddress() const {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = runtime_.Path() + "/" + kLumtrakSocketName;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
  }
  // A socket that listens at the monitor's place but never accepts; -1 on failure.
  int Listen(int backlog) const {
    // The backlog decides how many connections can queue up, since nobody accepts them. The caller
    // closes the returned descriptor.
    const sockaddr_un address = MonitorAddress();
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, backlog) != 0) {
      ::close(listener);
      return -1;
    }
    return listener;
  }

  // Writes the same settings file each time, so a later call replaces the program path, and
  // returns what Write gives for use as settingsFile.
  std::string SetProgram(const std::string& path) {
    return home_.Write("config/Korvane/QoAPI-HardwareCheck.conf", "[General]\nLumtrakPath=" + path + "\n");
  }
  std::string ArgvFile() const { return home_.File("stub-argv"); }
  std::string RecordFile() const { return home_.File("stub-record"); }
  // Call this before NotifyLumtrak, because a started process gets the environment as it is at its
  // start.
  void StubServes() { ::setenv("QO_STUB_RECORD_FILE", RecordFile().c_str(), 1); }

  // No start has happened when the stub has not written its arguments by now.
  bool StubStarted() const {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return ReadFile(ArgvFile()).has_value();
  }

  // The socket lives in runtime_, while settings and stub reports live in home_, so a test can
  // change the mode of the runtime folder without touching the reports.
  TempFolder runtime_;
  TempFolder home_;
  LinkMonitorConfig config_;
};

// Flag 1 marks a monitor that was already running; 70 6F 72 74 20 31 is "port 1" and the last four
// bytes are the value 7. The connections can be read without waiting, because FakeMonitor stores
// the bytes before it answers.
TEST_F(LinkMonitor, ARunningMonitorGetsOneRecordAndNothingStarts) {
  FakeMonitor monitor(runtime_.Path());
  NotifyLumtrak("port 1", 7, config_);
  const auto connections = monitor.Connections();
  ASSERT_EQ(connections.size(), 1u);
  EXPECT_EQ(connections[0], Hex("01 00 00 00 70 6F 72 74 20 31 00 00 00 00 00 00 00 00 00 00 00 00 00 00 07 00 00 00"));
  EXPECT_FALSE(StubStarted());
}

TEST_F(LinkMonitor, AMonitorThatNeverAnswersHoldsTheCallerOnlyForTheAnswerWait) {
  // Listening, but never accepting: the connection and the record go into the backlog.
  const int listener = Listen(4);
  ASSERT_GE(listener, 0);
  // Far below the 3 seconds allowed further down, which leaves room for a slow machine while still
  // catching a call that hangs.
  config_.answerWaitMs = 200;
  const auto start = std::chrono::steady_clock::now();
  NotifyLumtrak("x", 7, config_);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_FALSE(StubStarted());
  ::close(listener);
}

// A refused or stalled connection attempt must not be taken for an absent monitor, which would
// start a second one beside it.
TEST_F(LinkMonitor, AMonitorWithAFullBacklogIsNotStartedAgain) {
  const int listener = Listen(0);
  ASSERT_GE(listener, 0);
  const sockaddr_un address = MonitorAddress();
  std::vector<int> waiting;  // connections nobody accepts fill the backlog
  for (int i = 0; i < 4; ++i) {
    // Non-blocking, so that connect returns at once when the queue is full. Some of these attempts
    // are meant to fail, which is why their results are not checked.
    const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    ::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    waiting.push_back(client);
  }
  config_.answerWaitMs = 200;
  const auto start = std::chrono::steady_clock::now();
  NotifyLumtrak("x", 7, config_);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_FALSE(StubStarted());
  for (const int client : waiting) ::close(client);
  ::close(listener);
}

// Quotes, $HOME, backquotes and * must arrive unchanged and in one piece, which shows that no
// shell takes the text apart. An empty text still gives the argument "/I", and all 26 letters
// arrive, since the cut to 19 applies only to the record.
TEST_F(LinkMonitor, AnAbsentMonitorIsStartedWithTheTextAsOneArgument) {
  for (const std::string& text : {std::string("port 1"), std::string("He said \"hi\" & 'bye'; $HOME `x` *"),
                                 std::string(""), std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ")}) {
    SCOPED_TRACE(text);
    // Without this, AwaitFile would return the report of the round before.
    std::filesystem::remove(ArgvFile());
    NotifyLumtrak(text, 0, config_);
    const auto arguments = AwaitFile(ArgvFile());
    ASSERT_TRUE(arguments.has_value());
    EXPECT_EQ(Arguments(*arguments), (std::vector<std::string>{QO_LUMTRAK_STUB, "/I" + text}));
  }
}

// The stub writes its arguments before it opens its socket, so the record can arrive only if the
// sender allows for the start. Here startWaitMs is 1500.
TEST_F(LinkMonitor, AStartedMonitorGetsTheValueAfterTheStartWait) {
  StubServes();
  NotifyLumtrak("ABCDEFGHIJKLMNOPQRS", 7, config_);
  const auto record = AwaitFile(RecordFile());
  ASSERT_TRUE(record.has_value()) << "the stub got no record";
  // Flag 0: started by this call; the 19 characters fill bytes 4..22.
  EXPECT_EQ(Image(record->begin(), record->end()),
            Hex("00 00 00 00 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 00 07 00 00 00"));
  const auto arguments = AwaitFile(ArgvFile());
  ASSERT_TRUE(arguments.has_value());
  EXPECT_EQ(Arguments(*arguments), (std::vector<std::string>{QO_LUMTRAK_STUB, "/IABCDEFGHIJKLMNOPQRS"}));
}

// With the settings file gone, the path is built from moduleDirectory. The link puts the stub at
// that place, and the first argument shows the path of the link and not its target.
TEST_F(LinkMonitor, TheDefaultProgramLiesBesideTheHostProgram) {
  std::filesystem::remove(config_.settingsFile);
  const std::string program = home_.Path() + "/Lumtrak/Lumtrak";
  std::filesystem::create_directories(home_.Path() + "/Lumtrak");
  std::filesystem::create_symlink(QO_LUMTRAK_STUB, program);
  EXPECT_EQ(LumtrakProgramPath(config_), program);
  NotifyLumtrak("x", 0, config_);
  const auto arguments = AwaitFile(ArgvFile());
  ASSERT_TRUE(arguments.has_value());
  EXPECT_EQ(Arguments(*arguments), (std::vector<std::string>{program, "/Ix"}));
}

// A monitor does listen in the folder, and XDG_RUNTIME_DIR still names it, but only the configured
// folder counts: with that empty, the program is started and no connection is made.
TEST_F(LinkMonitor, WithoutARuntimeFolderTheMonitorIsStartedButNotTold) {
  config_.runtimeDirectory.clear();
  config_.startWaitMs = 50;
  FakeMonitor monitor(runtime_.Path());
  NotifyLumtrak("x", 7, config_);
  EXPECT_TRUE(AwaitFile(ArgvFile()).has_value());
  EXPECT_TRUE(monitor.Connections().empty());
}

// An empty result means that there is no program to start. "~/stub" counts as relative too, since
// the tilde is not expanded. With neither a settings file nor a module folder, there is nothing to
// build a default from.
TEST_F(LinkMonitor, RelativeProgramPathsStartNothing) {
  for (const char* path : {"Lumtrak/Lumtrak", "./stub", "~/stub"}) {
    config_.settingsFile = SetProgram(path);
    EXPECT_EQ(LumtrakProgramPath(config_), "") << path;
    NotifyLumtrak("x", 0, config_);
    EXPECT_FALSE(StubStarted()) << path;
  }
  config_.settingsFile.clear();
  config_.moduleDirectory.clear();
  EXPECT_EQ(LumtrakProgramPath(config_), "");
}

// Mode 0755 lets other users list and enter the folder. That must stop both the sending and the
// start, although a monitor is listening.
TEST_F(LinkMonitor, AnOpenRuntimeFolderSendsAndStartsNothing) {
  FakeMonitor monitor(runtime_.Path());
  ASSERT_EQ(::chmod(runtime_.Path().c_str(), 0755), 0);
  NotifyLumtrak("x", 7, config_);
  EXPECT_TRUE(monitor.Connections().empty());
  EXPECT_FALSE(StubStarted());
}

TEST_F(LinkMonitor, AMonitorOfAnotherUserGetsNothingAndNothingStarts) {
  FakeMonitor monitor(runtime_.Path());
  // The monitor really runs as this user; expecting the next user number creates the mismatch
  // without a second account.
  config_.monitorUid = ::geteuid() + 1;
  NotifyLumtrak("x", 7, config_);
  EXPECT_FALSE(StubStarted());
  // A connection may be opened, but it must carry no bytes. The wait inside StubStarted gives the
  // monitor's thread time to store such a connection before this check.
  for (const Image& bytes : monitor.Connections()) EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace qo::util
