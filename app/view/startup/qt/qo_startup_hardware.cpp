#include "view/startup/qt/qo_startup_hardware.h"

#include <QCoreApplication>
#include <cstring>

#include "qoapi.h"

namespace qo::view {
namespace {

static_assert(sizeof(KdModule_PORTCONFIG_T) == kPortConfigRecordSize);

// The library's waits on the owner thread call this on every wake-up.
void PumpQtEvents(void*) { QCoreApplication::processEvents(QEventLoop::AllEvents); }

// The chassis controllers' commands are not in the library yet: they answer "not sent", and
// the start-up then offers the demo mode for want of the management board's report.
constexpr std::uint32_t kNotSent = 0;

}  // namespace

QoStartupHardware::~QoStartupHardware() {
  if (pump_) Qo_SYS_SetPumpHook(nullptr, nullptr);
}

void QoStartupHardware::Init() {
  if (pump_) return;
  pump_ = std::make_unique<ServerEventPump>(decoder_);
  Qo_SYS_SetPumpHook(&PumpQtEvents, nullptr);
}

std::uint32_t QoStartupHardware::ConnectToServer(const std::string& address) {
  return Qo_SYS_ConnectToServer(address.c_str());
}

int QoStartupHardware::TerminateProcess() { return Qo_SYS_TerminateProcess(); }

std::uint32_t QoStartupHardware::ControllerEepromRead(int, std::uint16_t) { return kNotSent; }

std::uint32_t QoStartupHardware::ControllerBoardStatus(int, std::uint16_t) { return kNotSent; }

std::uint32_t QoStartupHardware::ModuleBoardStatus(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  return Qo_KdModule_BoardStatus(chassis, slot, port);
}

std::uint32_t QoStartupHardware::ModuleEepromRead(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  return Qo_KdModule_93C56_Read(chassis, slot, port);
}

std::uint32_t QoStartupHardware::LinkStatus(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  return Qo_KdModule_LinkStatus(chassis, slot, port);
}

std::uint32_t QoStartupHardware::PortConfig(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                            const PortConfigRecord& record) {
  KdModule_PORTCONFIG_T config;
  std::memcpy(&config, record.data(), sizeof config);
  return Qo_KdModule_PortConfig(chassis, slot, port, config);
}

}  // namespace qo::view
