#include "view/qt/view_close_host.h"

#include "qo/shell/wait_with_pump.h"

namespace qo::view {

void ViewCloseHost::StopTest() {
  if (stop_) stop_();
  data_.TestRunning = 0;
}

std::uint32_t ViewCloseHost::QueryClientCount() {
  // The demo has no server to ask.
  return data_.DemoMode != 0 ? 0 : hardware_.QueryClientCount();
}

int ViewCloseHost::TerminateProcess() { return hardware_.TerminateProcess(); }

void ViewCloseHost::Wait(double ms) { shell::WaitWithPump(ms); }

}  // namespace qo::view
