/*
 * Carries the program from start to end. The constructor sets the application-wide names and the
 * icon, InitInstance then creates the document and the frame and shows it, and Run enters the
 * event loop. The destructor takes the windows down while the application object is still alive.
 */
#include "qo/shell/app_object.h"

#include <QTimer>

#include "qo/resources/artwork.h"
#include "qo/shell/about_dlg.h"
#include "qo/shell/commands.h"
#include "qo/shell/debug_console.h"
#include "qo/shell/debug_log.h"
#include "qo/shell/document.h"
#include "qo/shell/main_frame.h"
#include "qo/shell/registry_settings.h"
#include "qo/shell/system_require_dlg.h"
#include "qo/shell/timing.h"

namespace qo::shell {

CQoApps2544KdApp::CQoApps2544KdApp(int& argc, char** argv) : application_(argc, argv) {
  QCoreApplication::setOrganizationName(kMakerName);
  QCoreApplication::setApplicationName(kProductName);
  QGuiApplication::setWindowIcon(qo::resources::ProgramIcon());
  InstallDebugConsole();
}

CQoApps2544KdApp::~CQoApps2544KdApp() {
  // The console is a window: it must go while the application object still exists.
  LogStream().CloseConsole();
  frame_.reset();
  document_.reset();
}

bool CQoApps2544KdApp::InitInstance() {
  document_ = std::make_unique<CQoApps2544KdDoc>();
  frame_ = std::make_unique<CMainFrame>();
  // The dialog lives on the stack: exec() blocks until it is closed, and it is destroyed before
  // the handler returns.
  frame_->SetCommandHandler(cmd::kAppAbout, [this] { CAboutDlg(frame_.get()).exec(); });
  frame_->SetCommandHandler(cmd::kSystemRequirements, [this] { CSystemRequire(frame_.get()).exec(); });
  frame_->show();
  ScheduleScreenshot();
  return true;
}

int CQoApps2544KdApp::Run() { return QApplication::exec(); }

void CQoApps2544KdApp::ScheduleScreenshot() {
  const QString path = qEnvironmentVariable("QO_SCREENSHOT");
  // An unset or empty variable means a normal run.
  if (path.isEmpty()) return;
  // The frame is the timer's context object, so the callback is dropped if the frame is destroyed
  // first and never reaches a null frame_.
  QTimer::singleShot(static_cast<int>(Timing::kScreenshotSettle.Ms()), frame_.get(), [this, path] {
    const bool saved = frame_->grab().save(path, "PNG");
    QCoreApplication::exit(saved ? 0 : 1);
  });
}

}  // namespace qo::shell
