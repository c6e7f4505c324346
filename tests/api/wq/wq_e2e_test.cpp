// The Wq families through the shared library against the emulator. The emulator's port
// table announces one-byte card types, so Wq5Module serves its ports and, of the coded
// families, only the downloads reach them.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "held_port_session.h"
#include "library_client.h"
#include "qo/platform/timing.h"
#include "qo/wire/byte_order.h"
#include "qoapi.h"
#include "qoemu/emulator.h"
#include "wq_module_operations.h"

namespace {

using Client = qo::test::LibraryClient;

bool FramesOrLoading(std::uint16_t command) { return command == 0x28 || command == 0x0E || command == 0x24; }

// Port 1 is held by this client.
class WqE2eTest : public qo::test::HeldPortSession {
 protected:
  void SetUp() override {
    HeldPortSession::SetUp();
    ASSERT_EQ(Qo_LockPortStatus(1, 0x1, 0, 0, 0), 1u);
  }
};

TEST_F(WqE2eTest, EveryWq5ModuleOperationIsAcknowledgedOnAHeldPort) {
  for (const auto& op : qo::test::AllWqModuleOperations()) EXPECT_EQ(op.call(1, 2, 1), 1u) << op.name;
  EXPECT_EQ(Client::ForeignThreadCalls(), 0);
}

TEST_F(WqE2eTest, ACodedDownloadReachesAHeldPortWithTheFamilyCode) {
  const struct {
    std::uint32_t (*download)(std::uint16_t, std::uint8_t, std::uint8_t, Wq_DOWNLOAD_T);
    std::uint16_t code, cmd;
  } downloads[] = {{Qo_Wq5227_DownLoadFW, 0x5227, 0x0E}, {Qo_Wq5617_DownLoadFPGA, 0x5617, 0x24}};
  Wq_DOWNLOAD_T name{};
  std::memcpy(name.name, "wq.bin", 6);
  for (const auto& d : downloads) {
    emulator_->recorder().Clear();
    EXPECT_EQ(d.download(1, 2, 1, name), 1u);
    const auto sent = emulator_->recorder().Matching(qoemu::WithCommand(d.cmd));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(qo::wire::GetU16BE(sent[0].bytes.data() + 8), d.code);
  }
  // Anything else of a coded family finds no port of its code.
  EXPECT_EQ(Qo_Wq5227_LinkStatus(1, 2, 1), 0u);
}

TEST_F(WqE2eTest, FramesAndDownloadsStayOffAPortAnotherClientHolds) {
  emulator_->recorder().Clear();
  std::size_t refused = 0;
  for (const auto& op : qo::test::AllWqModuleOperations()) {
    if (!FramesOrLoading(op.command)) continue;
    EXPECT_EQ(op.call(1, 2, 2), 0u) << op.name;
    ++refused;
  }
  EXPECT_EQ(refused, 9u);  // seven NIC-mode commands and two downloads
  EXPECT_EQ(Qo_Wq5497_DownLoadFW(1, 2, 2, Wq_DOWNLOAD_T{}), 0u);
  // A reading command goes to the same port.
  EXPECT_EQ(Qo_Wq5Module_LinkStatus(1, 2, 2), 1u);
  EXPECT_EQ(emulator_->recorder().Count([](const qoemu::RecordedPacket& p) {
    return p.bytes.size() >= 2 && FramesOrLoading(qo::wire::GetU16BE(p.bytes.data()));
  }),
            0u);
  EXPECT_EQ(emulator_->recorder().Count(qoemu::WithCommand(0x0F)), 1u);
}

TEST_F(WqE2eTest, CheckTxEndWaitsForThisRunsEndReport) {
  // About 2 s of 60-byte frames at 1 Gbit/s, started at once (word_d 1).
  Wq_STARTTX_T start{};
  start.pktcnt = 2840909;
  start.word_d = 1;
  const std::uint32_t runMs = qo::platform::ScaledMs(2000);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    const auto begun = std::chrono::steady_clock::now();
    ASSERT_EQ(Qo_Wq5Module_StartTxPkt(1, 2, 1, start), 1u);
    EXPECT_EQ(Qo_Wq5Module_CheckTxEnd(1, 2, 1, 30), 1);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begun);
    // The report comes when the emulator's run is over, not before.
    EXPECT_GE(waited.count(), runMs / 2);
    EXPECT_TRUE(Client::PumpUntil([run] { return Client::Received(0x0300).size() == static_cast<std::size_t>(run); }));
  }
}

}  // namespace
