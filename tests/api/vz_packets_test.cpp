// The Vz families' packets, one table per group of operations, each operation in the form of
// every template that has its own. Expected bytes are written out by hand from the packet
// descriptions.
#include <cstring>
#include <string>

#include "vz_test_support.h"

namespace qo::test::vz {
namespace {

// Short names for the two bytes that close many of these packets. Which pair ends a packet, FF EE
// or FF FF, differs between the forms and is part of what the tables check.
constexpr std::uint8_t FF = 0xFF, EE = 0xEE;

// `call` is a plain function pointer, so a table entry must be a lambda without captures and has
// to build its arguments inside. Tests that need a prepared local record call ExpectPacket
// directly instead.
struct Case {
  const char* name;
  std::uint32_t (*call)();
  Wire expected;
};

class VzPacketsTest : public VzPeerTest {
 protected:
  // Sends the cases in order over the one connection of the fixture. The trace puts the case's
  // name into a failure message, which would otherwise point at this loop for every table.
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      ExpectPacket(c.call, c.expected);
    }
  }
};

// Compares how the forms read the same argument. In the first form mode 1 goes out as 2 and
// 0x10003 loses its high half and goes out as 3; the second form sends both numbers whole. A stop
// packet is the closing pair alone, and pause and resume are a bare 24-byte header.
TEST_F(VzPacketsTest, TransmitControl) {
  Check({
      {"A1 start maps 1 to 2",
       [] { return Qo_Vz5535_StartTxPkt(1, 2, 1, 1); },
       {0x04, 0, kVz5535, 30, {{24, {0, 0, 0, 2, FF, EE}}}}},
      {"A1 start takes the low half",
       [] { return Qo_Vz5937_StartTxPkt(1, 3, 1, 0x10003); },
       {0x04, 0, kVz5937, 30, {{24, {0, 0, 0, 3, FF, EE}}}}},
      {"A2 start sends the whole mode",
       [] { return Qo_Vz55L6_StartTxPkt(1, 5, 1, 1); },
       {0x04, 0, kVz55L6, 30, {{24, {0, 0, 0, 1, FF, FF}}}}},
      {"A2 start keeps the high half",
       [] { return Qo_Vz59L0G_StartTxPkt(1, 7, 1, 0x10003); },
       {0x04, 0, kVz59L0G, 30, {{24, {0, 1, 0, 3, FF, FF}}}}},
      {"A3 start",
       [] { return Qo_Vz55R0_StartTxPkt(1, 8, 1, 1); },
       {0x04, 0, kVz55R0, 30, {{24, {0, 0, 0, 2, FF, EE}}}}},
      {"A4 start",
       [] { return Qo_Vz56L7_StartTxPkt(1, 12, 1, 1); },
       {0x04, 0, kVz56L7, 30, {{24, {0, 0, 0, 2, FF, EE}}}}},
      {"A1 stop", [] { return Qo_Vz5535_StopTxPkt(1, 2, 1); }, {0x05, 0, kVz5535, 26, {{24, {FF, EE}}}}},
      {"A2 stop", [] { return Qo_Vz55L6_StopTxPkt(1, 5, 1); }, {0x05, 0, kVz55L6, 26, {{24, {FF, FF}}}}},
      {"pause", [] { return Qo_Vz59R5_PauseTxPkt(1, 10, 1); }, {0x06, 0, kVz59R5, 24, {}}},
      {"resume", [] { return Qo_Vz56L7A_ResumeTxPkt(1, 13, 1); }, {0x07, 0, kVz56L7A, 24, {}}},
      {"pause control reads the low half",
       [] { return Qo_Vz59L0_PauseControl(1, 6, 1, 0x10000); },
       {0x23, 0, kVz59L0, 25, {{24, {0}}}}},
      {"pause control on", [] { return Qo_Vz59L0_PauseControl(1, 6, 1, 5); }, {0x23, 0, kVz59L0, 25, {{24, {1}}}}},
      {"time stamp",
       [] { return Qo_Vz5937G_SetTimeStamp(1, 4, 1, 0x01020304); },
       {0x19, 0, kVz5937G, 28, {{24, {1, 2, 3, 4}}}}},
      {"two-flag trailer",
       [] {
         // The two flags become bits 0 and 1 of the first word, and any non-zero value counts as
         // set: 0 and 5 give 2. The number 0x0102 follows high byte first.
         return Qo_Vz5535_SetRxXTrailer(1, 2, 1, {{}, 0, 5, 0x0102});
       },
       {0x1A, 0, kVz5535, 28, {{24, {0, 2, 1, 2}}}}},
      {"A2 trailer",
       [] {
         return Qo_Vz59L0_SetRxXtrail(1, 6, 1, {{}, 1, 0, 0xABCD});
       },
       {0x1A, 0, kVz59L0, 28, {{24, {0, 1, 0xAB, 0xCD}}}}},
      {"A3 three-flag trailer with data",
       [] {
         // The third flag adds 4, so 1, 1 and 7 give 1 + 2 + 4 = 7. The eight data bytes follow
         // the number unchanged, which makes the packet 36 bytes long, not 28.
         return Qo_Vz55R0F_SetRxXTrailer(1, 9, 1, {{}, 1, 1, 7, 0x0304, {1, 2, 3, 4, 5, 6, 7, 8}});
       },
       {0x1A, 0, kVz55R0F, 36, {{24, {0, 7, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8}}}}},
      {"A3 third flag alone",
       [] {
         // The data area is sent although it is empty: the length stays 36 with zeroes behind the
         // flag word.
         return Qo_Vz59R5G_SetRxXTrailer(1, 11, 1, {{}, 0, 0, 1, 0, {}});
       },
       {0x1A, 0, kVz59R5G, 36, {{24, {0, 4}}}}},
      {"get trailer", [] { return Qo_Vz56L7CX0_GetRxXTrailer(1, 14, 1); }, {0x1B, 0, kVz56L7CX0, 24, {}}},
      {"A2 get trailer", [] { return Qo_Vz55L6_GetRxXtrail(1, 5, 1); }, {0x1B, 0, kVz55L6, 24, {}}},
  });
}

// Two commands here mix byte orders between models, so the expected bytes must not be unified.
TEST_F(VzPacketsTest, GroupsAndTimeStampId) {
  Check({
      {"group values big-endian",
       [] {
         // Five 32-bit values and one byte take 21 bytes, which gives the length 24 + 21 = 45.
         return Qo_Vz59L0_SetupGroup(1, 6, 1, {{}, {1, 2, 3, 4, 5}, 9});
       },
       {0x17, 0, kVz59L0, 45, {{24, {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 9}}}}},
      {"Vz55L6 group values in host order, in the padding",
       [] {
         // The same record with a stated length of 28, which covers just the first value. The
         // other values and the 9 are still in the packet because short packets go out as 60
         // bytes, and 24 + 21 fits inside that.
         return Qo_Vz55L6_SetupGroup(1, 5, 1, {{}, {1, 2, 3, 4, 5}, 9});
       },
       {0x17, 0, kVz55L6, 28, {{24, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 9}}}}},
      {"group id", [] { return Qo_Vz55L6_GetGroupID(1, 5, 1); }, {0x18, 0, kVz55L6, 24, {{24, {FF, FF}}}}},
      {"A4 group id", [] { return Qo_Vz56L7A_GetGroupID(1, 13, 1); }, {0x18, 0, kVz56L7A, 24, {{24, {FF, FF}}}}},
      {"time-stamp id in host order",
       [] { return Qo_Vz59L0G_SetTimeStampID(1, 7, 1, {}, 1); },
       {0x19, 0, kVz59L0G, 28, {{24, {1, 0, 0, 0}}}}},
      {"NIC mode byte",
       [] { return Qo_Vz55L6_NICMODESET(1, 5, 1, {}, 0x1234); },
       {0x28, 1, kVz55L6, 25, {{24, {0x34}}}}},
  });
}

// Sends one record at the lengths where behaviour changes: 1024, 1025, 0, 1517 and 1516. Each
// packet has a fixed 1024-byte data area behind 28 bytes of header and parameters, hence 1052
// bytes whatever the frame length is.
TEST_F(VzPacketsTest, NicModeFrameOfOneOrTwoParts) {
  Vz_NICMODESEND_T r{};
  r.send_parameter = 0x0A0B;
  // The values run from 1 to 251, so no frame byte is zero and could pass for padding. The period
  // does not divide 1024: byte 0 is 1 and byte 1024 is 21, so a second part that began again at
  // the start of the frame would be noticed.
  for (std::size_t i = 0; i < sizeof r.frame; ++i) r.frame[i] = static_cast<std::uint8_t>(i % 251 + 1);
  auto frame = [&](std::size_t from, std::size_t n) { return Bytes(r.frame + from, r.frame + from + n); };

  // Up to 1024 bytes: one packet, part number 0 in the sequence field.
  r.frame_length = 1024;
  std::uint32_t seq = Seq();
  std::size_t before = Sent();
  EXPECT_EQ(Qo_Vz55L6_NICMODESEND(1, 5, 1, r), 1u);
  ASSERT_EQ(Sent(), before + 1);
  // The first word is the frame length, 0x0400, and the second is the send parameter. Build takes
  // the part number, 0 for a frame that needs no splitting.
  EXPECT_EQ(Last(), (Wire{0x28, 2, kVz55L6, 1052, {{24, {0x04, 0x00, 0x0A, 0x0B}}, {28, frame(0, 1024)}}}.Build(0)));
  EXPECT_EQ(Seq(), seq + 1);

  // 1025 bytes: parts 1 and 2 under one sequence number; the second part's area keeps the
  // first part's bytes after its one valid byte.
  r.frame_length = 1025;
  seq = Seq();
  before = Sent();
  EXPECT_EQ(Qo_Vz59L0_NICMODESEND(1, 6, 1, r), 1u);
  const auto packets = peer_->Packets();
  ASSERT_EQ(packets.size(), before + 2);
  // Builds the second data area: frame byte 1024 in front, then frame bytes 1 to 1023, which were
  // left at those places by the first part.
  Bytes second = frame(1024, 1);
  const Bytes rest = frame(1, 1023);
  second.insert(second.end(), rest.begin(), rest.end());
  // Both parts carry the length of the whole frame, 0x0401, not of their own share, so the
  // receiver has to work out the size of the last part itself.
  EXPECT_EQ(packets[before],
            (Wire{0x28, 2, kVz59L0, 1052, {{24, {0x04, 0x01, 0x0A, 0x0B}}, {28, frame(0, 1024)}}}.Build(1)));
  EXPECT_EQ(packets[before + 1],
            (Wire{0x28, 2, kVz59L0, 1052, {{24, {0x04, 0x01, 0x0A, 0x0B}}, {28, second}}}.Build(2)));
  EXPECT_EQ(Seq(), seq + 1);

  // An empty frame is one packet; a frame beyond the record's 1516 bytes is refused.
  r.frame_length = 0;
  before = Sent();
  EXPECT_EQ(Qo_Vz59L0G_NICMODESEND(1, 7, 1, r), 1u);
  EXPECT_EQ(Last(), (Wire{0x28, 2, kVz59L0G, 1052, {{24, {0, 0, 0x0A, 0x0B}}}}.Build(0)));
  // Refused before the header is built, so no sequence number is used and the expected count is 0.
  // The next length, 1516, is the longest one accepted.
  r.frame_length = 1517;
  ExpectNothingSent([&] { return Qo_Vz59L0G_NICMODESEND(1, 7, 1, r); }, 0);
  r.frame_length = 1516;
  EXPECT_EQ(Qo_Vz59L0G_NICMODESEND(1, 7, 1, r), 1u);
}

// Covers the large set-up packets, whose bodies are joined from record ranges in wire order. Mode
// 2 comes first and is refused after its header was built, at the cost of one sequence number.
TEST_F(VzPacketsTest, RapidAndSmartMatrix) {
  ExpectNothingSent([] { return Qo_Vz56L7A_SetMatrixMode(1, 13, 1, 2); }, 1);
  const auto rapid = Patterned<Vz_SETUPRAPIDMATRIX_T>();
  const auto smart = Patterned<Vz_SETUPSMARTMATRIX_T>();
  const auto control = Patterned<Vz_SETUPRAPIDMATRIXCTRL_T>();
  auto map = Patterned<Vz_MATRIXCOUNTERMAP_T>();
  // The parts must be listed without gaps, because a missing range would shift all bytes behind
  // it.
  auto join = [](std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  // The ranges follow the record from 4 on, so a packet offset is the record offset plus 20. The
  // {0, 0} stands for record bytes 36 and 37, which are sent as zero whatever the record holds.
  // The parts add up to 162 bytes, and 24 + 162 = 186.
  const Bytes rapidHead = join({PatternSwapped(4, 4),
                                PatternSwapped(8, 4),
                                PatternSwapped(12, 4),
                                PatternSwapped(16, 2),
                                PatternSwapped(18, 2),
                                PatternSwapped(20, 2),
                                PatternCopied(22, 4),
                                PatternSwapped(26, 2),
                                PatternSwapped(28, 2),
                                PatternSwapped(30, 2),
                                PatternSwapped(32, 4),
                                {0, 0},
                                PatternCopied(38, 128)});
  // An unbroken run from record offset 4 to 2055: 52 bytes of settings and the 2000-byte table,
  // 2052 in all, which with the header gives 2076. Just the bytes at 20, 36 and in the table keep
  // their stored order.
  const Bytes smartAll = join(
      {PatternSwapped(4, 4), PatternSwapped(8, 4), PatternSwapped(12, 4), PatternSwapped(16, 4), PatternCopied(20, 4),
       PatternSwapped(24, 4), PatternSwapped(28, 4), PatternSwapped(32, 2), PatternSwapped(34, 2), PatternCopied(36, 2),
       PatternSwapped(38, 2), PatternSwapped(40, 2), PatternSwapped(42, 2), PatternSwapped(44, 2),
       PatternSwapped(46, 2), PatternSwapped(48, 4), PatternSwapped(52, 4), PatternCopied(56, 2000)});
  ExpectPacket([] { return Qo_Vz56L7A_SetMatrixMode(1, 13, 1, 1); }, {0x03, 1, kVz56L7A, 30, {{24, {0, 0, 0, 1}}}});
  ExpectPacket([&] { return Qo_Vz56L7A_SetupRapidMatrix(1, 13, 1, rapid); },
               {0x03, 2, kVz56L7A, 186, {{24, rapidHead}}});
  ExpectPacket([&] { return Qo_Vz56L7A_SetupSmartMatrix(1, 13, 1, smart); },
               {0x03, 2, kVz56L7A, 2076, {{24, smartAll}}});
  ExpectPacket(
      [&] { return Qo_Vz56L7A_SetupRapidMatrixCtrl(1, 13, 1, control); },
      {0x03, 3, kVz56L7A, 50, {{24, join({PatternSwapped(4, 4), PatternSwapped(8, 4), PatternCopied(12, 16)})}}});
  // The map packet shares command 0x91 and the 94-byte size with the RM operations below and is
  // told apart by its own bit, 0x20 in the second byte.
  ExpectPacket([&] { return Qo_Vz56L7A_RM_SetCounterStatisticsMap(1, 13, 1, map); },
               {0x91, 0, kVz56L7A, 94, {{24, join({{0x00, 0x20, 0, 0}, PatternSwapped(4, 4), PatternCopied(8, 62)})}}});
  // One command serves all these operations; a single bit in the first two bytes names the
  // operation. The transmit operations use 0x80, 0x40, 0x20 and 0x10 of the first byte, clear uses
  // 0x02, and the counter operations use the second byte. Starting the counters also sends its
  // argument in the next four bytes.
  Check({
      {"RM start", [] { return Qo_Vz56L7A_RM_StartTxPkt(1, 13, 1); }, {0x91, 0, kVz56L7A, 94, {{24, {0x80, 0, 0, 0}}}}},
      {"RM stop", [] { return Qo_Vz56L7A_RM_StopTxPkt(1, 13, 1); }, {0x91, 0, kVz56L7A, 94, {{24, {0x40, 0, 0, 0}}}}},
      {"RM pause", [] { return Qo_Vz56L7A_RM_PauseTxPkt(1, 13, 1); }, {0x91, 0, kVz56L7A, 94, {{24, {0x20, 0, 0, 0}}}}},
      {"RM resume",
       [] { return Qo_Vz56L7A_RM_ResumeTxPkt(1, 13, 1); },
       {0x91, 0, kVz56L7A, 94, {{24, {0x10, 0, 0, 0}}}}},
      {"RM clear",
       [] { return Qo_Vz56L7A_RM_ClearCounterStatistics(1, 13, 1); },
       {0x91, 0, kVz56L7A, 94, {{24, {0x02, 0, 0, 0}}}}},
      {"RM start counters",
       [] { return Qo_Vz56L7A_RM_StartCounterStatistics(1, 13, 1, 0x01020304); },
       {0x91, 0, kVz56L7A, 94, {{24, {0x00, 0x80, 0, 0, 1, 2, 3, 4}}}}},
      {"RM stop counters",
       [] { return Qo_Vz56L7A_RM_StopCounterStatistics(1, 13, 1); },
       {0x91, 0, kVz56L7A, 94, {{24, {0x00, 0x40, 0, 0}}}}},
  });
}

// A media packet holds a 16-bit code, a 16-bit mask and the closing pair. Code and mask both come
// from a table that differs between models: 255 gives the mask 0x0F on the Vz5535, 0x2F on the
// Vz59R5 and 0x6F on the Vz56L7. Some codes are also renamed, as 6 to 7 on the Vz55L6. The renamed
// 10 and 11 of the ten-gigabit cards both become 0x0D and differ in the mask alone, 0x1F against
// 0x3F. The raw calls take the mask from the caller, and two of them still replace 0x3F or 0x1F by
// 0x2F.
TEST_F(VzPacketsTest, MediaTranslationPerTable) {
  Check({
      {"fast Ethernet 5",
       [] { return Qo_Vz5535_MediaType(1, 2, 1, 5); },
       {0x02, 0, kVz5535, 30, {{24, {0, 5, 0, 0x03, FF, EE}}}}},
      {"fast Ethernet 255",
       [] { return Qo_Vz5535_MediaType(1, 2, 1, 255); },
       {0x02, 0, kVz5535, 30, {{24, {0, 0xFF, 0, 0x0F, FF, EE}}}}},
      {"gigabit 9",
       [] { return Qo_Vz5937_MediaType(1, 3, 1, 9); },
       {0x02, 0, kVz5937, 30, {{24, {0, 9, 0, 0x2F, FF, EE}}}}},
      {"gigabit 255",
       [] { return Qo_Vz59R5_MediaType(1, 10, 1, 255); },
       {0x02, 0, kVz59R5, 30, {{24, {0, 0xFF, 0, 0x2F, FF, EE}}}}},
      {"Vz55L6 auto 6 as 7",
       [] { return Qo_Vz55L6_MediaType(1, 5, 1, 6); },
       {0x02, 0, kVz55L6, 30, {{24, {0, 7, 0, 0x07, FF, FF}}}}},
      {"Vz55L6 forced 2",
       [] { return Qo_Vz55L6_MediaType(1, 5, 1, 2); },
       {0x02, 0, kVz55L6, 30, {{24, {0, 2, 0, 0, FF, FF}}}}},
      {"Vz59L0 auto 10 as 11",
       [] { return Qo_Vz59L0_MediaType(1, 6, 1, 10); },
       {0x02, 0, kVz59L0, 30, {{24, {0, 0x0B, 0, 0x2F, FF, FF}}}}},
      {"Vz59L0 forced 9",
       [] { return Qo_Vz59L0_MediaType(1, 6, 1, 9); },
       {0x02, 0, kVz59L0, 30, {{24, {0, 9, 0, 0, FF, FF}}}}},
      {"Vz59L0G 11",
       [] { return Qo_Vz59L0G_MediaType(1, 7, 1, 11); },
       {0x02, 0, kVz59L0G, 30, {{24, {0, 0x0B, 0, 0x2F, FF, FF}}}}},
      {"Vz59L0G 7",
       [] { return Qo_Vz59L0G_MediaType(1, 7, 1, 7); },
       {0x02, 0, kVz59L0G, 30, {{24, {0, 7, 0, 0, FF, FF}}}}},
      {"10G 255",
       [] { return Qo_Vz56L7_MediaType(1, 12, 1, 255); },
       {0x02, 0, kVz56L7, 30, {{24, {0, 0xFF, 0, 0x6F, FF, FF}}}}},
      {"10G auto 10 as 13",
       [] { return Qo_Vz56L7A_MediaType(1, 13, 1, 10); },
       {0x02, 0, kVz56L7A, 30, {{24, {0, 0x0D, 0, 0x1F, FF, FF}}}}},
      {"10G auto 11",
       [] { return Qo_Vz56L7CX0_MediaType(1, 14, 1, 0x1000B); },
       {0x02, 0, kVz56L7CX0, 30, {{24, {0, 0x0D, 0, 0x3F, FF, FF}}}}},
      {"raw mask folded",
       [] { return Qo_DUV_Vz59R5_MediaType(1, 10, 1, 0x10003, 0x3F); },
       {0x02, 0, kVz59R5, 30, {{24, {0, 3, 0, 0x2F, FF, EE}}}}},
      {"raw 0x1F folded",
       [] { return Qo_DUV_Vz5937G_MediaType(1, 4, 1, 3, 0x1F); },
       {0x02, 0, kVz5937G, 30, {{24, {0, 3, 0, 0x2F, FF, EE}}}}},
      {"raw mask as given",
       [] { return Qo_DUV_Vz5937_MediaType(1, 3, 1, 3, 0x3F); },
       {0x02, 0, kVz5937, 30, {{24, {0, 3, 0, 0x3F, FF, EE}}}}},
      {"LED test is the media packet",
       [] { return Qo_Vz59L0_LEDTest(1, 6, 1, 10, 0); },
       {0x02, 0, kVz59L0, 30, {{24, {0, 0x0B, 0, 0x2F, FF, FF}}}}},
  });
  // Codes outside the refusing tables spend a sequence number and send nothing.
  ExpectNothingSent([] { return Qo_Vz5535_MediaType(1, 2, 1, 8); }, 1);
  // Which codes are refused depends on the table: this model stops at 12, while 8 was already
  // refused by the Vz5535.
  ExpectNothingSent([] { return Qo_Vz55R0_MediaType(1, 8, 1, 12); }, 1);
}

// Gathers the small status, PHY and debug commands. Port arguments matter here: kMineToo and
// kOthers in the expected packets stand for ports 2 and 3, where the owner in the header or the
// PHY address differs from the usual port 1.
TEST_F(VzPacketsTest, StatusPhyAndDebugRegisters) {
  // The A2 link status call writes its own card type without looking at the slot, so a call to
  // slot 2 gives that slot with the Vz55L6 type.
  const Model vz55L6OnVz5535Slot{"Vz55L6 on a Vz5535 port", kVz5535.slot, kVz55L6.cardType};
  // The PHY address has several rules. The Vz5535 uses 2 for port 1 and 18 for another port; the
  // Vz55R0 writes to port + 3, so port 2 gives 5, yet reads from 18. The A2 form writes to 2 but
  // reads from 0. The A2 status packets state 24 bytes and carry FF FF just behind, inside the
  // padding.
  Check({
      {"link status", [] { return Qo_Vz5535_LinkStatus(1, 2, 1); }, {0x0F, 0, kVz5535, 24, {}}},
      {"board status of another client's port",
       [] { return Qo_Vz56L7_BoardStatus(1, 12, 3); },
       {0x10, 0, kVz56L7, 24, {}, kOthers}},
      {"A2 link status builds its own header",
       [] { return Qo_Vz55L6_LinkStatus(1, 5, 3); },
       {0x0F, 0, kVz55L6, 24, {{24, {FF, FF}}}, kOthers}},
      {"A2 link status on another model's port",
       [] { return Qo_Vz55L6_LinkStatus(1, 2, 1); },
       {0x0F, 0, vz55L6OnVz5535Slot, 24, {{24, {FF, FF}}}}},
      {"A2 board status", [] { return Qo_Vz59L0_BoardStatus(1, 6, 1); }, {0x10, 0, kVz59L0, 24, {{24, {FF, FF}}}}},
      {"PHY 2 for port 1",
       [] { return Qo_Vz5535_WritePhy(1, 2, 1, 3, 0xABCD); },
       {0x11, 0, kVz5535, 30, {{24, {0, 2, 0, 3, 0xAB, 0xCD}}}}},
      {"PHY 18 for another port",
       [] { return Qo_Vz5535_WritePhy(1, 2, 2, 3, 0xABCD); },
       {0x11, 0, kVz5535, 30, {{24, {0, 18, 0, 3, 0xAB, 0xCD}}}, kMineToo}},
      {"PHY port + 3",
       [] { return Qo_Vz55R0_WritePhy(1, 8, 2, 1, 2); },
       {0x11, 0, kVz55R0, 30, {{24, {0, 5, 0, 1, 0, 2}}}, kMineToo}},
      {"A2 write PHY",
       [] { return Qo_Vz55L6_WritePhy(1, 5, 1, 1, 2); },
       {0x11, 0, kVz55L6, 30, {{24, {0, 2, 0, 1, 0, 2}}}}},
      {"PHY words",
       [] {
         // The leading 9s do not appear in the packet; the four words behind them do, high byte
         // first.
         return Qo_Vz56L7_WritePhy(1, 12, 1, {{9, 9, 9}, 1, 2, 3, 4});
       },
       {0x11, 0, kVz56L7, 32, {{24, {0, 1, 0, 2, 0, 3, 0, 4}}}}},
      {"read PHY", [] { return Qo_Vz5535_ReadPhy(1, 2, 1, 0x0102); }, {0x12, 0, kVz5535, 28, {{24, {0, 2, 1, 2}}}}},
      {"A3 read PHY 18",
       [] { return Qo_Vz55R0_ReadPhy(1, 8, 2, 0x0102); },
       {0x12, 0, kVz55R0, 28, {{24, {0, 18, 1, 2}}}, kMineToo}},
      {"A2 read PHY at 0",
       [] { return Qo_Vz59L0_ReadPhy(1, 6, 1, 0x0102); },
       {0x12, 0, kVz59L0, 30, {{24, {0, 0, 1, 2}}}}},
      {"read PHY words",
       [] {
         // Reading takes the same record as writing but sends three of its four words: the 4 is
         // left out.
         return Qo_Vz56L7A_ReadPhy(1, 13, 1, {{}, 1, 2, 3, 4});
       },
       {0x12, 0, kVz56L7A, 30, {{24, {0, 1, 0, 2, 0, 3}}}}},
      {"debug read as stored",
       [] {
         // Debug registers are sent in the host's byte order, so 0x0102 goes out as 02 01 00 00.
         // The PHY registers above go out high byte first.
         return Qo_Vz5535_DBGRead(1, 2, 1, {{}, 0x0102});
       },
       {0x16, 0, kVz5535, 28, {{24, {2, 1, 0, 0}}}}},
      {"A4 debug read",
       [] {
         return Qo_Vz56L7_DbgRead(1, 12, 1, {{}, 0x0102});
       },
       {0x16, 0, kVz56L7, 28, {{24, {2, 1, 0, 0}}}}},
      {"debug write as stored",
       [] {
         // Three 32-bit values, each low byte first, for 24 + 12 = 36 bytes.
         return Qo_Vz55L6_DBGWrite(1, 5, 1, {{}, 0x01020304, 5, 6});
       },
       {0x15, 0, kVz55L6, 36, {{24, {4, 3, 2, 1, 5, 0, 0, 0, 6, 0, 0, 0}}}}},
      {"loopback",
       [] {
         return Qo_Vz55R0_SetLoopBack(1, 8, 1, {{}, 7, 9});
       },
       {0x1F, 0, kVz55R0, 28, {{24, {7, 9, FF, EE}}}}},
      {"auto MDI-X",
       [] {
         // Unlike the debug values, this word is turned round: 01 comes before 02.
         return Qo_Vz55R0_SetAutoMdix(1, 8, 1, {{}, 0x0102});
       },
       {0x35, 0, kVz55R0, 26, {{24, {1, 2, FF, EE}}}}},
      {"UDF seed",
       [] {
         return Qo_Vz59L0G_SetUDFRandomSeed(1, 7, 1, {{}, 0x01020304});
       },
       {0x29, 0, kVz59L0G, 28, {{24, {1, 2, 3, 4}}}}},
      {"alarm", [] { return Qo_Vz55L6_SetAlarm(1, 5, 1); }, {0x13, 0, kVz55L6, 24, {}}},
      {"disconnect", [] { return Qo_Vz59L0_Disconnect(1, 6, 1); }, {0x20, 0, kVz59L0, 24, {}}},
  });
}

// The forms differ in three ways. The first turns interval 1 into 2 and drops the high half; the
// second sends the whole number and states 28 bytes, so its closing pair at 28 lies in the
// padding; the third states 31 bytes, one more than its contents need. The stated length is part
// of the packet, so these odd sizes must be kept.
TEST_F(VzPacketsTest, CounterStatistics) {
  Check({
      {"A1 interval 1 as 2",
       [] { return Qo_Vz5535_StartCounterStatistics(1, 2, 1, 1); },
       {0x0A, 0, kVz5535, 30, {{24, {0, 0, 0, 2, FF, EE}}}}},
      {"A1 interval low half",
       [] { return Qo_Vz5535_StartCounterStatistics(1, 2, 1, 0x10003); },
       {0x0A, 0, kVz5535, 30, {{24, {0, 0, 0, 3, FF, EE}}}}},
      {"A2 interval whole",
       [] { return Qo_Vz55L6_StartCounterStatistics(1, 5, 1, 1); },
       {0x0A, 0, kVz55L6, 28, {{24, {0, 0, 0, 1, FF, FF}}}}},
      {"A2 interval high half",
       [] { return Qo_Vz55L6_StartCounterStatistics(1, 5, 1, 0x10003); },
       {0x0A, 0, kVz55L6, 28, {{24, {0, 1, 0, 3, FF, FF}}}}},
      {"A3 31 bytes",
       [] { return Qo_Vz55R0_StartCounterStatistics(1, 8, 1, 1); },
       {0x0A, 0, kVz55R0, 31, {{24, {0, 0, 0, 2, FF, EE}}}}},
      {"A4",
       [] { return Qo_Vz56L7CX0_StartCounterStatistics(1, 14, 1, 1); },
       {0x0A, 0, kVz56L7CX0, 30, {{24, {0, 0, 0, 2, FF, EE}}}}},
      {"stop", [] { return Qo_Vz5937_StopCounterStatistics(1, 3, 1); }, {0x0B, 0, kVz5937, 26, {{24, {FF, EE}}}}},
      {"read", [] { return Qo_Vz5937_ReadCounterStatistics(1, 3, 1); }, {0x0C, 0, kVz5937, 26, {{24, {FF, EE}}}}},
      {"clear", [] { return Qo_Vz5937_ClearCounterStatistics(1, 3, 1); }, {0x0D, 0, kVz5937, 26, {{24, {FF, EE}}}}},
      {"A2 clear", [] { return Qo_Vz59L0_ClearCounterStatistics(1, 6, 1); }, {0x0D, 0, kVz59L0, 26, {{24, {FF, FF}}}}},
      {"stop triggers", [] { return Qo_Vz5937_StopTriggerCounter(1, 3, 1); }, {0x1D, 0, kVz5937, 26, {{24, {FF, EE}}}}},
      {"A2 stop triggers",
       [] { return Qo_Vz59L0_StopTriggerCounter(1, 6, 1); },
       {0x1D, 0, kVz59L0, 26, {{24, {FF, FF}}}}},
  });
}

// Gives a four-trigger record used by two layouts, the Vz5535 trigger set and the Vz5937 capture.
// Its values sit at the edges of the arrays, first and last element, so that a wrong stride shows.
Vz_TRIGGERCOUNTER_56_T Triggers56() {
  Vz_TRIGGERCOUNTER_56_T r{};
  r.offset[0] = 0x11223344;
  r.offset[3] = 4;
  const std::uint8_t pattern0[6] = {1, 2, 3, 4, 5, 6};
  std::memcpy(r.pattern[0], pattern0, 6);
  // The last byte of a pattern is sent apart from its first four: it lands at 61, in the block of
  // last two bytes that starts at 56 with two bytes per trigger.
  r.pattern[2][5] = 0x99;
  r.pattern_length[0] = 1;
  r.pattern_length[3] = 0x0102;
  r.trigger_enable = 5;
  return r;
}
// Triggers56() as it goes out from 24 to 75.
const Bytes kTriggers56Wire = {0x11, 0x22, 0x33, 0x44, 0, 0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 4,  // offsets
                               1,    2,    3,    4,    0, 0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // first four bytes
                               5,    6,    0,    0,    0, 0x99, 0, 0,                          // last two bytes
                               0,    1,    0,    0,    0, 0,    1, 2,                          // lengths
                               0,    0,    0,    5};                                           // enable

// Each layout is filled with a few set fields, and the rest is expected as zero or as the mask the
// length gives. The layouts differ in whether the values of one trigger are kept together or
// grouped by kind, and in where the mask comes from.
TEST_F(VzPacketsTest, TriggerSetsOfTheFiveLayouts) {
  ExpectPacket([] { return Qo_Vz5535_StartTriggerCounter(1, 2, 1, Triggers56()); },
               {0x1C, 0, kVz5535, 78, {{24, kTriggers56Wire}, {76, {FF, EE}}}});

  // Vz55L6: the mask covers the last n bytes; a length above 6 leaves it clear.
  Vz_TRIGGERCOUNTER_32_T t32{};
  t32.offset[0] = 0x00010203;
  t32.offset[1] = 9;
  const std::uint8_t p32[6] = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
  std::memcpy(t32.pattern[0], p32, 6);
  std::memcpy(t32.pattern[1], p32, 6);
  // Length 2 sets the last two of six mask bytes: 00 00 00 00 FF FF. Length 7 is sent as it is but
  // gives a mask of zeroes. Each trigger takes 20 bytes, so the second starts at 44.
  t32.pattern_length[0] = 2;
  t32.pattern_length[1] = 7;
  t32.trigger_enable = 1;
  ExpectPacket([&] { return Qo_Vz55L6_StartTriggerCounter(1, 5, 1, t32); },
               {0x1C,
                0,
                kVz55L6,
                64,
                {{24, {0, 1, 2, 3, 0, 0, 0, 2, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0, 0, 0, 0, FF, FF}},
                 {44, {0, 0, 0, 9, 0, 0, 0, 7, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0, 0, 0, 0, 0, 0}}}});

  // Vz59L0: the mask covers the first n bytes, never more than its width.
  Vz_TRIGGERCOUNTER_96_T t96{};
  // Triggers 0 to 3 have 6-byte patterns in blocks of 20 bytes, and those from 4 on have 4-byte
  // patterns in blocks of 16, so trigger 4 starts at 24 + 80 = 104 and trigger 5 at 120. Length 9
  // on a 4-byte pattern sets all four mask bytes.
  t96.pattern_length[0] = 6;
  t96.pattern_length[4] = 9;
  t96.pattern_length[5] = 3;
  // Just the low half of the offset is sent, 00 06, because the two bytes before it hold the
  // enable mark of the trigger.
  t96.offset[5] = 0x00050006;
  const std::uint8_t p4[4] = {0x41, 0x42, 0x43, 0x44};
  std::memcpy(t96.pattern4[1], p4, 4);
  // Bits 0 and 5 are set, and each becomes a 1 at the head of its own block, at 24 and at 120;
  // trigger 4 keeps 0 there.
  t96.trigger_enable = 0x21;
  ExpectPacket([&] { return Qo_Vz59L0_StartTriggerCounter(1, 6, 1, t96); },
               {0x1C,
                0,
                kVz59L0,
                170,
                {{24, {0, 1, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, FF, FF, FF, FF, FF, FF}},
                 {104, {0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, FF, FF, FF, FF}},
                 {120, {0, 1, 0, 6, 0, 0, 0, 3, 0x41, 0x42, 0x43, 0x44, FF, FF, FF, 0}},
                 {168, {FF, FF}}}});

  // Vz55R0 group: blocks with explicit masks, sub-command 1.
  Vz_TRIGGERCOUNTER_136_T t136{};
  // The enable value is sent as a number, not reduced to 0 or 1: trigger 7 has 3 and sends 00 03.
  // With 20 bytes per block it starts at 24 + 140 = 164.
  t136.triggers.trigger_enable[0] = 1;
  t136.triggers.offset[0] = 0x0102;
  const std::uint8_t p6[6] = {1, 2, 3, 4, 5, 6};
  const std::uint8_t m6[6] = {FF, FF, 0, 0, FF, 0};
  std::memcpy(t136.triggers.pattern[0], p6, 6);
  std::memcpy(t136.triggers.mask[0], m6, 6);
  t136.triggers.trigger_enable[7] = 3;
  // The three control values follow the blocks at 184, with FF EE between the first and the second
  // instead of at the end. control_b takes two bytes, the other two take four each.
  t136.control_a = 0x0A0B0C0D;
  t136.control_b = 7;
  t136.control_c = 0x01020304;
  ExpectPacket([&] { return Qo_Vz59R5_StartTriggerCounter(1, 10, 1, t136); },
               {0x1C,
                1,
                kVz59R5,
                196,
                {{24, {0, 1, 1, 2, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0, FF, FF, 0, 0, FF, 0}},
                 {164, {0, 3}},
                 {184, {0x0A, 0x0B, 0x0C, 0x0D, FF, EE, 0, 7, 1, 2, 3, 4}}}});

  // Vz56L7 group: 8-byte patterns in two halves, one length byte each.
  Vz_TRIGGERCOUNTER_112_T t112{};
  // Values are grouped by kind, so the last trigger shows every stride: offsets 4 bytes apart from
  // 24 reach 52, first halves from 56 reach 84, second halves from 88 reach 116, and length bytes
  // from 120 reach 127.
  t112.offset[7] = 0x0708;
  const std::uint8_t p8[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  std::memcpy(t112.pattern[7], p8, 8);
  t112.pattern_length[7] = 8;
  t112.trigger_enable = 0x80;
  ExpectPacket([&] { return Qo_Vz56L7_StartTriggerCounter(1, 12, 1, t112); }, {0x1C,
                                                                               0,
                                                                               kVz56L7,
                                                                               134,
                                                                               {{52, {0, 0, 0x07, 0x08}},
                                                                                {84, {0x11, 0x22, 0x33, 0x44}},
                                                                                {116, {0x55, 0x66, 0x77, 0x88}},
                                                                                {127, {8, 0, 0, 0, 0x80, FF, EE}}}});
}

// The packet has entries of 12 bytes from 24, three words from 60, two tables of 128 words from 72
// and 584, and the closing pair at 1096. The tables are the same in all forms; entry data and the
// third word differ.
TEST_F(VzPacketsTest, StreamCounters) {
  Vz_STREAMCOUNTER_T r{};
  r.entries[0].entry_word = 1;
  const std::uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::memcpy(r.entries[0].entry_data, data, 8);
  // Bytes 6 and 7 of different entries are set on their own, to show the swap: in the first form
  // 0x11 moves from 46 to 47 and 0x22 from 59 to 58.
  r.entries[1].entry_data[6] = 0x11;
  r.entries[2].entry_data[7] = 0x22;
  r.counter_dword_a = 0x0A;
  r.counter_dword_c = 0x0102;
  r.table_a[1] = 0x0102;
  r.table_a[127] = 0x03;
  r.table_b[0] = 0x04;
  r.table_b[127] = 0x05060708;
  // Checks the ends of both tables, where 580 is 72 + 127 x 4 and 1092 is 584 + 127 x 4.
  const std::vector<std::pair<std::size_t, Bytes>> tables = {
      {76, {0, 0, 1, 2}}, {580, {0, 0, 0, 3}}, {584, {0, 0, 0, 4}}, {1092, {5, 6, 7, 8, FF, EE}}};
  auto with = [&](std::vector<std::pair<std::size_t, Bytes>> a) {
    a.insert(a.end(), tables.begin(), tables.end());
    return a;
  };
  // Entry data: six bytes as stored and one big-endian 16-bit number.
  r.subcmd_select = 0;
  ExpectPacket([&] { return Qo_Vz5937_SetStreamCounter(1, 3, 1, r); },
               {0x2B, 1, kVz5937, 1098,
                with({{24, {0, 0, 0, 1, 1, 2, 3, 4, 5, 6, 8, 7}},
                      {46, {0, 0x11}},
                      {58, {0x22, 0}},
                      {60, {0, 0, 0, 0x0A, 0, 0, 0, 0, 0, 0, 1, 2}}})});
  // Vz56L7: eight bytes and the third word as stored; the sub-command replaces the
  // builder's byte in every form.
  r.subcmd_select = 5;
  ExpectPacket([&] { return Qo_Vz56L7_SetStreamCounter(1, 12, 1, r); },
               {0x2B, 0, kVz56L7, 1098,
                with({{24, {0, 0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8}},
                      {46, {0x11, 0}},
                      {58, {0, 0x22}},
                      {60, {0, 0, 0, 0x0A, 0, 0, 0, 0, 2, 1, 0, 0}}})});
  r.subcmd_select = 0;
  ExpectPacket([&] { return Qo_Vz55R0F_SetStreamCounter(1, 9, 1, r); },
               {0x2B, 1, kVz55R0F, 1098,
                with({{24, {0, 0, 0, 1, 1, 2, 3, 4, 5, 6, 8, 7}},
                      {46, {0, 0x11}},
                      {58, {0x22, 0}},
                      {60, {0, 0, 0, 0x0A, 0, 0, 0, 0, 0, 0, 1, 2}}})});
  Check({
      {"start takes the low half",
       [] { return Qo_Vz5937G_StartStreamCounter(1, 4, 1, 0x50003); },
       {0x2C, 0, kVz5937G, 30, {{24, {0, 0, 0, 3, FF, EE}}}}},
      {"A3 start 31 bytes",
       [] { return Qo_Vz59R5_StartStreamCounter(1, 10, 1, 0x50003); },
       {0x2C, 0, kVz59R5, 31, {{24, {0, 0, 0, 3, FF, EE}}}}},
      {"stop", [] { return Qo_Vz56L7A_StopStreamCounter(1, 13, 1); }, {0x2D, 0, kVz56L7A, 26, {{24, {FF, EE}}}}},
      {"read", [] { return Qo_Vz55R0_ReadStreamCounter(1, 8, 1); }, {0x2E, 0, kVz55R0, 26, {{24, {FF, EE}}}}},
      {"clear all", [] { return Qo_Vz5937_ClearAllStreamCounter(1, 3, 1); }, {0x2F, 0, kVz5937, 26, {{24, {FF, EE}}}}},
  });
}

// Four record types lead to four capture packets. Two of them turn a flag word into control bits
// by rules of their own, which the loops below check case by case.
TEST_F(VzPacketsTest, CapturesOfTheFourLayouts) {
  Vz_RXCAPTURE_54_T c54{};
  c54.offset[1] = 0x0102;
  const std::uint8_t p6[6] = {1, 2, 3, 4, 5, 6};
  std::memcpy(c54.pattern[0], p6, 6);
  // Each count sets that many mask bytes from the front, and the mask is split like the pattern,
  // four bytes and then two. Count 3 gives FF FF FF 00 and 00 00; 9 is more than six and gives all
  // ones, as 6 does; 0 gives none.
  const std::uint8_t masks[4] = {3, 9, 0, 6};
  std::memcpy(c54.mask_bytes, masks, 4);
  c54.cap_byte_a = 0xA1;
  c54.cap_byte_b = 0xB2;
  c54.cap_word_a = 0x0C0D;
  c54.cap_byte_c = 0xC3;
  c54.cap_byte_d = 0xD4;
  ExpectPacket([&] { return Qo_Vz5535_StartRxCapture(1, 2, 1, c54); },
               {0x08,
                0,
                kVz5535,
                94,
                {{24, {0, 0, 0, 0, 0, 0, 1, 2}},
                 {40, {1, 2, 3, 4}},
                 {56, {FF, FF, FF, 0, FF, FF, FF, FF, 0, 0, 0, 0, FF, FF, FF, FF}},
                 {72, {5, 6}},
                 {80, {0, 0, FF, FF, 0, 0, FF, FF, 0xA1, 0xB2, 0x0C, 0x0D, 0xC3, 0xD4}}}});

  Vz_RXCAPTURE_61_T c61{};
  // The trigger part is the same 52 bytes as in the Vz5535 trigger packet; the capture fields
  // follow from 76, with a zero at 77 between the byte and the two words.
  c61.trigger = Triggers56();
  c61.cap_byte_a = 0xA1;
  c61.cap_word_a = 0x0304;
  c61.cap_word_b = 0x0102;
  ExpectPacket([&] { return Qo_Vz5937_StartRxCapture(1, 3, 1, c61); },
               {0x08, 0, kVz5937, 84, {{24, kTriggers56Wire}, {76, {0xA1, 0, 3, 4, 1, 2}}}});

  Vz_RXCAPTURE_140_T c140{};
  c140.triggers.trigger_enable[1] = 1;
  // The two words change places: cap_word_b goes to 188 and cap_word_a behind it. 8191 is the
  // largest value accepted.
  c140.cap_word_a = 8191;
  c140.cap_word_b = 0x0102;
  c140.cap_byte_a = 0x77;  // has no place in the packet
  c140.cap_dword = 0x0A0B0C0D;
  struct Flags {
    std::uint32_t flags;
    Bytes control;
  };
  // The control word has 0x80 in its first byte even with no flags set. Flags then land at
  // unrelated places, bit 9 as 0x08 in the second byte for instance. The last case also sets bits
  // 22 to 31, yet just four bits appear beside the constant, as many as the lower flags it sets.
  for (const Flags& f : {Flags{0, {0x80, 0, 0, 0}}, Flags{1u | 1u << 18, {0x80, 0, 0, 0x81}},
                         Flags{1u << 9, {0x80, 0x08, 0, 0}}, Flags{1u << 1 | 1u << 8, {0x80, 0, 0x81, 0}},
                         Flags{1u << 17 | 1u << 19 | 1u << 20 | 1u << 21 | 0xFFC00000u, {0x88, 0x03, 0, 0x40}}}) {
    c140.capture_flags = f.flags;
    ExpectPacket(
        [&] { return Qo_Vz55R0_StartRxCapture(1, 8, 1, c140); },
        {0x08, 0, kVz55R0, 200, {{44, {0, 1}}, {184, f.control}, {188, {1, 2, 0x1F, FF, 0x0A, 0x0B, 0x0C, 0x0D}}}});
  }

  Vz_RXCAPTURE_116_T c116{};
  c116.offset[0] = 0x0102;
  c116.pattern_length[7] = 8;
  // Here the words keep their order, a at 132 and b at 134.
  c116.cap_word_a = 0x0102;
  c116.cap_word_b = 8191;
  // Some flags depend on others. Bit 4 alone is sent as 0x08, bits 3 and 4 together as 0x10. Bit
  // 15 is kept when bit 16 is set and dropped otherwise. Bit 0 is dropped beside bit 20 but kept
  // in the last case, where bit 20 is clear. Bits 21 to 31 are not sent.
  for (const Flags& f : {Flags{0x18, {0, 0, 0, 0x10}}, Flags{0x10, {0, 0, 0, 0x08}},
                         Flags{1u << 20 | 1, {0, 0x10, 0, 0}}, Flags{1u << 15 | 1u << 16, {0, 1, 0x80, 0}},
                         Flags{1u << 15, {0, 0, 0, 0}}, Flags{0xFFEF7FE7u, {0, 0x0F, 0x7F, 0xE7}}}) {
    c116.capture_flags = f.flags;
    ExpectPacket([&] { return Qo_Vz56L7_StartRxCapture(1, 12, 1, c116); },
                 {0x08, 0, kVz56L7, 164, {{24, {0, 0, 1, 2}}, {127, {8}}, {128, f.control}, {132, {1, 2, 0x1F, FF}}}});
  }
  // The same flags go to another place on this model: 0x80 and 0x10 in the first two bytes, where
  // the Vz56L7 had a single 0x10 in the fourth.
  c116.capture_flags = 0x18;
  ExpectPacket(
      [&] { return Qo_Vz56L7A_StartRxCapture(1, 13, 1, c116); },
      {0x08, 0, kVz56L7A, 164, {{24, {0, 0, 1, 2}}, {127, {8}}, {128, {0x80, 0x10, 0, 0}}, {132, {1, 2, 0x1F, FF}}}});

  // Capture words above 8191 are refused once the header is built.
  c140.cap_word_a = 8192;
  ExpectNothingSent([&] { return Qo_Vz59R5G_StartRxCapture(1, 11, 1, c140); }, 1);
  c116.cap_word_b = 8192;
  ExpectNothingSent([&] { return Qo_Vz56L7CX0_StartRxCapture(1, 14, 1, c116); }, 1);

  Check({
      {"stop capture", [] { return Qo_Vz5535_StopRxCapture(1, 2, 1); }, {0x09, 0, kVz5535, 24, {}}},
      {"stop filter", [] { return Qo_Vz55L6_StopRxFilter(1, 5, 1); }, {0x09, 0, kVz55L6, 24, {}}},
      {"stop at the next",
       [] { return Qo_Vz59R5_StopRxCaptureNext(1, 10, 1, 1); },
       {0x09, 1, kVz59R5, 31, {{24, {0, 0, 0, 1}}}}},
      {"A3 BERT check",
       [] {
         return Qo_Vz59R5_SetBERTReceivedCheck(1, 10, 1, {{}, 1, 2, 3});
       },
       {0x50, 1, kVz59R5, 30, {{24, {1, 2, 0, 3, FF, EE}}}}},
      {"A4 BERT check writes its sub-command",
       [] { return Qo_Vz56L7_SetBERTReceivedCheck(1, 12, 1, 7); },
       {0x50, 1, kVz56L7, 25, {{24, {7}}}}},
      {"A4 BERT check low byte",
       [] { return Qo_Vz56L7CX0_SetBERTReceivedCheck(1, 14, 1, 0x107); },
       {0x50, 1, kVz56L7CX0, 25, {{24, {7}}}}},
  });
}

// One call sends two packets, the trigger set first and then the capture command. Length 1 gives a
// mask with its last byte set, as in the Vz55L6 trigger test.
TEST_F(VzPacketsTest, FilterSendsItsTriggerSetThenTheCapture) {
  Vz_RXFILTER_34_T f34{};
  f34.trigger.pattern_length[0] = 1;
  f34.filter_byte_a = 0xA1;
  f34.filter_byte_b = 0xB2;
  ExpectPackets([&] { return Qo_Vz55L6_StartRxFilter(1, 5, 1, f34); },
                {{0x1C, 0, kVz55L6, 64, {{28, {0, 0, 0, 1}}, {38, {0, 0, 0, 0, 0, FF}}}},
                 {0x08, 0, kVz55L6, 28, {{24, {0, 1, 0xA1, 0xB2}}}}});
}

// The peer acknowledges all packets but the trigger set, and the capture command must follow all
// the same.
TEST_F(VzPacketsTest, SecondFilterLayoutGoesOnWhenTheTriggersAreNotAcknowledged) {
  Vz_RXFILTER_104_T f104{};
  f104.trigger.pattern_length[1] = 2;
  const std::uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::memcpy(f104.filter_bytes, bytes, 8);
  // Byte 1 of a packet is its command, so the test on 0x1C picks out the trigger set.
  peer_->SetAcknowledge([](const Bytes& packet) { return packet[1] != 0x1C; });
  ExpectPackets([&] { return Qo_Vz59L0G_StartRxFilter(1, 7, 1, f104); },
                {{0x1C, 0, kVz59L0G, 170, {{44, {0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, FF, FF}}, {168, {FF, FF}}}},
                 {0x08, 0, kVz59L0G, 34, {{24, {0, 1, 1, 2, 3, 4, 5, 6, 7, 8}}}}});
}

// The short ping and the stop commands fit the capture-free table; the long ping and the ARP
// record are local and are sent one by one.
TEST_F(VzPacketsTest, PingAndArpReplies) {
  const Bytes head = {0xC0, 0xA8, 1, 2, 0xC0, 0xA8, 1, 1, 0, 4};
  // Against the short form this adds two numbers, 1000 and 7, sent as 32-bit values at 34 and 38.
  // The closing pair moves to 42, and 14 filler bytes instead of 22 keep the packet at 58.
  Vz_PING_22_T ping22{{}, {192, 168, 1, 2}, {192, 168, 1, 1}, 4, 1000, 7};
  const Vz_AUTOARP_T arp{{}, {10, 0, 0, 1}, {10, 0, 0, 2}, {10, 0, 0, 3}, {0x06, 0xD4, 0xB1, 1, 2, 3}};
  const Bytes arpWire = {10, 0, 0, 1, 10, 0, 0, 2, 10, 0, 0, 3, 0x06, 0xD4, 0xB1, 1, 2, 3};
  Check({
      {"ping",
       [] {
         return Qo_Vz5535_Ping(1, 2, 1, {{}, {192, 168, 1, 2}, {192, 168, 1, 1}, 4});
       },
       {0x14, 0, kVz5535, 58, {{24, {0xC0, 0xA8, 1, 2, 0xC0, 0xA8, 1, 1, 0, 4, FF, EE}}, {36, Repeat(22, FF)}}}},
      {"A2 ping ends FF EE too",
       [] {
         return Qo_Vz55L6_Ping(1, 5, 1, {{}, {192, 168, 1, 2}, {192, 168, 1, 1}, 4});
       },
       {0x14, 0, kVz55L6, 58, {{24, {0xC0, 0xA8, 1, 2, 0xC0, 0xA8, 1, 1, 0, 4, FF, EE}}, {36, Repeat(22, FF)}}}},
      {"A2 stop ARP replies",
       [] { return Qo_Vz55L6_StopAutoARPReply(1, 5, 1); },
       {0x22, 0, kVz55L6, 26, {{24, {FF, FF}}}}},
      {"stop ARP replies",
       [] { return Qo_Vz59R5G_StopAutoARPReply(1, 11, 1); },
       {0x22, 0, kVz59R5G, 26, {{24, {FF, EE}}}}},
  });
  ExpectPacket(
      [&] { return Qo_Vz59R5_Ping(1, 10, 1, ping22); },
      {0x14, 0, kVz59R5, 58, {{24, head}, {34, {0, 0, 0x03, 0xE8, 0, 0, 0, 7, FF, EE}}, {44, Repeat(14, FF)}}});
  // Vz56L7 hands over 42 bytes, Vz5535 44: the same 60 bytes go out.
  ExpectPacket([&] { return Qo_Vz56L7_StartAutoARPReply(1, 12, 1, arp); },
               {0x21, 0, kVz56L7, 42, {{24, arpWire}, {42, {FF, EE}}}});
  ExpectPacket([&] { return Qo_Vz5535_StartAutoARPReply(1, 2, 1, arp); },
               {0x21, 0, kVz5535, 44, {{24, arpWire}, {42, {FF, EE}}}});
  ExpectPacket([&] { return Qo_Vz59L0_StartAutoARPReply(1, 6, 1, arp); },
               {0x21, 0, kVz59L0, 44, {{24, arpWire}, {42, {FF, FF}}}});
}

// Copies no more than the field holds and adds no zero byte, so a name that fills the field has no
// terminator; the length rules must cope with that.
Vz_DOWNLOAD_T Name(const std::string& text) {
  Vz_DOWNLOAD_T r{};
  std::memcpy(r.name, text.data(), std::min(text.size(), sizeof r.name));
  return r;
}
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Two length rules. By text, the length is 24 plus the characters, so 40 give 64, but a short name
// is raised to 60 as 6 characters show, and an empty one states the bare 24. The fixed rule states
// 124 whatever the name is. At 100 characters both rules give 124.
TEST_F(VzPacketsTest, DownloadsByTextLengthOrFixed) {
  Check({
      {"6 characters in 60 bytes",
       [] { return Qo_Vz5535_DownLoadFW(1, 2, 1, Name("fw.bin")); },
       {0x0E, 0, kVz5535, 60, {{24, Text("fw.bin")}}}},
      {"40 characters in 64 bytes, no zero byte",
       [] { return Qo_Vz56L7CX0_DownLoadFPGA(1, 14, 1, Name(std::string(40, 'f'))); },
       {0x24, 0, kVz56L7CX0, 64, {{24, Repeat(40, 'f')}}}},
      {"empty name", [] { return Qo_Vz59L0_DownLoadFW(1, 6, 1, Name("")); }, {0x0E, 0, kVz59L0, 24, {}}},
      {"load module: always 124",
       [] { return Qo_Vz5LE5A_53_DownLoadFPGA(1, 15, 1, Name("fw.bin")); },
       {0x24, 0, kVz5LE5A_53, 124, {{24, Text("fw.bin")}}}},
      {"100 characters without a zero byte",
       [] { return Qo_Vz5WL7_DownLoadFW(1, 16, 1, Name(std::string(100, 'h'))); },
       {0x0E, 0, kVz5WL7, 124, {{24, Repeat(100, 'h')}}}},
      {"100 characters, fixed rule",
       [] { return Qo_Vz5LE5A_53_DownLoadFW(1, 15, 1, Name(std::string(100, 'h'))); },
       {0x0E, 0, kVz5LE5A_53, 124, {{24, Repeat(100, 'h')}}}},
  });
}

}  // namespace
}  // namespace qo::test::vz
