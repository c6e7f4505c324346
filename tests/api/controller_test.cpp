// The chassis-controller families against a loopback peer. Expected bytes are copied by hand
// from the packet descriptions.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "command_peer.h"
#include "controller_command.h"
#include "core_state.h"
#include "qo/platform/timing.h"
#include "qoapi.h"

namespace qo::api {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One chassis per controller model; chassis 1 also has a module.
const std::initializer_list<qo::test::PortEntry> kTable = {
    {1, 1, 1, 49, 0},  {1, 2, 1, 54, 2},   {2, 18, 1, 48, 0}, {3, 1, 1, 95, 0},  {4, 1, 1, 200, 0}, {5, 1, 1, 47, 0},
    {6, 1, 1, 51, 0},  {7, 1, 1, 128, 0},  {8, 18, 1, 50, 0}, {9, 18, 1, 129, 0}, {10, 1, 1, 96, 0}};

// Runs each test against its own CommandPeer, which acknowledges whatever it gets unless a test
// says otherwise. Families that wait for the acknowledgement are checked with Last, the others
// with NextPacket.
class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Acknowledgement waits of 400 ms: room for a loaded machine.
    qo::platform::SetTimeScale(0.1);
    // Comes before the peer, whose constructor puts the port table into Core and opens the command
    // connection.
    Qo_SYS_Init(nullptr, 0);
    peer_ = std::make_unique<qo::test::CommandPeer>(kTable);
  }
  void TearDown() override {
    peer_.reset();
    // The hook's context may point to a local of the finished test, so it is removed here.
    Qo_SYS_SetMessageHook(nullptr, nullptr);
  }
  // Valid after a call that waited for its acknowledgement, because the peer records a packet
  // before it answers. At least one packet must have been received.
  Bytes Last() const { return peer_->Packets().back(); }
  // The no-wait families return before the peer has read the packet.
  Bytes NextPacket(std::size_t before) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (peer_->Count() <= before && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The count taken before the call is the index of the packet that call sends. The result is
    // empty if none arrives within five seconds.
    return peer_->Count() > before ? peer_->Packets()[before] : Bytes{};
  }
  // The range must lie within b; nothing checks it here.
  static Bytes Slice(const Bytes& b, std::size_t from, std::size_t n) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(from + n));
  }
  void SetSequence(std::uint32_t value) {
    // Counts up from a reset, so SetSequence(7) makes the next packet carry 7.
    Core().sequence.Reset();
    for (std::uint32_t i = 0; i < value; ++i) Core().sequence.Next();
  }
  std::unique_ptr<qo::test::CommandPeer> peer_;
};

TEST_F(ControllerTest, GlobalStartTxOfTheThirtyTwoBitForm) {
  SetSequence(7);
  ASSERT_EQ(Qo_Vz5S73_GlobalCmd_StartTx(1, 3), 1u);
  // The command 0x00A1 comes first, then the sequence number 7 at offset 4, card type 49 (0x31) at
  // 8, the length 60 (0x3C) at 12, and chassis, slot and port from 20 to 23.
  Bytes expected = {0x00, 0xA1, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x31, 0x00, 0x01,
                    0x00, 0x3C, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01};
  expected.resize(60, 0);
  // The mask 3 is a big-endian 32-bit word at offsets 28 to 31.
  expected[31] = 0x03;
  EXPECT_EQ(Last(), expected);
}

TEST_F(ControllerTest, SixtyFourBitAndTwoWordForms) {
  const std::uint64_t mask = (1ULL << 1) | (1ULL << 32);
  ASSERT_EQ(Qo_Vz5S6G_GlobalCmd_StartTx(2, mask), 1u);
  Bytes p = Last();
  EXPECT_EQ(p.size(), 84u);
  EXPECT_EQ(p[22], 18);
  EXPECT_EQ(p[23], 1);
  // Bit 32 of the mask is the lowest bit of the high word, which goes first; bit 1 gives the 2 in
  // the low word.
  EXPECT_EQ(Slice(p, 28, 8), (Bytes{0, 0, 0, 1, 0, 0, 0, 2}));
  ASSERT_EQ(Qo_Vz5S6G_GlobalCmd_PauseTx(2, mask), 1u);
  EXPECT_EQ(Last().size(), 60u);
  EXPECT_EQ(Last()[13], 60);

  ASSERT_EQ(Qo_Vz9S9GS_GlobalCmd_StartTx(3, 5, 1), 1u);
  p = Last();
  EXPECT_EQ(p.size(), 60u);
  EXPECT_EQ(p[13], 60);
  EXPECT_EQ(Slice(p, 28, 4), (Bytes{0, 0, 0, 5}));
  // The two-word form leaves a gap: the words start at 28 and 36, whereas the 64-bit form puts its
  // halves side by side.
  EXPECT_EQ(Slice(p, 36, 4), (Bytes{0, 0, 0, 1}));
}

TEST_F(ControllerTest, SingleMediaTypeFillsOneBytePerSelectedGroup) {
  CTRL_SINGLEMEDIA_T single{};
  // Each hex digit of the mask stands for one group. Digit 0 is 1 and digit 5 is F, so bytes 0 and
  // 5 get the media value.
  single.mask = 0x00F00001;
  single.media = 5;
  ASSERT_EQ(Qo_Vz5S73_GlobalCmd_SingleMediaType(1, 1, 1, single), 1u);
  EXPECT_EQ(Slice(Last(), 32, 7), (Bytes{5, 0, 0, 0, 0, 5, 0}));
  // The top digit has no group among the seven bytes, so nothing is filled, yet the command is
  // still sent.
  single.mask = 0xF0000000;
  ASSERT_EQ(Qo_Vz5S73_GlobalCmd_SingleMediaType(1, 1, 1, single), 1u);
  EXPECT_EQ(Slice(Last(), 32, 7), (Bytes(7, 0)));
  EXPECT_EQ(Slice(Last(), 8, 4), (Bytes{0x00, 0x31, 0x00, 0x04}));
}

TEST_F(ControllerTest, RegisterAndCounterCommands) {
  CTRL_COUNTERSTART_T counters{};
  counters.mode = 1;
  counters.option = 9;
  ASSERT_EQ(Qo_Vz5S73_StartCounterStatistics(1, 1, 1, counters), 1u);
  EXPECT_EQ(Slice(Last(), 24, 7), (Bytes{0, 0, 0, 2, 0xFF, 0xEE, 9}));

  ASSERT_EQ(Qo_Vz5S73_ReadPhy(1, 1, 1, 0x0102), 1u);
  // The register goes high byte first, so 0x0102 becomes 1, 2 at offset 26.
  EXPECT_EQ(Slice(Last(), 24, 4), (Bytes{0, 2, 1, 2}));
  const std::size_t before = peer_->Count();
  EXPECT_EQ(Qo_Vz5S73_ReadPhy(1, 2, 1, 0x0102), 0u);  // a module port is no controller
  EXPECT_EQ(peer_->Count(), before);
  ASSERT_EQ(Qo_Vz5S73_WritePhy(1, 1, 1, 3, 0xABCD), 1u);
  EXPECT_EQ(Slice(Last(), 24, 6), (Bytes{0, 4, 0, 3, 0xAB, 0xCD}));

  CTRL_DBGREAD_T debug{};
  debug.reg = 0x11223344;
  ASSERT_EQ(Qo_Vz5S73_DBGRead(1, 1, 1, debug), 1u);
  // Unlike the PHY values, this register goes low byte first.
  EXPECT_EQ(Slice(Last(), 24, 4), (Bytes{0x44, 0x33, 0x22, 0x11}));
}

TEST_F(ControllerTest, ReadPhyAddressDependsOnThePort) {
  // Port 2 of the controller's chassis carries no controller; use the Tgh533's any-port lookup.
  ASSERT_EQ(Qo_Tgh533_ReadPhy(4, 7, 0xFF, 1), 1u);
  const Bytes p = NextPacket(0);
  EXPECT_EQ(p[22], 7);     // the slot that was passed
  EXPECT_EQ(p[23], 0xFF);  // and port 0xFF
  EXPECT_EQ(Slice(p, 24, 2), (Bytes{0, 18}));
}

TEST_F(ControllerTest, FanModeRefusesAfterTakingASequenceNumber) {
  const std::uint32_t seq = Core().sequence.Peek();
  EXPECT_EQ(Qo_Vz5S73_FanMode(1, 1, 1, 2), 0u);
  EXPECT_EQ(peer_->Count(), 0u);
  // The refused mode 2 uses up a sequence number although no packet goes out, which leaves a gap
  // in the numbering.
  EXPECT_EQ(Core().sequence.Peek(), seq + 1);
  ASSERT_EQ(Qo_Vz5S73_FanMode(1, 1, 1, 1), 1u);
  EXPECT_EQ(Slice(Last(), 24, 6), (Bytes{0, 1, 0, 0, 0xFF, 0xFF}));
}

TEST_F(ControllerTest, EepromWriteWordCountsAndForms) {
  // Every byte equals its own index, so the expected data shows which offsets were copied.
  for (std::size_t i = 0; i < 256; ++i) Vz5S73_eeprom_93c56[i] = static_cast<std::uint8_t>(i);
  // Offset and count are in 16-bit words. The EEPROM has 128 of them, so 20 words from word 120
  // are cut to 8, bytes 240 to 255.
  ASSERT_EQ(Qo_Vz5S73_93C56_Write(1, 1, 1, 120, 20), 1u);
  Bytes p = Last();
  EXPECT_EQ(p.size(), 286u);
  EXPECT_EQ(Slice(p, 24, 6), (Bytes{0, 0, 0, 120, 0, 8}));
  EXPECT_EQ(Slice(p, 30, 4), (Bytes{240, 241, 242, 243}));
  EXPECT_EQ(p[30 + 15], 255);
  EXPECT_EQ(p[30 + 16], 0);
  const std::size_t before = peer_->Count();
  // Word 128 lies just past the end, so the call fails before sending.
  EXPECT_EQ(Qo_Vz5S73_93C56_Write(1, 1, 1, 128, 1), 0u);
  EXPECT_EQ(peer_->Count(), before);

  for (std::size_t i = 0; i < 256; ++i) Tgh533_eeprom_93c56[i] = static_cast<std::uint8_t>(i);
  std::size_t sent = peer_->Count();
  ASSERT_EQ(Qo_Tgh533_93C56_Write(4, 1, 1, 2, 3), 1u);  // host-order form
  p = NextPacket(sent);
  EXPECT_EQ(p.size(), 60u);
  EXPECT_EQ(p[13], 60);
  // Offset 2 and count 3 go low byte first here, followed by the three words at bytes 4 to 9.
  EXPECT_EQ(Slice(p, 24, 12), (Bytes{0, 0, 2, 0, 3, 0, 4, 5, 6, 7, 8, 9}));

  sent = peer_->Count();
  ASSERT_EQ(Qo_Vz5S31_93C56_Write(5, 1, 1, 0, 1), 1u);  // 0xFF lead
  EXPECT_EQ(Slice(NextPacket(sent), 24, 2), (Bytes{0xFF, 0xFF}));
  // The extra bank argument takes the two lead bytes, high byte first.
  ASSERT_EQ(Qo_Vz5S6G_93C56_Write(2, 18, 1, 0x0102, 0, 1), 1u);  // bank
  EXPECT_EQ(Slice(Last(), 24, 2), (Bytes{1, 2}));
}

TEST_F(ControllerTest, EepromReadForms) {
  ASSERT_EQ(Qo_Vz5S73_93C56_Read(1, 1, 1), 1u);
  Bytes p = Last();
  EXPECT_EQ(p.size(), 60u);
  EXPECT_EQ(Slice(p, 24, 20), Bytes(20, 0xFF));
  EXPECT_EQ(Slice(p, 44, 2), (Bytes{0xFF, 0xEE}));
  ASSERT_EQ(Qo_Vz5S6G_93C56_Read(2, 18, 1, 0x0304), 1u);
  EXPECT_EQ(Slice(Last(), 24, 4), (Bytes{3, 4, 0xFF, 0xFF}));
  const std::size_t sent = peer_->Count();
  ASSERT_EQ(Qo_Tgh533_93C56_Read(4, 1, 1), 1u);
  EXPECT_EQ(Slice(NextPacket(sent), 24, 6), (Bytes{0, 0, 0, 0, 0xFF, 0xFF}));
}

struct ShownText {
  std::string text, caption;
};
void CaptureMessage(const char* text, const char* caption, void* context) {
  *static_cast<ShownText*>(context) = {text, caption};
}

TEST_F(ControllerTest, EepromSetDataAndShowData) {
  std::memset(Vz5S73L_eeprom_93c56, 0, 256);
  // The last word is 127. The all-zero dump below also shows that this refused write left the
  // buffer alone.
  EXPECT_EQ(Qo_Vz5S73L_93C56_SetData(0, 0, 0, 128, 0x1234), 0u);
  ShownText shown;
  Qo_SYS_SetMessageHook(CaptureMessage, &shown);
  EXPECT_EQ(Qo_Vz5S73L_93C56_ShowData(), 1u);
  std::string line;
  for (int i = 0; i < 16; ++i) line += "00 ";
  std::string zeros;
  // Each of the 16 rows starts with a newline and ends with a space.
  for (int i = 0; i < 16; ++i) zeros += "\n" + line;
  EXPECT_EQ(shown.text, zeros);
  EXPECT_EQ(shown.caption, "Vz5S73L");
  // Slot, chassis and port 0 match no controller, but the call still succeeds because it changes
  // the local buffer and sends nothing.
  EXPECT_EQ(Qo_Vz5S73L_93C56_SetData(0, 0, 0, 127, 0x1234), 1u);
  EXPECT_EQ(Vz5S73L_eeprom_93c56[254], 0x12);
  EXPECT_EQ(Vz5S73L_eeprom_93c56[255], 0x34);
  Qo_Vz5S73L_93C56_ShowData();
  EXPECT_EQ(shown.text.substr(shown.text.size() - 6), "12 34 ");
  EXPECT_EQ(peer_->Count(), 0u);
}

TEST_F(ControllerTest, DownloadCarriesThePathAndRefusesAnUnterminatedOne) {
  CTRL_DOWNLOAD_T d{};
  std::strcpy(d.path, "a.bin");
  // Fills the space after the terminator at index 5, so that copying the whole array instead of
  // the string would show up at byte 30.
  std::memset(d.path + 6, 'x', sizeof d.path - 6);
  ASSERT_EQ(Qo_Vz5S73_DownLoadFW(1, 1, 1, d), 1u);
  Bytes p = Last();
  EXPECT_EQ(p.size(), 60u);
  EXPECT_EQ(Slice(p, 24, 6), (Bytes{'a', '.', 'b', 'i', 'n', 0}));
  EXPECT_EQ(p[30], 0);  // nothing past the NUL

  ASSERT_EQ(Qo_Vz5S6G_DownLoadPROM(2, 18, 1, d), 1u);
  // Bytes 10 and 11 tell the download targets apart: 0x0100 for PROM, 1 and 2 for the two FPGA
  // calls.
  EXPECT_EQ(Slice(Last(), 10, 2), (Bytes{0x01, 0x00}));
  ASSERT_EQ(Qo_Vz5S6G_DownLoadFPGA2(2, 18, 1, d), 1u);
  EXPECT_EQ(Slice(Last(), 10, 2), (Bytes{0x00, 0x02}));
  // Addressed to the caller's slot and port; the peer answers from there, which is not the
  // controller's record the call waits on.
  EXPECT_EQ(Qo_Vz5S6G_DownLoadFPGA1(2, 5, 3, d), 0u);
  EXPECT_EQ(Slice(Last(), 10, 2), (Bytes{0x00, 0x01}));
  EXPECT_EQ(Slice(Last(), 22, 2), (Bytes{5, 3}));

  // Without a NUL in the array the path has no end. The call must refuse it before it takes a
  // sequence number, unlike FanMode.
  std::memset(d.path, 'y', sizeof d.path);
  const std::uint32_t seq = Core().sequence.Peek();
  const std::size_t before = peer_->Count();
  EXPECT_EQ(Qo_Vz5S73_DownLoadFW(1, 1, 1, d), 0u);
  EXPECT_EQ(peer_->Count(), before);
  EXPECT_EQ(Core().sequence.Peek(), seq);
}

struct Route {
  const char* model;
  std::function<std::uint32_t()> startTx;
  std::uint16_t chassis;
  std::uint8_t slot;
  std::size_t wireLength;
  std::uint8_t cardType;
};

TEST_F(ControllerTest, EveryFamilyRoutesItsStartToItsController) {
  // The three families whose controller sits in slot 18 send the 84-byte start; the others send 60
  // bytes.
  const Route routes[] = {
      {"Tgh533", [] { return Qo_Tgh533_GlobalCmd_StartTx(4, 1); }, 4, 1, 60, 200},
      {"Vz5S31", [] { return Qo_Vz5S31_GlobalCmd_StartTx(5, 1); }, 5, 1, 60, 47},
      {"Vz5S73", [] { return Qo_Vz5S73_GlobalCmd_StartTx(1, 1); }, 1, 1, 60, 49},
      {"Vz5S73L", [] { return Qo_Vz5S73L_GlobalCmd_StartTx(6, 1); }, 6, 1, 60, 51},
      {"Vz5SEP", [] { return Qo_Vz5SEP_GlobalCmd_StartTx(7, 1); }, 7, 1, 60, 128},
      {"Vz5S6G", [] { return Qo_Vz5S6G_GlobalCmd_StartTx(2, 1); }, 2, 18, 84, 48},
      {"Vz5S6GL", [] { return Qo_Vz5S6GL_GlobalCmd_StartTx(8, 1); }, 8, 18, 84, 50},
      {"Vz5SGP", [] { return Qo_Vz5SGP_GlobalCmd_StartTx(9, 1); }, 9, 18, 84, 129},
      {"Vz9S9A", [] { return Qo_Vz9S9A_GlobalCmd_StartTx(10, 1, 0); }, 10, 1, 60, 96},
      {"Vz9S9GS", [] { return Qo_Vz9S9GS_GlobalCmd_StartTx(3, 1, 0); }, 3, 1, 60, 95},
  };
  for (const Route& r : routes) {
    SCOPED_TRACE(r.model);
    const std::size_t before = peer_->Count();
    ASSERT_EQ(r.startTx(), 1u);
    // Some of these families return before the peer has read the packet, so Last could still show
    // the previous one.
    const Bytes p = NextPacket(before);
    EXPECT_EQ(p.size(), r.wireLength);
    EXPECT_EQ(Slice(p, 8, 4), (Bytes{0, r.cardType, 0, 1}));
    EXPECT_EQ(Slice(p, 20, 4), (Bytes{0, static_cast<std::uint8_t>(r.chassis), r.slot, 1}));
  }
}

TEST_F(ControllerTest, AFamilyCallOnAChassisOfAnotherModelSendsNothing) {
  const std::uint32_t seq = Core().sequence.Peek();
  EXPECT_EQ(Qo_Vz5S73_GlobalCmd_StartTx(6, 1), 0u);  // chassis 6 has a Vz5S73L
  EXPECT_EQ(Qo_Vz5S6G_GlobalCmd_StartTx(1, 1), 0u);
  // Slot 18 of chassis 2 does hold a controller, but one of another family.
  EXPECT_EQ(Qo_Vz5S73_BoardStatus(2, 18, 1), 0u);
  EXPECT_EQ(peer_->Count(), 0u);
  EXPECT_EQ(Core().sequence.Peek(), seq);
  Qo_SYS_StopProcess();
  EXPECT_EQ(Qo_Vz5S73_GlobalCmd_StartTx(1, 1), 0u);
  EXPECT_EQ(peer_->Count(), 0u);
  Qo_SYS_Init_API();
}

TEST_F(ControllerTest, LostFirstAcknowledgementIsRetriedWithTheSamePacket) {
  int seen = 0;
  // Stays mute for the first packet and acknowledges from the second on.
  peer_->SetAcknowledge([&seen](const Bytes&) { return ++seen >= 2; });
  EXPECT_EQ(Qo_Vz5S73_GlobalCmd_ClearTS(1, 0xFF), 1u);
  const auto packets = peer_->Packets();
  ASSERT_EQ(packets.size(), 2u);
  // Equal bytes include the sequence number, so a retry must not take a new one.
  EXPECT_EQ(packets[0], packets[1]);
  // Zero means the port no longer waits for a reply. Index 0 is the first table entry, the
  // controller of chassis 1.
  EXPECT_EQ(Core().ports[0].ackcmdid, 0);
}

TEST_F(ControllerTest, NoWaitFamilySucceedsOnceSentAndLeavesThePortArmed) {
  peer_->SetAcknowledge([](const Bytes&) { return false; });
  EXPECT_EQ(Qo_Vz5S31_GlobalCmd_StartTx(5, 1), 1u);
  EXPECT_FALSE(NextPacket(0).empty());
  // 0x80A1 is the reply to command 0x00A1 (0x8000 | command), which the port still expects.
  EXPECT_EQ(Core().ports[static_cast<std::size_t>(Core().ports.FindPortIndex(5, 1, 1))].ackcmdid, 0x80A1);
  EXPECT_EQ(Qo_Vz5S73_GlobalCmd_StartTx(1, 1), 0u);  // waiting family: three tries
  // One packet from the family that does not wait plus three tries from the one that does.
  EXPECT_EQ(peer_->Count(), 4u);
}

TEST_F(ControllerTest, StartPauseForAPortStillBeingStartedIsBounded) {
  // Index 1 is the second table entry, the module in slot 2 of chassis 1.
  PortRecord& module = Core().ports[1];
  module.cmd_sent = 1;
  module.cmd_done = 0;  // never finishes
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Qo_Vz5S73_GlobalCmd_StartTx(1, 1), 1u);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // At scale 0.1 ScaledMs(100) is 10, so ten steps take about 100 ms; one millisecond is allowed
  // for rounding. Returning at all shows that the pause ends although cmd_done stays 0.
  EXPECT_GE(elapsed, std::chrono::milliseconds(10 * qo::platform::ScaledMs(100) - 1));
  EXPECT_EQ(module.cmd_done, 0);  // the pause changes no flag
}

}  // namespace
}  // namespace qo::api
