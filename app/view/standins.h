#pragma once
// Stand-ins for the pages and windows that do not exist yet: they keep the view's data
// flowing and do nothing visible. Each goes when its real page lands.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

#include "qo/model/link_modes.h"
#include "view/live_monitor_rows.h"
#include "view/port_media.h"
#include "view/port_settings_page.h"
#include "view/reservation_flow.h"
#include "view/shared_test_data.h"
#include "view/view_windows.h"

namespace qo::view {

// The reservation and remapping pages before they exist: every free port counts as
// reserved (the start-up locks them), and a configuration's ports are taken as they are.
class StandInReservationFlow final : public ReservationFlow {
 public:
  // `offered`: a reserved port's text goes to the test configuration page.
  StandInReservationFlow(SharedTestData& data, std::function<void(const std::string&)> offered)
      : data_(data), offered_(std::move(offered)) {}
  void RunReservationPage() override {
    std::vector<std::string> texts;
    {
      auto lock = data_.Lock();
      for (PortInfo_T& port : data_.Port_Info) {
        if (port.PortLocked != 0) continue;
        port.SelectedForTest = 1;
        texts.push_back("(" + std::to_string(port.Chassis_ID) + ", " + std::to_string(port.Board_ID) + ", " +
                        std::to_string(port.Port_ID) + ")");
      }
    }
    data_.ConfigPageStep = 1;
    data_.FirstReservation = 0;
    if (offered_) {
      for (const std::string& text : texts) offered_(text);
    }
  }
  void RunRemapPage(testconfig::LoadedConfig&) override {}
  void ReleaseReservedPorts() override {}

 private:
  SharedTestData& data_;
  std::function<void(const std::string&)> offered_;
};

// The port configuration grid's media requests before the grid exists: a port's desired media
// is its current link code. The media-reached flag is set when a link report shows that code
// after the request.
class StandInPortMedia final : public PortMediaGrid {
 public:
  // Sends a media change (media code, capability mask, master/slave word); returns the result.
  using MediaChangeSender = std::function<std::uint32_t(const PortAddress& port, std::uint16_t media,
                                                        std::uint16_t capability, std::uint16_t masterSlave)>;
  StandInPortMedia(SharedTestData& data, ViewLog& log, MediaChangeSender sender)
      : data_(data), log_(log), sender_(std::move(sender)) {}

  int ApplyDesiredMediatype(int portIndex) override {
    PortAddress address;
    std::optional<model::MediaChangeWords> words;
    {
      auto lock = data_.Lock();
      if (portIndex < 0 || static_cast<std::size_t>(portIndex) >= data_.Port_Info.size()) return 0;
      PortInfo_T& port = data_.Port_Info[static_cast<std::size_t>(portIndex)];
      words = model::FindMediaChangeWords(port.LinkMode, port.Cardtype, port.master);
      if (!words) return 0;
      address = {port.Chassis_ID, port.Board_ID, port.Port_ID};
      port.MediaReached = 0;
    }
    {
      std::lock_guard guard(mutex_);
      desired_[portIndex] = words->media;
    }
    if (data_.DemoMode != 0) return 1;
    LogPrintf(log_, "(%d, %d, %d) change mediatype med:%u, cap:%u, manu:%u\n", address.chassis, address.slot,
              address.port, words->media, words->capability, words->masterSlave);
    const std::uint32_t result = sender_ ? sender_(address, words->media, words->capability, words->masterSlave) : 0;
    LogPrintfStamped(log_, "%s(%u, %u, %u) = %u\n", "Qo_KdModule_MediaTypeChange", address.chassis, address.slot,
                     address.port, result & 0xFFFF);
    return (result & 0xFFFF) != 0 ? 1 : 0;
  }

  void CheckDesiredMediaReached(int portIndex, int linkCode) {
    {
      std::lock_guard guard(mutex_);
      const auto it = desired_.find(portIndex);
      if (it == desired_.end() || it->second != linkCode) return;
    }
    auto lock = data_.Lock();
    if (portIndex >= 0 && static_cast<std::size_t>(portIndex) < data_.Port_Info.size()) {
      data_.Port_Info[static_cast<std::size_t>(portIndex)].MediaReached = 1;
    }
  }

 private:
  SharedTestData& data_;
  ViewLog& log_;
  MediaChangeSender sender_;
  std::mutex mutex_;
  std::map<int, int> desired_;
};

class StandInPortSettingsPage : public PortSettingsPage {
 public:
  int ProtocolTabShown() const override { return protocolTabShown; }
  std::uint8_t DhcpClientIdle() const override { return dhcpClientIdle; }
  int AddCapturedPacket(std::vector<std::uint8_t>) override { return capturedCount++; }
  void PostCapturedDhcpPacket(int, int) override {}
  void CheckDesiredMediaReached(int portIndex, int linkCode) override {
    if (media != nullptr) media->CheckDesiredMediaReached(portIndex, linkCode);
  }
  void RefreshPortRow(int, int) override {}
  void SetPortGridRowCounts(int) override {}
  void ReloadPorts() override {}
  void SetProtocolRowHeight(int, int) override {}
  void RedrawProtocolGrid() override {}

  int protocolTabShown = 0;
  std::uint8_t dhcpClientIdle = 1;
  int capturedCount = 0;
  StandInPortMedia* media = nullptr;  // the media requests whose reports it watches
};

class StandInViewWindows : public ViewWindows {
 public:
  void ShowServerMessage(const std::string&) override {}
  void ShowServerDisconnected() override {}
  void SetModuleLockState(std::uint8_t, bool) override {}
  void MacLookupReceive(std::span<const std::uint8_t>) override {}
  void ModuleVersionReport(std::span<const std::uint8_t>) override {}
  void ModuleEepromReport(std::span<const std::uint8_t>) override {}
};

// A live monitor without rows: nothing is written.
class StandInLiveMonitor : public LiveMonitorGrid {
 public:
  int RowCount() override { return -1; }
  std::string CellText(int, int) override { return {}; }
  void SetText(int, int, const std::string&) override {}
  void RedrawAll() override {}
};

}  // namespace qo::view
