#pragma once
// The main frame's orderly close: stop a running test, remove the chart pictures, protect
// unsaved results, release this client's ports and offer to close a local server nobody
// else uses. The view implements the host; the frame runs the sequence on a close request.
#include <QString>
#include <cstdint>

namespace qo::shell {

class CloseHost {
 public:
  virtual ~CloseHost() = default;
  virtual bool TestRunning() const = 0;
  // The view's Stop, run to its end.
  virtual void StopTest() = 0;
  // Results exist that were neither saved nor discarded.
  virtual bool ResultsUnsaved() const = 0;
  virtual bool DemoMode() const = 0;
  virtual int ClientCount() const = 0;
  virtual bool RemoteServer() const = 0;
  virtual bool ServerTerminated() const = 0;
  virtual QString ReportPath() const = 0;
  virtual std::uint32_t QueryClientCount() = 0;
  virtual int TerminateProcess() = 0;
  // The unlock worker under the "Terminating..." display; returns once it ended or its bound
  // passed.
  virtual void ReleasePorts() = 0;
  virtual void SetStatusText(const QString& text) = 0;
  // A Yes/No question; true for Yes.
  virtual bool Ask(const QString& text, const QString& caption) = 0;
  // SIGTERM to the local server (the one the program started, or this user's process of the
  // configured server executable).
  virtual void CloseLocalServer() = 0;
  // Waits while the events keep flowing.
  virtual void Wait(double ms) = 0;
};

// Runs the close sequence; true when the frame is to close.
bool RunCloseSequence(CloseHost& host);

}  // namespace qo::shell
