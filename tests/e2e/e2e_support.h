#pragma once
// Helpers of the end-to-end tests: the process's QApplication, the open sockets of this
// process, and the driver that answers the modal windows of the start-up as a user would.
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <string>

#include "modal_driver.h"

namespace qo::e2e {

// The process's QApplication, with settings of its own: tests of one program run as parallel
// processes and must not read each other's server settings.
inline QApplication& EnsureApplication() {
  static int argc = 1;
  static char name[] = "e2e_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* created = new QApplication(argc, argv);
    static QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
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

using qo::test::ModalDriver;

}  // namespace qo::e2e
