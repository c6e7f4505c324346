// QoApps-2544-Kd: the RFC 2544 benchmarking program.
#include "qo/shell/app_object.h"

int main(int argc, char** argv) {
  qo::shell::CQoApps2544KdApp app(argc, argv);
  if (!app.InitInstance()) return 0;
  return app.Run();
}
