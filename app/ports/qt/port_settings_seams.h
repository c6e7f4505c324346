#pragma once
// What the port settings page asks of others: the shell's fill, port-choice and message
// dialogs, the status window, the DUT MAC look-up, and the test page's protocol.
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "qo/model/address.h"
#include "qo/model/benchmark_config.h"
#include "qo/ports/port_page_rules.h"
#include "qo/ports/protocol_entry.h"

namespace qo::ports {

class PortSettingsDialogs {
 public:
  virtual ~PortSettingsDialogs() = default;
  struct FillAnswer {
    bool ok = false;
    std::string start;  // "Minimum" (Increase) or "Maximum" (Decrease)
    std::string step;
    std::vector<int> ports;  // Port_Info indexes in the dialog's list order
  };
  // Until the shell's dialogs exist every dialog answers Cancel and the look-up finds nothing.
  virtual FillAnswer RunFillDialog(FillKind /*kind*/, bool /*increase*/) { return {}; }
  virtual std::optional<std::vector<int>> ChoosePorts() { return std::nullopt; }
  // The DUT's MAC behind the port; all zero when not found.
  virtual model::MacAddr GetDutMac(std::uint16_t /*chassis*/, std::uint8_t /*slot*/, std::uint8_t /*port*/,
                                   const model::IPv4Addr& /*gateway*/) {
    return {};
  }
  // A simple OK box, and an OK/Cancel question (true for OK).
  virtual void ShowMessage(const QString& text) = 0;
  virtual bool Confirm(const QString& text, const QString& caption) = 0;
  // The status window of the DHCP run and the DUT MAC look-ups; lines may come from any
  // thread. The DHCP run's window has no title.
  virtual void StatusStart(const QString& /*title*/) {}
  // The window offers Cancel, which calls `abort` on the GUI thread.
  virtual void StatusSetAbort(std::function<void()> /*abort*/) {}
  virtual void StatusAddLine(const QString& /*text*/) {}
  virtual void StatusEditLine3(const QString& /*text*/) {}
  virtual void StatusClose() {}
};

// The test configuration page's test protocol and the frame sizes that follow it.
class TestProtocolTarget {
 public:
  virtual ~TestProtocolTarget() = default;
  virtual std::uint8_t Protocol() const = 0;
  // Sets the protocol: the four benchmarks' frame sizes, FrameSizeMax and FrameSizeMin, and
  // the custom frame-size lists follow it.
  virtual void SwitchProtocol(std::uint8_t protocol) = 0;
};

// The records a TestProtocolTarget changes, kept here until the test page holds them.
class TestProtocolRecords : public TestProtocolTarget {
 public:
  std::uint8_t Protocol() const override { return protocol; }
  void SwitchProtocol(std::uint8_t newProtocol) override {
    protocol = newProtocol;
    sizes = AdjustFrameSizesForProtocol(newProtocol, configs);
  }

  std::uint8_t protocol = model::kLayer2;
  std::array<model::TestConfig, model::kBenchmarkCount> configs = model::DefaultTestConfigs();
  ProtocolFrameSizes sizes;
};

}  // namespace qo::ports
