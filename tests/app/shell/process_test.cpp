/*
 * Checks how processes are found by name or executable path, and how ServerProcess starts, awaits
 * and ends its server. The real server is replaced by a copy of sleep whose name contains this
 * test's pid, so unrelated processes do not match. Lookups see the children through /proc, where a
 * killed child keeps its entry until its parent waits for it. The tests therefore reap what they
 * spawn, and several of them check a lookup before or after that step.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <cctype>
#include <string>
#include <thread>

#include "qo/shell/process_lookup.h"
#include "qo/shell/registry_settings.h"
#include "qo/shell/server_process.h"
#include "test_support.h"

extern char** environ;

namespace qo::shell {
namespace {

// A copy of sleep(1) under a name of its own, so that the lookup finds only our children.
class RenamedSleep {
 public:
  // Two objects in one test process get the same name, for example QoProbe4321 for pid 4321, but
  // lie in different temporary folders. One test relies on that to tell a path match from a name
  // match.
  RenamedSleep() {
    name_ = "QoProbe" + std::to_string(getpid());
    path_ = dir_.filePath(QString::fromStdString(name_));
    // The second location is tried only when the first copy fails, as systems differ in where
    // sleep lives.
    EXPECT_TRUE(QFile::copy("/bin/sleep", path_) || QFile::copy("/usr/bin/sleep", path_));
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::ExeOwner);
  }
  const std::string& Name() const { return name_; }
  const QString& Path() const { return path_; }

  // Starts the copy for 60 seconds and returns its pid. The caller owns the child and has to reap
  // it with waitpid. The encoded path is held in a local because argv points into it during the
  // spawn.
  pid_t Spawn() const {
    const QByteArray path = QFile::encodeName(path_);
    char seconds[] = "60";
    char* const argv[] = {const_cast<char*>(path.constData()), seconds, nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, path.constData(), nullptr, nullptr, argv, environ), 0);
    return pid;
  }

 private:
  QTemporaryDir dir_;
  std::string name_;
  QString path_;
};

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF, which a plain char can hold.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// SIGKILL cannot be caught, and the blocking waitpid removes the zombie, so the pid is gone from
// /proc when this returns.
void KillAndReap(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

TEST(FindProcessByModuleName, FindsAChildByNameInAnyLetterCase) {
  RenamedSleep sleeper;
  const pid_t child = sleeper.Spawn();
  pid_t found = 0;
  EXPECT_TRUE(FindProcessByModuleName(Upper(sleeper.Name()), [&found](pid_t pid) { found = pid; }));
  EXPECT_EQ(found, child);
  // The name comes back in its own letter case, although the search above used capitals.
  EXPECT_EQ(ProcessModuleName(child), sleeper.Name());
  KillAndReap(child);
  EXPECT_FALSE(FindProcessByModuleName(sleeper.Name()));
}

TEST(FindProcessByModuleName, AZombieIsNotARunningProcess) {
  RenamedSleep sleeper;
  const pid_t child = sleeper.Spawn();
  kill(child, SIGKILL);
  siginfo_t info{};
  // Wait for the exit without reaping: the child stays a zombie.
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
  // The zombie still has its /proc entry here, so the lookup has to judge the state of the process
  // and not just the name.
  EXPECT_FALSE(FindProcessByModuleName(sleeper.Name()));
  waitpid(child, nullptr, 0);
}

// Processes start and end all the time while /proc is scanned; their vanishing files are
// skipped, never an error.
TEST(FindProcessByModuleName, ProcessesEndingDuringTheScanAreSkipped) {
  // The thread spawns and reaps up to 400 short-lived children while the main thread scans 200
  // times. The flag is atomic because both threads use it.
  std::atomic<bool> done{false};
  std::thread churn([&] {
    char program[] = "/bin/true";
    char* argv[] = {program, nullptr};
    for (int i = 0; i < 400 && !done; ++i) {
      pid_t pid = 0;
      if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) == 0) waitpid(pid, nullptr, 0);
    }
  });
  const std::string absent = "NoSuchProgramQo" + std::to_string(getpid());
  for (int i = 0; i < 200; ++i) EXPECT_NO_THROW(EXPECT_FALSE(FindProcessByModuleName(absent)));
  // Set before the join, so the thread stops after its current child instead of running through
  // all 400.
  done = true;
  churn.join();
}

TEST(FindProcessByModuleName, EmptyOrUnknownNameFindsNothing) {
  EXPECT_FALSE(FindProcessByModuleName(""));
  EXPECT_FALSE(FindProcessByModuleName("NoSuchProgramQo" + std::to_string(getpid())));
  // Our own process is found: the scan is not limited to the first entries of /proc.
  EXPECT_TRUE(FindProcessByModuleName(ProcessModuleName(getpid())));
}

class ServerProcessTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::EnsureApplication(); }
  testing::PrivateSettings settings_;
  RenamedSleep server_;
};

TEST_F(ServerProcessTest, StartsByAbsolutePathOnlyAndTerminatesWithSigterm) {
  // A bare name is refused even though an executable with that name exists in the fixture's
  // folder.
  ServerProcess relative(QString::fromStdString(server_.Name()), {});
  EXPECT_FALSE(relative.Start());

  // The real server stays up until told to go; sleep does the same for 60 s.
  ServerProcess server(server_.Path(), {});
  server.SetArguments({"60"});
  EXPECT_FALSE(server.IsRunning());
  ASSERT_TRUE(server.Start());
  EXPECT_TRUE(server.IsRunning());
  const pid_t pid = server.StartedPid();
  // Terminate sends the signal but does not reap. The waitpid below still gets the child and can
  // read which signal ended it.
  EXPECT_TRUE(server.Terminate());
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

TEST_F(ServerProcessTest, TerminatesAServerThatSomeoneElseStarted) {
  const pid_t pid = server_.Spawn();
  ServerProcess server(server_.Path(), {});
  // This object never called Start, so the running process is recognised by its executable path.
  EXPECT_TRUE(server.IsRunning());
  EXPECT_TRUE(server.Terminate());
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_FALSE(server.Terminate());
}

TEST_F(ServerProcessTest, NeverTerminatesAProcessThatOnlySharesTheName) {
  RenamedSleep other;  // same name, another folder
  const pid_t pid = other.Spawn();
  ServerProcess server(server_.Path(), {});
  EXPECT_FALSE(server.Terminate());
  // With WNOHANG, waitpid returns 0 while the child exists and has not changed state.
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0);  // still running
  pid_t found = 0;
  // The canonical path is used because the kernel reports executables with symbolic links
  // resolved, and the temporary folder may lie behind one.
  EXPECT_TRUE(FindProcessByExecutablePath(QFileInfo(other.Path()).canonicalFilePath().toStdString(), getuid(),
                                          [&](pid_t p) { found = p; }));
  EXPECT_EQ(found, pid);
  // The owner has to match too: the same path with another user id finds nothing.
  EXPECT_FALSE(FindProcessByExecutablePath(QFileInfo(other.Path()).canonicalFilePath().toStdString(), getuid() + 1));
  KillAndReap(pid);
}

TEST_F(ServerProcessTest, WaitEndsWhenTheProbeAnswersOrTheProcessIsGone) {
  int probes = 0;
  // The probe answers false, false and then true, so readiness comes with the third call.
  ServerProcess server(server_.Path(), [&probes] { return ++probes >= 3; });
  server.SetArguments({"60"});
  ASSERT_TRUE(server.Start());
  EXPECT_EQ(server.WaitUntilReady(), ServerProcess::WaitResult::Ready);
  EXPECT_GE(probes, 3);

  ServerProcess never(server_.Path(), [] { return false; });
  // Both objects name the same executable. Once this child is ended and reaped, no process is left
  // for the second object to wait for.
  server.Terminate();
  waitpid(server.StartedPid(), nullptr, 0);
  EXPECT_EQ(never.WaitUntilReady(), ServerProcess::WaitResult::Gone);

  // The flag is false from the start. As the process is alive and the probe keeps failing, the
  // flag is what ends this wait.
  std::atomic<bool> running{false};
  const pid_t other = server_.Spawn();
  EXPECT_EQ(never.WaitUntilReady(&running), ServerProcess::WaitResult::Stopped);
  KillAndReap(other);
}

TEST_F(ServerProcessTest, ExecutablePathComesFromTheSettingWhenAbsolute) {
  const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("QoServerAP");
  EXPECT_EQ(ServerProcess::ConfiguredExecutablePath(), beside);
  WriteProgramSetting(kServerPathValue, "/opt/qo/bin/QoServerAP");
  EXPECT_EQ(ServerProcess::ConfiguredExecutablePath(), "/opt/qo/bin/QoServerAP");
  // A relative setting is ignored, and the path falls back to the one beside the program.
  WriteProgramSetting(kServerPathValue, "bin/QoServerAP");
  EXPECT_EQ(ServerProcess::ConfiguredExecutablePath(), beside);
}

}  // namespace
}  // namespace qo::shell
