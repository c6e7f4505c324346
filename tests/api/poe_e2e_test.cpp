// The load modules, the group tester, the outlet and the Fy families through the shared
// library against the emulator.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>

#include "library_client.h"
#include "qo/platform/timing.h"
#include "qo/wire/byte_order.h"
#include "qoapi.h"
#include "qoemu/emulator.h"

namespace {

using Client = qo::test::LibraryClient;

// Slot 2 a Vz5LE5A_53, 3 a Vz5LE5, 4 the outlet, 5 a Fy500GG, 6 a Fy500GN; ports 1 and 2
// of each held by this client.
class PoeE2eTest : public ::testing::Test {
 protected:
  // The order matters: the emulator must be running before the client connects, and the first
  // 0x80FE message must have arrived before ports are locked. The lock mask has one byte per slot
  // starting at slot 2, so 0x03030303 takes ports 1 and 2 of slots 2 to 5 and the second word,
  // 0x03, those of slot 6.
  void SetUp() override {
    qo::platform::SetTimeScale(0.1);
    emulator_ = std::make_unique<qoemu::Emulator>(
        qoemu::MakeChassis(1, 49, {{2, 43, 2}, {3, 31, 2}, {4, 30, 2}, {5, 56, 2}, {6, 69, 2}}));
    std::string error;
    ASSERT_TRUE(emulator_->Start(&error)) << error;
    ASSERT_EQ(Client::Connect(*emulator_), 1u);
    ASSERT_TRUE(Client::PumpUntil([] { return !Client::Received(0x80FE).empty(); }));
    ASSERT_EQ(Qo_LockPortStatus(1, 0x03030303, 0x03, 0, 0), 1u);
  }
  // The library is shut down while the emulator still exists, so the client does not lose its peer
  // halfway through closing.
  void TearDown() override {
    Qo_SYS_TerminateProcess();
    emulator_.reset();
  }
  std::unique_ptr<qoemu::Emulator> emulator_;
};

// Each call returns 1 only if the emulator answers for a port this client holds, so the lock in
// SetUp is a precondition here. Zeroed records are enough, since the contents are checked by the
// packet tests.
TEST_F(PoeE2eTest, EachFamilysCommandIsAcknowledgedOnAHeldPort) {
  EXPECT_EQ(Qo_Vz5LE5A_53_StartLoading(1, 2, 1), 1u);
  EXPECT_EQ(Qo_Vz5LE5A_53_SetConnectTestCfg(1, 2, 1, VzPoE_CONNECTTESTCFG_T{}), 1u);
  EXPECT_EQ(Qo_Vz5LE5_SetOverLoadTestCfg(1, 3, 1, Vz5LE5_OVERLOADTESTCFG_T{}), 1u);
  EXPECT_EQ(Qo_Vz5LE5_SetConfiguration(1, 3, 2, Vz5LE5_CONFIGURATION_T{}), 1u);
  EXPECT_EQ(Qo_Vz5WL7_WriteConfig(1, 4, 1, VzOutlet_CONFIG_T{}), 1u);
  EXPECT_EQ(Qo_Vz5WL7_ReadConfig(1, 4, 1), 1u);
  EXPECT_EQ(Qo_Vz5WL7_SetDataLogCfg(1, 4, 2, VzOutlet_DATALOG_T{{}, 3}), 1u);
  EXPECT_EQ(Qo_Fy500GG_StopTxPkt(1, 5, 1), 1u);
  EXPECT_EQ(Qo_Fy500GN_FillTxPkt_TxConfig(1, 6, 1, Fy_TXCONFIG_T{}), 1u);
  EXPECT_EQ(Client::ForeignThreadCalls(), 0);
}

TEST_F(PoeE2eTest, SamplesReachTheCallbackAsDoubles) {
  ASSERT_EQ(Qo_Vz5LE5A_53_GetSampleReport(1, 2, 1), 1u);
  // The return value covers only the acknowledgement. The report arrives later as its own message,
  // so the test pumps until it is there.
  ASSERT_TRUE(Client::PumpUntil([] { return !Client::Received(0x0110).empty(); }));
  const auto report = Client::Received(0x0110).front();
  // Two doubles starting at byte 44 end at 44 + 2 * 8 = 60, which keeps both reads below inside
  // the report.
  ASSERT_GE(report.size(), 60u);
  const auto sample = [&](std::size_t i) {
    return std::bit_cast<double>(qo::wire::GetU64BE(report.data() + 44 + 8 * i));
  };
  EXPECT_EQ(sample(0), 30.0);
  EXPECT_EQ(sample(1), -60.0);
}

TEST_F(PoeE2eTest, AnEepromReadFillsTheFamilysImage) {
  // The image is a global that outlives a single test, so it is zeroed to keep old contents from
  // passing as a fresh read.
  std::fill_n(Vz5LE5A_53_eeprom_93c56, 256, 0);
  ASSERT_EQ(Qo_Vz5LE5A_53_93C56_Read(1, 2, 1), 1u);
  const auto expected = qoemu::DefaultEeprom(43, qoemu::PortAddress{1, 2, 1});
  ASSERT_TRUE(Client::PumpUntil([&] { return Vz5LE5A_53_eeprom_93c56[76] == expected[76]; }));
  EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + 256, Vz5LE5A_53_eeprom_93c56));
}

TEST_F(PoeE2eTest, TheGroupTesterWaitsForEachHeldMember) {
  ASSERT_EQ(Qo_SetupGroup(1, 0x3, 0, 0, 0, 5), 1u);
  // Clearing after the group is set up leaves only the configuration command to count: one packet
  // must serve both members, ports 1 and 2 of slot 2.
  emulator_->recorder().Clear();
  EXPECT_EQ(Qo_Jc_PoE_SetConfiguration(5, VzPoE_CONFIGURATION_T{}), 1u);
  EXPECT_EQ(emulator_->recorder().Count(qoemu::WithCommand(0xB1)), 1u);
  // Group 9 was not set up in this test, so the call has to fail.
  EXPECT_EQ(Qo_Jc_PoE_StartLoading(9), 0u);
}

TEST_F(PoeE2eTest, ALostStartAcknowledgementIsConfirmedByTheRequery) {
  qoemu::FaultRule drop;
  drop.command = 0x04;
  drop.port = qoemu::PortAddress{1, 5, 1};
  // One use only: the second 0x04 packet gets its answer, which lets the call still return 1.
  drop.count = 1;
  emulator_->AddFault(drop);
  emulator_->recorder().Clear();
  EXPECT_EQ(Qo_Fy500GG_StartTxPkt(1, 5, 1, Wq_STARTTX_T{}), 1u);
  // The start and one re-query.
  EXPECT_EQ(emulator_->recorder().Count(qoemu::WithCommand(0x04)), 2u);
}

}  // namespace
