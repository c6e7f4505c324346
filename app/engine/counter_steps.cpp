// The counter steps of an iteration: clear, start (with the stream counters), stop and read.
#include "engine/engine_texts.h"
#include "engine/module_records.h"
#include "engine/test_engine.h"
#include "engine/timing.h"

namespace qo::engine {

// Zeroes the program's own counts first and the hardware's after them. It does not go through
// BeginStep, because in demo mode that would leave before the program's counts are cleared.
void TestEngine::TestProc_ClearCounter() {
  s_.data.TestPhase = kPhaseCountersCleared;
  Status(texts::kClearCounter);
  Wait(Timing::kStepSettle);
  const std::vector<int> ports = TestPorts();
  {
    // The lock covers only the resets and is released before the waits and the hardware calls.
    auto lock = s_.data.Lock();
    for (const int port : ports) {
      // A port number without an entry in Port_Info is passed over. The cast turns a negative
      // number into a huge one, so that is passed over as well.
      if (static_cast<std::size_t>(port) >= s_.data.Port_Info.size()) continue;
      PortInfo_T& info = s_.data.Port_Info[static_cast<std::size_t>(port)];
      info.TX = 0;
      info.RX = 0;
    }
    for (PortRelation_T& pair : s_.data.Ports_Relation) {
      pair.S_cur_rxxtag_pkts = 0;
      pair.D_cur_rxxtag_pkts = 0;
    }
  }
  if (Demo()) {
    Wait(Timing::kDemoStep);
    return;
  }
  PortThenStreamCounters(AddressesOf(ports), "Qo_KdModule_ClearCounterStatistics",
                         &IHardware::KdModule_ClearCounterStatistics, "Qo_KdModule_ClearAllStreamCounter",
                         &IHardware::KdModule_ClearAllStreamCounter);
}

// The port counters start first, then each port gets its stream counter record, and only then do
// the stream counters start. Whether the run goes on is looked at between these passes, not inside
// one.
void TestEngine::TestProc_StartCounter() {
  if (!BeginStep(texts::kStartCounter)) return;
  const std::vector<int> ports = TestPorts();
  const std::vector<PortAddress> addresses = AddressesOf(ports);
  for (const PortAddress& a : addresses) {
    Logged("Qo_KdModule_StartCounterStatistics", a, s_.hardware.KdModule_StartCounterStatistics(a, 1, 0));
  }
  if (!Running()) return;
  KdModule_STREAMCOUNTER_T record;
  // Relies on AddressesOf giving one address per port in the same order.
  for (std::size_t i = 0; i < ports.size(); ++i) {
    const PortAddress& a = addresses[i];
    const std::uint32_t base = StreamCounterBase(ports[i]);
    BuildStreamCounterRecord(a, base, record);
    const std::uint32_t result = s_.hardware.KdModule_SetStreamCounter(a, record);
    // Only the low 16 bits of the result are logged: 0x00010002 appears as 2.
    view::LogPrintfStamped(s_.log, "%s(%u, %u, %u) = %u, RxUSCBaseID0:%u\n", "Qo_KdModule_SetStreamCounter",
                           a.chassis, a.slot, a.port, result & 0xFFFF, base);
  }
  if (!Running()) return;
  for (const PortAddress& a : addresses) {
    Logged("Qo_KdModule_StartStreamCounter", a, s_.hardware.KdModule_StartStreamCounter(a, 1));
  }
  if (Running()) Wait(Timing::kCounterSettle);
}

// The phase is set before BeginStep, so a demo run passes through it too.
void TestEngine::TestProc_StopCounter() {
  s_.data.TestPhase = kPhaseCountersStopped;
  if (!BeginStep(texts::kStopCounter)) return;
  PortThenStreamCounters(AddressesOf(TestPorts()), "Qo_KdModule_StopCounterStatistics",
                         &IHardware::KdModule_StopCounterStatistics, "Qo_KdModule_StopStreamCounter",
                         &IHardware::KdModule_StopStreamCounter);
}

// The monitor grows by two rows only when both reads were sent and the settle wait was reached, or
// in demo mode. TestProc_ShowFrameLoss counts its rows back from this number.
void TestEngine::TestProc_ReadCounter(std::int16_t frameSize) {
  Status(texts::kReadCounter);
  Wait(Timing::kStepSettle);
  if (Demo()) {
    if (s_.showDemoCounterTable) s_.showDemoCounterTable(frameSize);
    Wait(Timing::kDemoStep);
    s_.data.MonitorRowCount += 2;
    return;
  }
  const auto readPort = [](IHardware& h, const PortAddress& a) { return h.KdModule_ReadCounterStatistics(a, 0); };
  // The settle time is the time the reports have to arrive.
  if (PortThenStreamCounters(AddressesOf(TestPorts()), "Qo_KdModule_ReadCounterStatistics", readPort,
                             "Qo_KdModule_ReadStreamCounter", &IHardware::KdModule_ReadStreamCounter)) {
    s_.data.MonitorRowCount += 2;
  }
}

// Returns false in demo mode, after the demo wait, so that the caller skips the hardware calls.
bool TestEngine::BeginStep(const UiText& status) {
  Status(status);
  Wait(Timing::kStepSettle);
  if (!Demo()) return true;
  Wait(Timing::kDemoStep);
  return false;
}

// False means that the run was stopped between or after the passes. The results of the single
// calls are logged and do not change the return value.
bool TestEngine::PortThenStreamCounters(const std::vector<PortAddress>& ports, const char* portName,
                                        const PortCall& portCall, const char* streamName, const PortCall& streamCall) {
  for (const PortAddress& a : ports) Logged(portName, a, portCall(s_.hardware, a));
  if (!Running()) return false;
  for (const PortAddress& a : ports) Logged(streamName, a, streamCall(s_.hardware, a));
  if (!Running()) return false;
  Wait(Timing::kCounterSettle);
  return true;
}

}  // namespace qo::engine
