// The Kd families through the shared library against the emulator: one chassis with a module
// of every family, port 1 of each slot (and port 3 of the Kd4W7) held by this client.
#include <cstring>
#include <vector>

#include "kd_emulator_fixture.h"

namespace {

using qo::test::FamilyModule;
using qo::test::ImageFor;
using qo::test::LibraryClient;
using qo::test::PortFunction;
using Bytes = std::vector<std::uint8_t>;

// Each row gives a family's name, card number and slot, its EEPROM image with a size of 256 bytes,
// and the clear and read functions called for it. The slots run from 2 to 15 without a gap, and
// the reservation words in SetUp rely on that.
const FamilyModule kModules[] = {
    {"Kd237", 60, 2, Kd237_eeprom_93c56, 256, &Qo_Kd237_ClearTimeStampID, &Qo_Kd237_93C56_Read},
    {"Kd277", 61, 3, Kd277_eeprom_93c56, 256, &Qo_Kd277_ClearTimeStampID, &Qo_Kd277_93C56_Read},
    {"Kd257", 62, 4, Kd257_eeprom_93c56, 256, &Qo_Kd257_ClearTimeStampID, &Qo_Kd257_93C56_Read},
    {"Kd227", 66, 5, Kd227_eeprom_93c56, 256, &Qo_Kd227_ClearTimeStampID, &Qo_Kd227_93C56_Read},
    {"Kd247", 67, 6, Kd247_eeprom_93c56, 256, &Qo_Kd247_ClearTimeStampID, &Qo_Kd247_93C56_Read},
    {"Kd267", 68, 7, Kd267_eeprom_93c56, 256, &Qo_Kd267_ClearTimeStampID, &Qo_Kd267_93C56_Read},
    {"Kd487", 54, 8, Kd487_eeprom_93c56, 256, &Qo_Kd487_ClearTimeStampID, &Qo_Kd487_93C56_Read},
    {"Kd497", 55, 9, Kd497_eeprom_93c56, 256, &Qo_Kd497_ClearTimeStampID, &Qo_Kd497_93C56_Read},
    {"Kd487L", 57, 10, Kd487L_eeprom_93c56, 256, &Qo_Kd487L_ClearTimeStampID, &Qo_Kd487L_93C56_Read},
    {"Kd427", 52, 11, Kd427_eeprom_93c56, 256, &Qo_Kd427_ClearTimeStampID, &Qo_Kd427_93C56_Read},
    {"Kd427L", 58, 12, Kd427L_eeprom_93c56, 256, &Qo_Kd427L_ClearTimeStampID, &Qo_Kd427L_93C56_Read},
    {"Kd467", 53, 13, Kd467_eeprom_93c56, 256, &Qo_Kd467_ClearTimeStampID, &Qo_Kd467_93C56_Read},
    {"Kd467L", 59, 14, Kd467L_eeprom_93c56, 256, &Qo_Kd467L_ClearTimeStampID, &Qo_Kd467L_93C56_Read},
    {"Kd4W7", 70, 15, Kd4W7_eeprom_93c56, 256, &Qo_Kd4W7_ClearTimeStampID, &Qo_Kd4W7_93C56_Read},
};
// These repeat slots from kModules, so a module moved in the table has to be moved here too.
constexpr std::uint8_t kKd237Slot = 2, kKd227Slot = 5, kKd487LSlot = 10, kKd4W7Slot = 15;

// Each byte of the reservation words is one slot's port mask, lowest byte first and starting at
// slot 2. In the last word, 0x0501, the byte 0x01 gives port 1 of slot 14, and 0x05 (binary 101)
// gives ports 1 and 3 of slot 15.
class KdOlderEmulatorTest : public qo::test::KdEmulatorTest {
 protected:
  // Port 1 of slots 2 to 15 and port 3 of slot 15.
  void SetUp() override { StartChassis(kModules, {0x01010101, 0x01010101, 0x01010101, 0x0501}); }
};

TEST_F(KdOlderEmulatorTest, EveryFamilysCommandOnItsHeldPort) { ExpectEveryFamilyServedOnItsHeldPort(kModules); }

TEST_F(KdOlderEmulatorTest, ReadFillsExactlyTheFamilysImage) {
  // The images are globals that outlive a test, so they are cleared before any of them is
  // compared.
  for (const FamilyModule& m : kModules) std::memset(m.image, 0, 256);
  const Bytes zeros(256, 0);
  // Even rows read port 1 and odd rows the other client's port. The expected image for odd rows is
  // built for port 2, so kOtherClientsPort has to be that port.
  for (std::size_t i = 0; i < std::size(kModules); ++i) {
    const FamilyModule& m = kModules[i];
    SCOPED_TRACE(m.name);
    // Another client's port: the read needs no reservation.
    ASSERT_EQ(m.read(1, m.slot, i % 2 == 0 ? 1 : kOtherClientsPort), 1u);
    const Bytes expected = i % 2 == 0 ? ImageFor(m) : qoemu::DefaultEeprom(m.card, {1, m.slot, 2});
    // A result of 1 from the read is not taken as proof that the image is filled, so the content
    // is waited for separately.
    EXPECT_TRUE(LibraryClient::PumpUntil([&] { return Bytes(m.image, m.image + 256) == expected; }));
    // Only later rows are checked, because earlier ones have already been filled by their own
    // reads. Row 0 checks 13 images and the last row none. A read that wrote into a later family's
    // image would show up here.
    for (std::size_t j = i + 1; j < std::size(kModules); ++j) {
      EXPECT_EQ(Bytes(kModules[j].image, kModules[j].image + 256), zeros) << kModules[j].name;
    }
  }
}

TEST_F(KdOlderEmulatorTest, WriteThenReadRoundTrips) {
  struct Case {
    const char* name;
    std::uint8_t slot;
    std::uint8_t* image;
    std::uint32_t (*setData)(std::uint16_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint16_t);
    std::uint32_t (*write)(std::uint16_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t);
    PortFunction read;
  };
  const Case cases[] = {
      {"one try", kKd237Slot, Kd237_eeprom_93c56, &Qo_Kd237_93C56_SetData, &Qo_Kd237_93C56_Write, &Qo_Kd237_93C56_Read},
      {"three tries", kKd487LSlot, Kd487L_eeprom_93c56, &Qo_Kd487L_93C56_SetData, &Qo_Kd487L_93C56_Write,
       &Qo_Kd487L_93C56_Read},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 128 words of two bytes cover the 256-byte image. The values climb by 5 from 0xA000 to
    // 0xA27B, so no two words are equal and a shifted or swapped word is noticed.
    for (std::uint8_t word = 0; word < 128; ++word) {
      ASSERT_EQ(c.setData(1, c.slot, 1, word, static_cast<std::uint16_t>(0xA000 + word * 5)), 1u);
    }
    // The copy is needed because the image itself is wiped before the read back.
    const Bytes written(c.image, c.image + 256);
    ASSERT_EQ(c.write(1, c.slot, 1, 0, 128), 1u);
    qoemu::PortSnapshot snap;
    // The snapshot is taken without pumping, so the emulator must hold the whole EEPROM by the
    // time the write returns 1.
    ASSERT_TRUE(emulator_->Snapshot({1, c.slot, 1}, &snap));
    EXPECT_EQ(snap.config.eeprom, written);
    // Without this, the comparison after the read would pass on the data left by setData.
    std::memset(c.image, 0, 256);
    ASSERT_EQ(c.read(1, c.slot, 1), 1u);
    EXPECT_TRUE(LibraryClient::PumpUntil([&] { return Bytes(c.image, c.image + 256) == written; }));
  }
}

TEST_F(KdOlderEmulatorTest, CheckTxEndWaitsForThisRunsEnd) {
  struct Case {
    const char* name;
    std::uint8_t slot;
    std::uint32_t (*start)(std::uint16_t, std::uint8_t, std::uint8_t, KdModule_STARTTX_T);
    PortFunction stop;
    int (*checkTxEnd)(std::uint16_t, std::uint8_t, std::uint8_t, std::uint32_t);
  };
  const Case cases[] = {
      {"one try", kKd237Slot, &Qo_Kd237_StartTxPkt, &Qo_Kd237_StopTxPkt, &Qo_Kd237_CheckTxEnd},
      {"three tries", kKd227Slot, &Qo_Kd227_StartTxPkt, &Qo_Kd227_StopTxPkt, &Qo_Kd227_CheckTxEnd},
  };
  KdModule_STARTTX_T start{};
  start.pktcnt = 1'000'000'000'000ULL;  // far longer than the test
  start.flag = 1;                       // at once
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second run is the real check: the first leaves a recorded end behind, and the 0 expected
    // right after the new start holds only if that start has cleared it.
    for (int run = 1; run <= 2; ++run) {
      SCOPED_TRACE(run);
      ASSERT_EQ(c.start(1, c.slot, 1, start), 1u);
      EXPECT_EQ(c.checkTxEnd(1, c.slot, 1, 1), 0);
      ASSERT_EQ(c.stop(1, c.slot, 1), 1u);
      EXPECT_EQ(c.checkTxEnd(1, c.slot, 1, 30), 1);
    }
  }
}

TEST_F(KdOlderEmulatorTest, LostFirstAcknowledgement) {
  // One acknowledgement of command 0x19 is dropped on each port. Kd227 sends again and succeeds,
  // so two commands are recorded; Kd237 gives up after one and returns 0.
  emulator_->AddFault({0x19, qoemu::PortAddress{1, kKd227Slot, 1}, qoemu::FaultAction::kDropAcks, 1, 0});
  emulator_->AddFault({0x19, qoemu::PortAddress{1, kKd237Slot, 1}, qoemu::FaultAction::kDropAcks, 1, 0});
  EXPECT_EQ(Qo_Kd227_ClearTimeStampID(1, kKd227Slot, 1), 1u);
  EXPECT_EQ(Recorded(0x19, kKd227Slot), 2u);
  EXPECT_EQ(Qo_Kd237_ClearTimeStampID(1, kKd237Slot, 1), 0u);
  EXPECT_EQ(Recorded(0x19, kKd237Slot), 1u);
}

TEST_F(KdOlderEmulatorTest, NicModeAndDownloadsNeedThisClientsReservation) {
  const KdSeries_NICSET_T set{};
  KdSeries_DOWNLOAD_T download{};
  std::strcpy(download.text, "image.bin");
  EXPECT_EQ(Qo_Kd227_NICModeSet(1, kKd227Slot, kOtherClientsPort, set), 0u);
  EXPECT_EQ(Qo_Kd227_DownLoadFW(1, kKd227Slot, kOtherClientsPort, download), 0u);
  EXPECT_EQ(Qo_Kd487L_NICModeStopSend(1, kKd487LSlot, kOtherClientsPort), 0u);
  EXPECT_EQ(Qo_Kd237_DownLoadFPGA(1, kKd237Slot, kOtherClientsPort, download), 0u);
  // These counts have to come before the calls on port 1 below, which do reach the emulator.
  // Command 0x28 stands for both the NIC mode set and the stop.
  EXPECT_EQ(emulator_->recorder().Count(qoemu::WithCommand(0x28)), 0u);
  EXPECT_EQ(emulator_->recorder().Count(qoemu::WithCommand(0x0E)), 0u);
  EXPECT_EQ(emulator_->recorder().Count(qoemu::WithCommand(0x24)), 0u);
  // On a held port they go out.
  EXPECT_EQ(Qo_Kd227_NICModeSet(1, kKd227Slot, 1, set), 1u);
  EXPECT_EQ(Qo_Kd227_DownLoadFW(1, kKd227Slot, 1, download), 1u);
}

TEST_F(KdOlderEmulatorTest, Hxe71ConfigNamesPortOneAndIsAnsweredThere) {
  const KdFamily_HXE71CONFIG_T config{};
  // The caller names port 3, yet the packet carries port 1 in byte 23. The result of 1 shows that
  // the answer is accepted from there.
  EXPECT_EQ(Qo_Kd4W7_Hxe71Config(1, kKd4W7Slot, 3, config), 1u);
  const auto sent = emulator_->recorder().Matching(qoemu::WithCommand(0xA6));
  ASSERT_EQ(sent.size(), 1u);  // no second try
  EXPECT_EQ(sent[0].bytes[23], 1);
  EXPECT_EQ(Qo_Kd4W7_GetStatus(1, kKd4W7Slot, 3), 1u);
}

}  // namespace
