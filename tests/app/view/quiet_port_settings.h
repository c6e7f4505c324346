#pragma once
// A port settings page that keeps the view's data flowing and shows nothing: tests of the
// decoder, the start-up and the engine derive their recording pages from it.
#include <cstdint>
#include <functional>
#include <vector>

#include "state/port_settings_page.h"

namespace qo::view {

class QuietPortSettingsPage : public PortSettingsPage {
 public:
  int ProtocolTabShown() const override { return protocolTabShown; }
  std::uint8_t DhcpClientIdle() const override { return dhcpClientIdle; }
  int AddCapturedPacket(std::vector<std::uint8_t>) override { return capturedCount++; }
  void PostCapturedDhcpPacket(int, int) override {}
  void CheckDesiredMediaReached(int portIndex, int linkCode) override {
    if (mediaReport) mediaReport(portIndex, linkCode);
  }
  void RefreshPortRow(int, int) override {}
  void SetPortGridRowCounts(int) override {}
  void ReloadPorts() override {}
  void SetProtocolRowHeight(int, int) override {}
  void RedrawProtocolGrid() override {}

  int protocolTabShown = 0;
  std::uint8_t dhcpClientIdle = 1;
  int capturedCount = 0;
  std::function<void(int portIndex, int linkCode)> mediaReport;  // link reports, to the media's owner
};

}  // namespace qo::view
