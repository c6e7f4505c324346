#pragma once
// The application object: owns the Qt application, the document and the main frame for the
// life of the process. InitInstance builds and shows them; Run runs the event loop.
#include <QApplication>
#include <memory>

namespace qo::shell {

class CMainFrame;
class CQoApps2544KdDoc;

class CQoApps2544KdApp {
 public:
  CQoApps2544KdApp(int& argc, char** argv);
  ~CQoApps2544KdApp();
  CQoApps2544KdApp(const CQoApps2544KdApp&) = delete;
  CQoApps2544KdApp& operator=(const CQoApps2544KdApp&) = delete;

  // Builds the document and the main frame and shows the frame. False ends the program.
  bool InitInstance();
  // The event loop; returns the exit code.
  int Run();

  CMainFrame* MainFrame() const { return frame_.get(); }
  CQoApps2544KdDoc* Document() const { return document_.get(); }

 private:
  // With QO_SCREENSHOT=<file>, grabs the shown main window to that PNG and quits.
  void ScheduleScreenshot();

  QApplication application_;
  std::unique_ptr<CQoApps2544KdDoc> document_;
  std::unique_ptr<CMainFrame> frame_;
};

}  // namespace qo::shell
