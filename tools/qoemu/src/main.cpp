// qoemu: serves an emulated chassis over the server protocol until SIGTERM, SIGINT or a
// client's terminate request.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "chassis_json.h"
#include "cli_options.h"
#include "qo/platform/timing.h"
#include "qoemu/emulator.h"

// Exits with 2 for bad options, chassis file, device overrides or capture file, with 1 when the
// emulator cannot start, and with 0 after the help text or an orderly end.
int main(int argc, char** argv) {
  qoemu::CliOptions cli;
  std::string error;
  if (!qoemu::ParseCliOptions(argc, argv, &cli, &error)) {
    std::fprintf(stderr, "qoemu: %s\n%s", error.c_str(), qoemu::CliUsage().c_str());
    return 2;
  }
  if (cli.help) {
    std::fputs(qoemu::CliUsage().c_str(), stdout);
    return 0;
  }
  if (cli.time_scale > 0) qo::platform::SetTimeScale(cli.time_scale);

  qoemu::ChassisConfig chassis = qoemu::SampleChassis();
  if (!cli.chassis_file.empty() && !qoemu::LoadChassisFile(cli.chassis_file, &chassis, &error)) {
    std::fprintf(stderr, "qoemu: %s: %s\n", cli.chassis_file.c_str(), error.c_str());
    return 2;
  }
  // Applied after the chassis file, so that the command line has the last word.
  if (!qoemu::ApplyDeviceOverrides(cli.device, &chassis.device, &error)) {
    std::fprintf(stderr, "qoemu: %s\n", error.c_str());
    return 2;
  }

  // The serving thread inherits this mask, so the signals reach sigwait alone.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGUSR1);
  // Has to come before the emulator and the watcher are created: a thread that did not block
  // SIGTERM could take it with the default action, which ends the process without Shutdown.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  qoemu::Emulator emulator(std::move(chassis), cli.emulator);
  emulator.SetLockReportDelay(cli.lock_report_delay);
  if (!cli.pcap_file.empty() && !emulator.SetCaptureFile(cli.pcap_file, &error)) {
    std::fprintf(stderr, "qoemu: %s\n", error.c_str());
    return 2;
  }
  if (!emulator.Start(&error)) {
    std::fprintf(stderr, "qoemu: %s\n", error.c_str());
    return 1;
  }
  std::printf("qoemu: command port %u, receive port %u", emulator.CommandPort(), emulator.ReceivePort());
  for (auto port : emulator.DiscoveryPorts()) std::printf(", discovery %u", port);
  std::printf("\n");
  // Stdout to a pipe is block-buffered, so without the flush a parent process would not see the
  // port numbers while the emulator runs.
  std::fflush(stdout);

  // A client's terminate request ends the program like a signal does.
  std::thread watcher([&emulator] {
    while (!emulator.WaitTerminated(60000)) {
    }
    ::kill(::getpid(), SIGUSR1);
  });
  int received = 0;
  sigwait(&signals, &received);
  emulator.Shutdown();
  // The watcher ends only once WaitTerminated returns true, so Shutdown comes first. The SIGUSR1
  // it then sends stays pending, as the mask still blocks it.
  watcher.join();
  return 0;
}
