// The counter steps of an iteration: clear, start (with the stream counters), stop and read.
#include "engine/engine_texts.h"
#include "engine/module_records.h"
#include "engine/test_engine.h"
#include "engine/timing.h"

namespace qo::engine {

void TestEngine::TestProc_ClearCounter() {
  s_.data.TestPhase = kPhaseCountersCleared;
  Status(texts::kClearCounter);
  Wait(Timing::kStepSettle);
  const std::vector<int> ports = TestPorts();
  {
    auto lock = s_.data.Lock();
    for (const int port : ports) {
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
  const std::vector<PortAddress> addresses = AddressesOf(ports);
  for (const PortAddress& a : addresses) {
    Logged("Qo_KdModule_ClearCounterStatistics", a, s_.hardware.KdModule_ClearCounterStatistics(a));
  }
  if (!Running()) return;
  for (const PortAddress& a : addresses) {
    Logged("Qo_KdModule_ClearAllStreamCounter", a, s_.hardware.KdModule_ClearAllStreamCounter(a));
  }
  if (Running()) Wait(Timing::kCounterSettle);
}

void TestEngine::TestProc_StartCounter() {
  Status(texts::kStartCounter);
  Wait(Timing::kStepSettle);
  if (Demo()) {
    Wait(Timing::kDemoStep);
    return;
  }
  const std::vector<int> ports = TestPorts();
  const std::vector<PortAddress> addresses = AddressesOf(ports);
  for (const PortAddress& a : addresses) {
    Logged("Qo_KdModule_StartCounterStatistics", a, s_.hardware.KdModule_StartCounterStatistics(a, 1, 0));
  }
  if (!Running()) return;
  KdModule_STREAMCOUNTER_T record;
  for (std::size_t i = 0; i < ports.size(); ++i) {
    const PortAddress& a = addresses[i];
    const std::uint32_t base = StreamCounterBase(ports[i]);
    BuildStreamCounterRecord(a, base, record);
    const std::uint32_t result = s_.hardware.KdModule_SetStreamCounter(a, record);
    view::LogPrintfStamped(s_.log, "%s(%u, %u, %u) = %u, RxUSCBaseID0:%u\n", "Qo_KdModule_SetStreamCounter",
                           a.chassis, a.slot, a.port, result & 0xFFFF, base);
  }
  if (!Running()) return;
  for (const PortAddress& a : addresses) {
    Logged("Qo_KdModule_StartStreamCounter", a, s_.hardware.KdModule_StartStreamCounter(a, 1));
  }
  if (Running()) Wait(Timing::kCounterSettle);
}

void TestEngine::TestProc_StopCounter() {
  s_.data.TestPhase = kPhaseCountersStopped;
  Status(texts::kStopCounter);
  Wait(Timing::kStepSettle);
  if (Demo()) {
    Wait(Timing::kDemoStep);
    return;
  }
  const std::vector<PortAddress> addresses = AddressesOf(TestPorts());
  for (const PortAddress& a : addresses) {
    Logged("Qo_KdModule_StopCounterStatistics", a, s_.hardware.KdModule_StopCounterStatistics(a));
  }
  if (!Running()) return;
  for (const PortAddress& a : addresses) {
    Logged("Qo_KdModule_StopStreamCounter", a, s_.hardware.KdModule_StopStreamCounter(a));
  }
  if (Running()) Wait(Timing::kCounterSettle);
}

void TestEngine::TestProc_ReadCounter(std::int16_t frameSize) {
  Status(texts::kReadCounter);
  Wait(Timing::kStepSettle);
  if (Demo()) {
    if (s_.showDemoCounterTable) s_.showDemoCounterTable(frameSize);
    Wait(Timing::kDemoStep);
    s_.data.MonitorRowCount += 2;
    return;
  }
  const std::vector<PortAddress> addresses = AddressesOf(TestPorts());
  for (const PortAddress& a : addresses) {
    Logged("Qo_KdModule_ReadCounterStatistics", a, s_.hardware.KdModule_ReadCounterStatistics(a, 0));
  }
  if (!Running()) return;
  for (const PortAddress& a : addresses) {
    Logged("Qo_KdModule_ReadStreamCounter", a, s_.hardware.KdModule_ReadStreamCounter(a));
  }
  if (!Running()) return;
  // The time the reports have to arrive.
  Wait(Timing::kCounterSettle);
  s_.data.MonitorRowCount += 2;
}

}  // namespace qo::engine
