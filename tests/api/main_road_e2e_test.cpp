// The library's main road through the shared library only, as the program uses it, against
// the emulator: connect, lock, configure, arm, start chassis-wide, see the end of
// transmission, read counters, unlock, terminate.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "library_client.h"
#include "qo/platform/timing.h"
#include "qo/wire/byte_order.h"
#include "qo/wire/module_reports.h"
#include "qoapi.h"
#include "qoemu/emulator.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Client = qo::test::LibraryClient;

KdModule_PORTCONFIG_T StartUpPortConfig() {
  KdModule_PORTCONFIG_T r;
  // Fields not set below keep all bits set, so a zero in this record is a deliberate value.
  std::memset(&r, 0xFF, sizeof r);
  r.option_words[0] = 1;
  r.option_words[1] = 0;
  r.option_words[2] = 1;
  r.option_words[3] = 0;
  r.option_words[5] = 1;
  r.option_words[9] = 0;
  r.option_value = 0x7FFFFFFF;
  return r;
}

KdModule_TXENTRY_T OneStream(std::uint8_t port) {
  KdModule_TXENTRY_T e{};
  e.entry = 0;
  e.gap = 96;
  e.burst = 1;
  e.payload_ctrl = 0;
  e.len = 60;
  e.next_entry = 0;
  // The tag is the only field in which the streams of the two ports differ.
  e.stream_tag = port;
  e.hearder_len = 60;
  e.header_mode = 0;
  e.header_param = 255;
  for (std::size_t i = 0; i < 60; ++i) e.header[i] = static_cast<std::uint8_t>(i);
  return e;
}

TEST(MainRoad, FromConnectToTerminate) {
  qo::platform::SetTimeScale(0.1);
  qoemu::ChassisConfig chassis = qoemu::MakeChassis(1, 49, {{2, 54, 4}});
  // Ports 1 and 2 are wired to each other, so each receives what the other sends; the receive
  // counts below depend on it. This has to be done before the emulator is built from the
  // configuration.
  for (auto& p : chassis.ports) {
    if (p.address == qoemu::PortAddress{1, 2, 1}) p.peer = qoemu::PortAddress{1, 2, 2};
    if (p.address == qoemu::PortAddress{1, 2, 2}) p.peer = qoemu::PortAddress{1, 2, 1};
  }
  qoemu::Emulator emulator(chassis);
  std::string error;
  ASSERT_TRUE(emulator.Start(&error)) << error;
  ASSERT_EQ(Client::Connect(emulator), 1u);
  ASSERT_TRUE(Client::PumpUntil([] { return !Client::Received(0x80FE).empty(); }));

  // The mask 0x3 covers the two ports used here, and the same mask starts them and unlocks them at
  // the end.
  ASSERT_EQ(Qo_LockPortStatus(1, 0x3, 0, 0, 0), 1u);
  for (std::uint8_t port : {1, 2}) {
    SCOPED_TRACE(port);
    ASSERT_EQ(Qo_KdModule_PortConfig(1, 2, port, StartUpPortConfig()), 1u);
    ASSERT_EQ(Qo_KdModule_FillTxPkt_AddEntry(1, 2, port, OneStream(port)), 1u);
    KdModule_STARTTX_T start{};
    start.pktcnt = 1000;
    ASSERT_EQ(Qo_KdModule_StartTxPkt(1, 2, port, start), 1u);  // armed: the controller starts it
  }
  ASSERT_EQ(Qo_Vz5S73_GlobalCmd_StartTx(1, 0x3), 1u);
  // Two packets are awaited, one for each port, before the end of transmission is asked for.
  ASSERT_TRUE(Client::PumpUntil([] { return Client::Received(0x0300).size() >= 2; }));
  // The generic and the family's own form of the query must both report the end.
  EXPECT_EQ(Qo_KdModule_CheckTxEnd(1, 2, 1, 5), 1);
  EXPECT_EQ(Qo_Kd487_CheckTxEnd(1, 2, 2, 5), 1);

  ASSERT_EQ(Qo_KdModule_ReadCounterStatistics(1, 2, 1, 0), 1u);
  ASSERT_EQ(Qo_KdModule_ReadCounterStatistics(1, 2, 2, 0), 1u);
  ASSERT_TRUE(Client::PumpUntil([] { return Client::Received(0x0100).size() >= 2; }));
  namespace report = qo::wire::report;
  for (const Bytes& counters : Client::Received(0x0100)) {
    // The size is asserted first because the reads below go to fixed offsets in the report.
    ASSERT_GE(counters.size(), report::kCounterReportSize);
    // 1000 is the pktcnt armed above; the equal receive count shows that no frame was lost between
    // the ports.
    EXPECT_EQ(qo::wire::GetU64BE(counters.data() + report::kCounterRecordOffset + report::kTxFrames), 1000u);
    EXPECT_EQ(qo::wire::GetU64BE(counters.data() + report::kCounterRecordOffset + report::kRxFrames), 1000u);
  }

  ASSERT_EQ(Qo_ForceUnLockPortStatus(1, 0x3, 0, 0, 0), 1u);
  EXPECT_EQ(Qo_SYS_TerminateProcess(), 1);
  // Checked last, so that it covers the callbacks of the whole run: every packet must have been
  // delivered on the thread that connected.
  EXPECT_EQ(Client::ForeignThreadCalls(), 0);
}

}  // namespace
