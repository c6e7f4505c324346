#pragma once
// The local chassis server process, as the start-up and close sequences see it: found by its
// executable's name, started by absolute path (never looked up through PATH), "ready" when
// it answers discovery on 127.0.0.1, and closed with SIGTERM.
#include <sys/types.h>

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

namespace qo::shell {

// The server's executable name.
inline constexpr char kServerExecutableName[] = "QoServerAP";

class ServerProcess {
 public:
  // True once the server answers; the start-up passes a discovery probe on 127.0.0.1.
  using ReadyProbe = std::function<bool()>;

  enum class WaitResult { Ready, Gone, Stopped };

  ServerProcess(QString executablePath, ReadyProbe probe);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // The executable path of the settings value "ServerPath" when it holds an absolute path,
  // else QoServerAP in the program's own folder.
  static QString ConfiguredExecutablePath();

  const QString& ExecutablePath() const { return executablePath_; }
  // Command-line arguments for Start (the local emulator takes its chassis file so).
  void SetArguments(QStringList arguments) { arguments_ = std::move(arguments); }
  // A process of the executable's name runs (ours or one started by someone else).
  bool IsRunning();
  bool IsReady() const { return probe_ && probe_(); }
  // Starts the executable by its absolute path and pauses ServerStartSettle (pumped).
  // False when the path is not absolute or the process cannot be created.
  bool Start();
  // Waits in ServerReadyPoll steps (pumped) until the probe answers (Ready), the process is
  // gone (Gone) or running reads false (Stopped). Unbounded while the process lives.
  WaitResult WaitUntilReady(const std::atomic<bool>* running = nullptr);
  // Sends SIGTERM to the process we started, else to a running process of this user whose
  // executable is ExecutablePath. False when there is none.
  bool Terminate();
  // The process id we started, or 0.
  pid_t StartedPid() const { return startedPid_; }

 private:
  void ReapStarted();

  QString executablePath_;
  QStringList arguments_;
  ReadyProbe probe_;
  pid_t startedPid_ = 0;
};

}  // namespace qo::shell
