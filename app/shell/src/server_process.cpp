/*
 * Starts the server executable, waits for it to answer and asks it to end. Start keeps the child's
 * pid in startedPid_, and ReapStarted clears it once the child has ended, which IsRunning and
 * Terminate do before they look further. Start and WaitUntilReady pump events while they wait, so
 * other handlers may run inside these calls.
 */
#include "qo/shell/server_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <vector>

#include "qo/shell/debug_log.h"
#include "qo/shell/process_lookup.h"
#include "qo/shell/registry_settings.h"
#include "qo/shell/timing.h"
#include "qo/shell/wait_with_pump.h"

extern char** environ;

namespace qo::shell {

ServerProcess::ServerProcess(QString executablePath, ReadyProbe probe)
    : executablePath_(std::move(executablePath)), probe_(std::move(probe)) {}

// A server that is still running is left running.
ServerProcess::~ServerProcess() { ReapStarted(); }

QString ServerProcess::ConfiguredExecutablePath() {
  const QString configured = ReadProgramSetting(kServerPathValue);
  if (configured != kNoSetting && QDir::isAbsolutePath(configured)) return configured;
  return QDir(QCoreApplication::applicationDirPath()).filePath(kServerExecutableName);
}

void ServerProcess::ReapStarted() {
  if (startedPid_ <= 0) return;
  int status = 0;
  // With WNOHANG a live child gives 0 and its pid is kept. After reaping, the system may reuse the
  // number, so it must be forgotten here.
  if (waitpid(startedPid_, &status, WNOHANG) == startedPid_) startedPid_ = 0;
}

bool ServerProcess::IsRunning() {
  // Our own child would linger as a zombie until reaped.
  ReapStarted();
  // Matches by file name alone, so a server that someone else started counts too.
  return FindProcessByModuleName(QFileInfo(executablePath_).fileName().toStdString());
}

bool ServerProcess::Start() {
  if (!QDir::isAbsolutePath(executablePath_)) {
    LogPrintf("Server path is not absolute: %s\n", executablePath_.toUtf8().constData());
    return false;
  }
  const QByteArray path = QFile::encodeName(executablePath_);
  std::vector<QByteArray> arguments;
  for (const QString& argument : arguments_) arguments.push_back(argument.toLocal8Bit());
  // argv points into the buffers of path and arguments, so both must be complete before this line
  // and stay unchanged until the spawn. The list begins with the program itself and ends with a
  // null pointer.
  std::vector<char*> argv{const_cast<char*>(path.constData())};
  for (QByteArray& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn (not posix_spawnp): the path is used as given, PATH plays no part.
  if (posix_spawn(&pid, path.constData(), nullptr, nullptr, argv.data(), environ) != 0) {
    LogPrintf("Start %s failed\n", path.constData());
    return false;
  }
  startedPid_ = pid;
  WaitWithPump(Timing::kServerStartSettle.Ms());
  return true;
}

// There is no time limit: the loop ends when the server is ready, when it is gone, or when the
// running flag turns false.
ServerProcess::WaitResult ServerProcess::WaitUntilReady(const std::atomic<bool>* running) {
  LogPrintf("Wait QoServer Startup.");
  WaitResult result = WaitResult::Ready;
  while (!IsReady()) {
    LogPrintf(".");
    if (WaitWithPump(Timing::kServerReadyPoll.Ms(), running) == WaitEnd::Stopped) {
      result = WaitResult::Stopped;
      break;
    }
    // Asked again before the process check, so a server that became ready during the pause is not
    // reported as gone.
    if (IsReady()) break;
    if (!IsRunning()) {
      result = WaitResult::Gone;
      break;
    }
  }
  LogPrintf("  Done!\n");
  return result;
}

bool ServerProcess::Terminate() {
  ReapStarted();
  pid_t target = startedPid_;
  if (target <= 0) {
    // Never by name alone: only this user's process of exactly the configured executable.
    const std::string path = QFileInfo(executablePath_).canonicalFilePath().toStdString();
    FindProcessByExecutablePath(path, getuid(), [&](pid_t pid) { target = pid; });
  }
  if (target <= 0) return false;
  // True means only that the signal was sent; the process may still be running.
  return kill(target, SIGTERM) == 0;
}

}  // namespace qo::shell
