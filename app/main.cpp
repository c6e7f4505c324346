// QoApps-2544-Kd: the RFC 2544 benchmarking program.
#include "grid/numeric_edit.h"
#include "qo/shell/app_object.h"
#include "qo/shell/main_frame.h"
#include "view/startup/qt/startup_program.h"

int main(int argc, char** argv) {
  qo::shell::CQoApps2544KdApp app(argc, argv);
  if (!app.InitInstance()) return 0;
  qo::shell::CNumericEdit::LoadLocaleChars();
  // The view becomes the frame's central widget; the start-up runs before the event loop
  // serves the window and shows the window itself.
  qo::view::StartupProgram program(*app.MainFrame());
  if (program.Start() == qo::view::StartupOutcome::Exit) return 0;
  return app.Run();
}
