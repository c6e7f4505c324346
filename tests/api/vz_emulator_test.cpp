// The Vz families against the emulator: a command of every family on a held port, the end
// of transmission of two runs in a row, every transmit-stream format, and a download on a
// port another client holds.
#include <chrono>
#include <cstring>

#include "emulator_session.h"
#include "qo/wire/slot_port_mask.h"

namespace qo::api {
namespace {

using Clock = std::chrono::steady_clock;

// The cast drops fractions, so 299.9 ms counts as 299.
long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

struct Family {
  const char* name;
  std::uint8_t slot;
  std::uint8_t cardType;
};
// One slot per Vz traffic model, two ports each.
constexpr Family kFamilies[] = {{"Vz5535", 2, 1},     {"Vz5937", 3, 2},    {"Vz5937G", 4, 3},  {"Vz55L6", 5, 8},
                                {"Vz59L0", 6, 9},     {"Vz59L0G", 7, 10},  {"Vz55R0", 8, 21},  {"Vz55R0F", 9, 29},
                                {"Vz59R5", 10, 23},   {"Vz59R5G", 11, 33}, {"Vz56L7", 12, 18}, {"Vz56L7A", 13, 41},
                                {"Vz56L7CX0", 14, 22}};

class VzEmulatorTest : public qo::test::EmulatorSession {
 protected:
  // Every module gets two ports. SetUp locks port 1 of each, which leaves port 2 free to be given
  // to another client.
  qoemu::ChassisConfig Chassis() const override {
    std::vector<qoemu::ModuleSpec> modules;
    for (const Family& f : kFamilies) modules.push_back({f.slot, f.cardType, 2});
    return qoemu::MakeChassis(1, 49, modules);
  }
  // The base class sets up the session first. One call then locks port 1 of every slot through the
  // mask, and the local table must show each as held by this client before a test sends commands
  // to it.
  void SetUp() override {
    EmulatorSession::SetUp();
    qo::wire::SlotPortMask mask;
    for (const Family& f : kFamilies) mask.Select(f.slot, 1);
    ASSERT_EQ(Qo_LockPortStatus(1, mask.words[0], mask.words[1], mask.words[2], mask.words[3]), 1u);
    for (const Family& f : kFamilies) ASSERT_EQ(Port(1, f.slot, 1).lock_state, kLockedByMe) << f.name;
  }
  std::size_t Recorded(std::uint16_t command) const { return emulator_->recorder().Count(qoemu::WithCommand(command)); }
};

TEST_F(VzEmulatorTest, EveryFamilysCommandOnAHeldPortIsAcknowledged) {
  struct Case {
    const char* name;
    // The lambdas capture nothing, so they convert to plain function pointers and calls with
    // different arguments fit in one table.
    std::uint32_t (*call)();
  };
  const Case cases[] = {
      {"Vz5535 read counters", [] { return Qo_Vz5535_ReadCounterStatistics(1, 2, 1); }},
      {"Vz5937 media type", [] { return Qo_Vz5937_MediaType(1, 3, 1, 11); }},
      {"Vz5937G stream counters", [] { return Qo_Vz5937G_ReadStreamCounter(1, 4, 1); }},
      {"Vz55L6 link status", [] { return Qo_Vz55L6_LinkStatus(1, 5, 1); }},
      {"Vz59L0 group id", [] { return Qo_Vz59L0_GetGroupID(1, 6, 1); }},
      {"Vz59L0G board status", [] { return Qo_Vz59L0G_BoardStatus(1, 7, 1); }},
      {"Vz55R0 clear counters", [] { return Qo_Vz55R0_ClearCounterStatistics(1, 8, 1); }},
      {"Vz55R0F stop capture", [] { return Qo_Vz55R0F_StopRxCapture(1, 9, 1); }},
      {"Vz59R5 time stamp", [] { return Qo_Vz59R5_SetTimeStamp(1, 10, 1, 5); }},
      {"Vz59R5G ARP replies", [] { return Qo_Vz59R5G_StopAutoARPReply(1, 11, 1); }},
      {"Vz56L7 trailer", [] { return Qo_Vz56L7_GetRxXTrailer(1, 12, 1); }},
      {"Vz56L7A matrix", [] { return Qo_Vz56L7A_RM_StopTxPkt(1, 13, 1); }},
      {"Vz56L7CX0 stop", [] { return Qo_Vz56L7CX0_StopTxPkt(1, 14, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A failure is noted and the loop goes on, so one run reports every family that fails, by
    // name.
    EXPECT_EQ(c.call(), 1u);
  }
}

TEST_F(VzEmulatorTest, CheckTxEndWaitsForThisRunsEndReportTwoRunsInARow) {
  constexpr std::uint32_t kRunMs = 300;
  // The emulator reports the end of transmission 300 ms after a start. The second run shows
  // whether a report left over from the first would be taken for the new one.
  emulator_->SetModeStartDuration(kRunMs);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const auto start = Clock::now();
    ASSERT_EQ(Qo_Vz5937_StartTxPkt(1, 3, 1, 1), 1u);
    // The flag must read 0 right after the start; otherwise the check below could return at once
    // on the old report.
    EXPECT_EQ(Port(1, 3, 1).txend, 0);  // the previous run's report does not count
    EXPECT_EQ(Qo_Vz5937_CheckTxEnd(1, 3, 1, 20), 1);
    // Allows 20 ms of slack, so at least 280 ms must have passed since just before the start.
    EXPECT_GE(MsSince(start), static_cast<long long>(kRunMs) - 20);
  }
  // The A2 start (the whole mode) starts the module as well.
  ASSERT_EQ(Qo_Vz55L6_StartTxPkt(1, 5, 1, 0x10001), 1u);
  EXPECT_EQ(Qo_Vz55L6_CheckTxEnd(1, 5, 1, 20), 1);
  // A stop ends a long run early.
  emulator_->SetModeStartDuration(60000);
  ASSERT_EQ(Qo_Vz56L7A_StartTxPkt(1, 13, 1, 1), 1u);
  ASSERT_EQ(Qo_Vz56L7A_StopTxPkt(1, 13, 1), 1u);
  EXPECT_EQ(Qo_Vz56L7A_CheckTxEnd(1, 13, 1, 20), 1);
}

TEST_F(VzEmulatorTest, EveryTransmitFormatIsAcknowledged) {
  // The structures start out zeroed, and only the lengths a format needs are filled in. The
  // argument type selects the FillTxPkt overload for each format.
  Vz_FILLTXPKT_T basic{};
  basic.frame_length = 60;
  Vz_FILLTXPKTEXT_T extended{};
  extended.frame_length = 60;
  Vz_FILLTXPKTGRP_T group{};
  Vz_FILLTXPKTGRP2_T group2{};
  Vz_FILLTXPKTSTR_T stream{};
  std::fill(std::begin(stream.frame_size), std::end(stream.frame_size), std::uint16_t{64});
  stream.frame_length = 60;
  Vz_FILLTXPKT10G_T tenG{};
  tenG.frame_length = 1514;
  Vz_FILLTXPKT10GX_T tenGX{};
  tenGX.base.frame_length = 64;
  EXPECT_EQ(Qo_Vz5535_FillTxPkt(1, 2, 1, basic), 1u);
  EXPECT_EQ(Qo_Vz5937G_FillTxPkt(1, 4, 1, extended), 1u);
  EXPECT_EQ(Qo_Vz55L6_FillTxPkt(1, 5, 1, group), 1u);
  EXPECT_EQ(Qo_Vz59L0_FillTxPkt(1, 6, 1, group2), 1u);
  EXPECT_EQ(Qo_Vz59R5G_FillTxPkt(1, 11, 1, stream), 1u);
  EXPECT_EQ(Qo_Vz56L7CX0_FillTxPkt(1, 14, 1, tenG), 1u);
  EXPECT_EQ(Qo_Vz56L7_FillTxPkt(1, 12, 1, tenGX), 1u);
  // All seven formats travel under the same command, and each call sends it exactly once.
  EXPECT_EQ(Recorded(0x03), 7u);
}

TEST_F(VzEmulatorTest, DownloadOnAnotherClientsPortSendsNothing) {
  emulator_->SetPortOwner({1, 2, 2}, qoemu::kPhantomClient);
  // The change of owner reaches the local port table as a message, so the test waits until the
  // table shows it. A download tried earlier could still find the port free.
  ASSERT_TRUE(qo::test::PumpUntil([&] { return Port(1, 2, 2).lock_state == kLockedByOther; }));
  Vz_DOWNLOAD_T image{};
  std::strcpy(image.name, "vz5535.bin");
  EXPECT_EQ(Qo_Vz5535_DownLoadFW(1, 2, 2, image), 0u);
  EXPECT_EQ(Qo_Vz5535_DownLoadFPGA(1, 2, 2, image), 0u);
  // The 0 results alone would not show that nothing was sent, so the emulator's record is checked
  // for both download commands.
  EXPECT_EQ(Recorded(0x0E) + Recorded(0x24), 0u);
  // The same image on port 1, which this client holds, goes through and is recorded once. The
  // refusals above therefore come from the port's owner and not from the image.
  EXPECT_EQ(Qo_Vz5535_DownLoadFW(1, 2, 1, image), 1u);
  EXPECT_EQ(Recorded(0x0E), 1u);
}

}  // namespace
}  // namespace qo::api
