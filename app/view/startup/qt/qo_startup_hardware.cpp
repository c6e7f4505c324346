/*
 * Carries out the start-up's hardware requests by calling the QoAPI library. Init creates the
 * event pump and installs the hook that the library calls while it waits; the destructor removes
 * that hook. Requests to a chassis controller go through a table indexed by chassis kind, module
 * requests go straight to the library, and link status and port configuration are handed to view_.
 */
#include "view/startup/qt/qo_startup_hardware.h"

#include <QCoreApplication>
#include <iterator>

#include "qoapi.h"

namespace qo::view {
namespace {

// The library's waits on the owner thread call this on every wake-up.
void PumpQtEvents(void*) { QCoreApplication::processEvents(QEventLoop::AllEvents); }

// The controller family of each chassis kind: its EEPROM read and board status, and the
// management board's slot.
struct ControllerCalls {
  std::uint32_t (*eepromRead)(std::uint16_t chassis, std::uint8_t slot);
  std::uint32_t (*boardStatus)(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port);
  std::uint8_t slot;
};

// The position in the table is the chassis kind, so the order matters. The lambdas give the read
// functions one signature, as some take a fourth argument and others do not. Kinds 0 and 1 have
// their management board in slot 18, kinds 2 to 4 in slot 1.
const ControllerCalls kControllers[] = {
    {[](std::uint16_t c, std::uint8_t s) { return Qo_Vz5S6G_93C56_Read(c, s, 1, 0); }, &Qo_Vz5S6G_BoardStatus, 18},
    {[](std::uint16_t c, std::uint8_t s) { return Qo_Vz5S6GL_93C56_Read(c, s, 1, 0); }, &Qo_Vz5S6GL_BoardStatus, 18},
    {[](std::uint16_t c, std::uint8_t s) { return Qo_Vz5S73_93C56_Read(c, s, 1); }, &Qo_Vz5S73_BoardStatus, 1},
    {[](std::uint16_t c, std::uint8_t s) { return Qo_Vz5S73L_93C56_Read(c, s, 1); }, &Qo_Vz5S73L_BoardStatus, 1},
    {[](std::uint16_t c, std::uint8_t s) { return Qo_Vz9S9GS_93C56_Read(c, s, 1, 0); }, &Qo_Vz9S9GS_BoardStatus, 1},
};

// A kind outside the table, such as -1 or 5, uses the first entry, so the index stays in range.
const ControllerCalls& ControllerOf(int kind) {
  constexpr int count = static_cast<int>(std::size(kControllers));
  return kControllers[kind >= 0 && kind < count ? kind : 0];
}

}  // namespace

QoStartupHardware::~QoStartupHardware() {
  // Runs before the members are destroyed, so the hook is gone before the pump is. Without an
  // earlier Init there is no hook to remove.
  if (pump_) Qo_SYS_SetPumpHook(nullptr, nullptr);
}

void QoStartupHardware::Init() {
  // A repeated call keeps the existing pump and hook.
  if (pump_) return;
  pump_ = std::make_unique<ServerEventPump>(decoder_);
  Qo_SYS_SetPumpHook(&PumpQtEvents, nullptr);
}

std::uint32_t QoStartupHardware::ConnectToServer(const std::string& address) {
  return Qo_SYS_ConnectToServer(address.c_str());
}

int QoStartupHardware::TerminateProcess() { return Qo_SYS_TerminateProcess(); }

std::uint32_t QoStartupHardware::ControllerEepromRead(int chassisKind, std::uint16_t chassis) {
  const ControllerCalls& calls = ControllerOf(chassisKind);
  return calls.eepromRead(chassis, calls.slot);
}

std::uint32_t QoStartupHardware::ControllerBoardStatus(int chassisKind, std::uint16_t chassis) {
  const ControllerCalls& calls = ControllerOf(chassisKind);
  return calls.boardStatus(chassis, calls.slot, 1);
}

std::uint32_t QoStartupHardware::ModuleBoardStatus(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  return Qo_KdModule_BoardStatus(chassis, slot, port);
}

std::uint32_t QoStartupHardware::ModuleEepromRead(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  return Qo_KdModule_93C56_Read(chassis, slot, port);
}


std::uint32_t QoStartupHardware::LinkStatus(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  return view_.LinkStatus(chassis, slot, port);
}

std::uint32_t QoStartupHardware::PortConfig(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                            const PortConfigRecord& record) {
  return view_.PortConfig(chassis, slot, port, record);
}

}  // namespace qo::view
