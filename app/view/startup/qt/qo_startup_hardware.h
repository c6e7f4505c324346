#pragma once
// The start-up's library calls through QoAPI. Init registers the view's receive callback on
// the GUI thread (the library's owner thread) and installs the pump hook, so that the
// library's own waits keep the GUI's events flowing.
#include <array>
#include <memory>

#include "view/qt/qoapi_view_hardware.h"
#include "view/qt/server_event_pump.h"
#include "view/startup/startup_services.h"

namespace qo::view {

class QoStartupHardware final : public StartupHardware {
 public:
  explicit QoStartupHardware(ServerEventDecoder& decoder) : decoder_(decoder) {}
  ~QoStartupHardware() override;

  void Init() override;
  std::uint32_t ConnectToServer(const std::string& address) override;
  int TerminateProcess() override;
  std::uint32_t ControllerEepromRead(int chassisKind, std::uint16_t chassis) override;
  std::uint32_t ControllerBoardStatus(int chassisKind, std::uint16_t chassis) override;
  std::uint32_t ModuleBoardStatus(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) override;
  std::uint32_t ModuleEepromRead(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) override;
  std::uint32_t LinkStatus(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) override;
  std::uint32_t PortConfig(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                           const PortConfigRecord& record) override;

  bool Initialised() const { return pump_ != nullptr; }

 private:
  ServerEventDecoder& decoder_;
  QoApiViewHardware view_;
  std::unique_ptr<ServerEventPump> pump_;
};

}  // namespace qo::view
