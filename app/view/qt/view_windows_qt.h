#pragma once
// The main frame's part of the view's windows. The module information grid, the module
// identity reports and the DUT MAC look-up are not built yet: those calls do nothing here.
#include <QPointer>

#include "qo/shell/main_frame.h"
#include "view/standins.h"

namespace qo::view {

class ViewWindowsQt final : public StandInViewWindows {
 public:
  explicit ViewWindowsQt(shell::CMainFrame& frame) : frame_(&frame) {}

  // GUI thread: the server's end arrives only through the library's delivery.
  void ShowServerMessage(const std::string& text) override;
  void ShowServerDisconnected() override;

 private:
  QPointer<shell::CMainFrame> frame_;
};

}  // namespace qo::view
