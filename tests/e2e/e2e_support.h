#pragma once
// Helpers of the end-to-end tests: the process's QApplication, the open sockets of this
// process, a free UDP port, pumped waits, and the driver that answers the modal windows of the
// start-up as a user would.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdint>
#include <functional>
#include <string>

#include "modal_driver.h"
#include "own_save_folders.h"
#include "qo/shell/wait_with_pump.h"

namespace qo::e2e {

// The process's QApplication. Tests of one program run as parallel processes, each in its own
// home (own_home.h): none reads another's server settings or writes into its save folders.
inline QApplication& EnsureApplication() {
  static int argc = 1;
  static char name[] = "e2e_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* created = new QApplication(argc, argv);
    test::UseOwnSaveFolders();
    return created;
  }();
  return *app;
}

// The number of sockets this process holds open.
inline int OpenSocketCount() {
  int count = 0;
  const QDir fds("/proc/self/fd");
  for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
    if (fd.symLinkTarget().contains("socket:") || QFile::symLinkTarget(fd.filePath()).contains("socket:")) ++count;
  }
  return count;
}

// A UDP port free at this moment, for a server started with it as its discovery port.
inline std::uint16_t FreeUdpPort() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// Dispatches events in 5 ms steps until `done` holds or `limitMs` passed; whether it holds.
inline bool PumpUntil(const std::function<bool()>& done, int limitMs = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < limitMs) shell::WaitWithPump(5);
  return done();
}

using qo::test::ModalDriver;

}  // namespace qo::e2e
