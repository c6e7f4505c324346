/*
 * Runs the questions and clean-up that come before the program closes, and returns whether it may
 * close. The host carries out the steps, apart from deleting the chart pictures and logging. A
 * running test is settled first, then the client count is read, and the ports are released only
 * when no later question can cancel the close.
 */
#include "qo/shell/close_sequence.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <string>

#include "qo/resources/string_table.h"
#include "qo/shell/debug_log.h"
#include "qo/shell/timing.h"

namespace qo::shell {

namespace {

constexpr int kStringUnsavedResults = 3071;
constexpr int kStringMessage = 3074;
constexpr int kStringTestRunning = 3108;
constexpr int kStringCloseServer = 3109;

constexpr const char* kChartPictures[] = {"throughput_test.jpg", "latency_test.jpg", "packetloss_test.jpg",
                                          "backtoback_test.jpg"};

QString TerminatingText() { return QCoreApplication::translate("PortReservationFlow", "Terminating..."); }

void AskToCloseServer(CloseHost& host) {
  if (host.Ask(resources::LoadString(kStringCloseServer), resources::LoadString(kStringMessage))) {
    host.CloseLocalServer();
  }
}

void ReleaseAndShowTerminating(CloseHost& host) {
  host.ReleasePorts();
  host.SetStatusText(TerminatingText());
}

}  // namespace

bool RunCloseSequence(CloseHost& host) {
  if (host.TestRunning()) {
    // A refusal returns before anything has changed: the test goes on and the pictures stay.
    if (!host.Ask(resources::LoadString(kStringTestRunning), {})) return false;
    host.StopTest();
  }
  for (const char* picture : kChartPictures) QFile::remove(QDir(host.ReportPath()).filePath(QString::fromLatin1(picture)));
  const std::uint32_t clients = host.QueryClientCount();
  char line[96];
  // The log gets only the low byte of the count, so 258 would appear as 2; the decisions below ask
  // ClientCount() instead.
  std::snprintf(line, sizeof line, "%s = %u", "Qo_SYS_QueryNumOfClient", clients & 0xFF);
  LogWriteTime(line, true);
  host.Wait(Timing::kCloseClientCountSettle.Ms());

  if (!host.ResultsUnsaved()) {
    if (!host.DemoMode()) {
      ReleaseAndShowTerminating(host);
      if (host.ClientCount() < 2 && !host.RemoteServer()) AskToCloseServer(host);
    }
    return true;
  }
  // A refusal keeps the ports, but a test stopped above stays stopped and the pictures stay
  // deleted.
  if (!host.Ask(resources::LoadString(kStringUnsavedResults), {})) return false;
  if (!host.DemoMode()) {
    ReleaseAndShowTerminating(host);
    if (!host.ServerTerminated() && host.ClientCount() < 2) {
      const int result = host.TerminateProcess();
      std::snprintf(line, sizeof line, "%s = %d", "Qo_SYS_TerminateProcess", result);
      LogWriteTime(line, true);
      host.Wait(Timing::kCloseClientCountSettle.Ms());
      if (!host.RemoteServer()) AskToCloseServer(host);
    }
  }
  return true;
}

}  // namespace qo::shell
