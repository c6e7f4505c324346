#pragma once
// The receive callback's windows in the program: the main frame's server messages, and the
// module identity reports and lock states in the module information grid, and the DUT MAC
// look-up's receiver.
#include <QPointer>

#include "qo/ports/dut_mac_lookup.h"
#include "qo/shell/main_frame.h"
#include "view/startup/module_reports.h"
#include "view/view_windows.h"

namespace qo::view {

class ViewWindowsQt final : public ViewWindows {
 public:
  ViewWindowsQt(shell::CMainFrame& frame, ModuleReports& reports, InfoGrid& moduleGrid)
      : frame_(&frame), reports_(reports), moduleGrid_(moduleGrid) {}

  // GUI thread: the server's end arrives only through the library's delivery.
  void ShowServerMessage(const std::string& text) override;
  void ShowServerDisconnected() override;
  void SetModuleLockState(std::uint8_t slot, bool locked) override;
  // Any thread.
  void MacLookupReceive(std::span<const std::uint8_t> message) override {
    QoAPI_GetMAC_Receiver(message.data(), message.size());
  }
  void ModuleVersionReport(std::span<const std::uint8_t> message) override { reports_.OnVersionReport(message); }
  void ModuleEepromReport(std::span<const std::uint8_t> message) override { reports_.OnEepromReport(message); }

 private:
  QPointer<shell::CMainFrame> frame_;
  ModuleReports& reports_;
  InfoGrid& moduleGrid_;
};

}  // namespace qo::view
