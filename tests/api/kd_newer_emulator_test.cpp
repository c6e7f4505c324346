// The newer Kd families through the shared library against the emulator: one chassis with a
// module of each of the eight families, port 1 of each slot held by this client, port 2 by
// another client.
#include <chrono>
#include <cstring>
#include <vector>

#include "kd_emulator_fixture.h"

namespace {

using qo::test::FamilyModule;
using qo::test::ImageFor;
using qo::test::LibraryClient;
using Bytes = std::vector<std::uint8_t>;

// Each row gives a family's name, card type, slot, image, image size in bytes and two of its
// functions. Six families have a 1024-byte image, the Kd617 pair 256 bytes. The slots must agree
// with the reservations made in SetUp and with the slot constants below.
const FamilyModule kModules[] = {
    {"Kd647", 87, 2, Kd647_eeprom_93c56, 1024, &Qo_Kd647_ClearTimeStampID, &Qo_Kd647_93C56_Read},
    {"Kd647L", 101, 3, Kd647L_eeprom_93c56, 1024, &Qo_Kd647L_ClearTimeStampID, &Qo_Kd647L_93C56_Read},
    {"Kd6675", 84, 4, Kd6675_eeprom_93c56, 1024, &Qo_Kd6675_ClearTimeStampID, &Qo_Kd6675_93C56_Read},
    {"Kd6675L", 100, 5, Kd6675L_eeprom_93c56, 1024, &Qo_Kd6675L_ClearTimeStampID, &Qo_Kd6675L_93C56_Read},
    {"Kd667", 88, 6, Kd667_eeprom_93c56, 1024, &Qo_Kd667_ClearTimeStampID, &Qo_Kd667_93C56_Read},
    {"Kd667L", 102, 7, Kd667L_eeprom_93c56, 1024, &Qo_Kd667L_ClearTimeStampID, &Qo_Kd667L_93C56_Read},
    {"Kd617", 89, 8, Kd617_eeprom_93c56, 256, &Qo_Kd617_ClearTimeStampID, &Qo_Kd617_93C56_Read},
    {"Kd617L", 103, 9, Kd617L_eeprom_93c56, 256, &Qo_Kd617L_ClearTimeStampID, &Qo_Kd617L_93C56_Read},
};
// These repeat slots from the table above for the tests that name a family's functions directly. A
// slot moved in the table must be moved here too.
constexpr std::uint8_t kKd647Slot = 2, kKd6675Slot = 4, kKd667Slot = 6, kKd617LSlot = 9;

// The two nonzero words hold eight bytes, one per module, each with its lowest bit set for port 1.
// A module added to the table needs a byte of its own here, or the commands that need a
// reservation are refused on it.
class KdNewerEmulatorTest : public qo::test::KdEmulatorTest {
 protected:
  // Port 1 of slots 2 to 9.
  void SetUp() override { StartChassis(kModules, {0x01010101, 0x01010101, 0, 0}); }
};

TEST_F(KdNewerEmulatorTest, EveryFamilysCommandOnItsHeldPort) { ExpectEveryFamilyServedOnItsHeldPort(kModules); }

TEST_F(KdNewerEmulatorTest, ReadFillsTheFamilysImageAfterTheSettle) {
  // The images are globals that outlive a test. Without the clearing, contents left by an earlier
  // read could satisfy the comparison below before a report has come in.
  for (const FamilyModule& m : kModules) std::memset(m.image, 0, m.imageBytes);
  for (const FamilyModule& m : kModules) {
    SCOPED_TRACE(m.name);
    const auto start = std::chrono::steady_clock::now();
    // The clock runs around this call alone, so the wait measured is the one inside the read
    // function. The limit of 95 ms leaves 5 ms of slack under the nominal 100.
    ASSERT_EQ(m.read(1, m.slot, 1), 1u);
    // 1000 ms, scaled by 0.1.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(95));
    const Bytes expected = ImageFor(m);
    // A return of 1 does not mean that the image is filled. The contents arrive with a later
    // report, so the test pumps until all bytes of the image match.
    EXPECT_TRUE(LibraryClient::PumpUntil([&] { return Bytes(m.image, m.image + m.imageBytes) == expected; }));
  }
}

TEST_F(KdNewerEmulatorTest, MaskWriteThenReadRoundTrips) {
  // The pattern gives neighbouring bytes different values, so shifted data shows: byte 0 is 0xA0,
  // byte 1 is 0xA7, byte 2 is 0xAE.
  for (std::size_t i = 0; i < 1024; ++i) Kd667_eeprom_93c56[i] = static_cast<std::uint8_t>(0xA0 ^ (i * 7));
  // A copy is needed because the same global is the source of the write and the target of the
  // read, and it is cleared in between.
  const Bytes written(Kd667_eeprom_93c56, Kd667_eeprom_93c56 + 1024);
  KdFamily_EEPROMMASK_T mask{};
  std::memset(mask.mask, 0xFF, sizeof mask.mask);
  ASSERT_EQ(Qo_Kd667_93C56_Write(1, kKd667Slot, 1, mask), 1u);
  qoemu::PortSnapshot snap;
  ASSERT_TRUE(emulator_->Snapshot({1, kKd667Slot, 1}, &snap));
  // The emulator's own EEPROM is checked before the read, so a failed write is told apart from a
  // failed read.
  EXPECT_EQ(snap.config.eeprom, written);
  // Once the image is zero, a match with the written bytes can come only from the read.
  std::memset(Kd667_eeprom_93c56, 0, 1024);
  ASSERT_EQ(Qo_Kd667_93C56_Read(1, kKd667Slot, 1), 1u);
  EXPECT_TRUE(
      LibraryClient::PumpUntil([&] { return Bytes(Kd667_eeprom_93c56, Kd667_eeprom_93c56 + 1024) == written; }));
}

TEST_F(KdNewerEmulatorTest, PromDownloadAndNicModeNeedThisClientsReservation) {
  KdFamily_DOWNLOAD_T download{};
  std::strcpy(download.text, "prom.bin");
  const KdFamily_NICSET_T set{};
  EXPECT_EQ(Qo_Kd647_DownLoadPROM(1, kKd647Slot, kOtherClientsPort, download), 0u);
  EXPECT_EQ(Qo_Kd617L_NICModeSet(1, kKd617LSlot, kOtherClientsPort, set), 0u);
  EXPECT_EQ(Qo_Kd6675_NICModeStopSend(1, kKd6675Slot, kOtherClientsPort), 0u);
  // The counts are taken before the accepted calls below, which send the same two commands.
  // NICModeSet and NICModeStopSend both travel as 0x28, so one count covers both refusals.
  EXPECT_EQ(emulator_->recorder().Count(qoemu::WithCommand(0x0E)), 0u);
  EXPECT_EQ(emulator_->recorder().Count(qoemu::WithCommand(0x28)), 0u);
  // On a held port they go out.
  EXPECT_EQ(Qo_Kd647_DownLoadPROM(1, kKd647Slot, 1, download), 1u);
  EXPECT_EQ(Qo_Kd617L_NICModeSet(1, kKd617LSlot, 1, set), 1u);
}

// The end of the first run must not be taken for the end of the second. That is why the loop runs
// twice: in run 2 the check before the stop must again give 0, although an end was already seen in
// run 1.
TEST_F(KdNewerEmulatorTest, CheckTxEndWaitsForThisRunsEnd) {
  KdModule_STARTTX_T start{};
  // The count is so large that the run cannot finish by itself, so the stop is what ends it.
  start.pktcnt = 1'000'000'000'000ULL;  // far longer than the test
  start.flag = 1;                       // at once
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(Qo_Kd6675_StartTxPkt(1, kKd6675Slot, 1, start), 1u);
    EXPECT_EQ(Qo_Kd6675_CheckTxEnd(1, kKd6675Slot, 1, 1), 0);
    ASSERT_EQ(Qo_Kd6675_StopTxPkt(1, kKd6675Slot, 1), 1u);
    EXPECT_EQ(Qo_Kd6675_CheckTxEnd(1, kKd6675Slot, 1, 30), 1);
  }
}

}  // namespace
