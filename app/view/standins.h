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
#include "view/shared_test_data.h"
#include "view/test_page.h"
#include "view/view_windows.h"

namespace qo::view {

// The test configuration page's values before the page exists: One to One, Layer 2.
class StandInTestConfigPage : public TestConfigPage {
 public:
  int TestTopology() const override { return topology; }
  std::uint8_t TestProtocol() const override { return protocol; }
  int MeshPortCount() const override { return meshPortCount; }
  bool SelectBidirect(int benchmark) const override {
    return benchmark >= 0 && benchmark < model::kBenchmarkCount && bidirectional[benchmark];
  }
  bool RelearnEnabled() const override { return relearn; }

  int topology = kOneToOne;
  std::uint8_t protocol = model::kLayer2;
  int meshPortCount = 0;
  bool bidirectional[model::kBenchmarkCount] = {};
  bool relearn = false;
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

}  // namespace qo::view
