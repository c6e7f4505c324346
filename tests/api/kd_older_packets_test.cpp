// The packets of the Kd families' status, register, media, configuration, transmit and
// counter operations, one golden per form: Kd237 for the one-try families, Kd227 and
// Kd487L for the two record sets of the three-try families, Kd497 for its own forms.
// Goldens are written from the packet descriptions, never produced by the encoder.
#include <cstring>

#include "kd_family_fixture.h"

namespace qo::test {
namespace {

using KdOlderPacketsTest = KdFamilyTest;
using Bare = std::uint32_t (*)(std::uint16_t, std::uint8_t, std::uint8_t);

// Each row is checked against up to four functions, and the expected packets differ only in card
// number and slot. A row with a mark has the two bytes 0xFF 0xEE at that offset; in the 26-byte
// packets they are the last two bytes, 24 and 25.
TEST_F(KdOlderPacketsTest, CommandsWithoutArguments) {
  struct Case {
    const char* name;
    std::uint16_t cmd, sub;
    std::uint32_t length;
    // Offset of the mark in the packet, or -1 for a command that carries none.
    int mark;
    // The order is that of the forms list in the loop below and of the macros that fill it. Since
    // the four have the same type, a swap would still compile and test a function against another
    // family's card number.
    Bare a, b, c, b2;  // Kd237, Kd227, Kd497, Kd487L; null where the family has none
  };
// Pastes the operation's name into four function addresses, so a row has to use the exact suffix
// of the API function.
#define QO_FORMS(op) &Qo_Kd237_##op, &Qo_Kd227_##op, &Qo_Kd497_##op, &Qo_Kd487L_##op
// Leaves the Kd237 place null, and the loop skips it.
#define QO_THREE_TRY_FORMS(op) nullptr, &Qo_Kd227_##op, &Qo_Kd497_##op, &Qo_Kd487L_##op
  const Case cases[] = {
      {"LinkStatus", 0x0F, 0, 24, -1, QO_FORMS(LinkStatus)},
      {"BoardStatus", 0x10, 0, 24, -1, QO_FORMS(BoardStatus)},
      {"ClearTimeStampID", 0x19, 0, 24, -1, QO_FORMS(ClearTimeStampID)},
      {"GetGroup", 0x18, 0, 26, 24, QO_FORMS(GetGroup)},
      {"LLDP_Stop", 0x94, 2, 26, 24, QO_FORMS(LLDP_Stop)},
      // The mark lies behind the declared 24 bytes, inside the 60 sent.
      {"StopTxPkt", 0x05, 0, 24, 24, QO_FORMS(StopTxPkt)},
      {"PauseTxPkt", 0x06, 0, 24, 24, QO_FORMS(PauseTxPkt)},
      {"ResumeTxPkt", 0x07, 0, 24, 24, QO_FORMS(ResumeTxPkt)},
      {"StopRxCapture", 0x09, 0, 26, 24, QO_FORMS(StopRxCapture)},
      {"StopCounterStatistics", 0x0B, 0, 26, 24, QO_FORMS(StopCounterStatistics)},
      {"ClearCounterStatistics", 0x0D, 0, 26, 24, QO_FORMS(ClearCounterStatistics)},
      {"StopStreamCounter", 0x2D, 0, 26, 24, QO_FORMS(StopStreamCounter)},
      {"ReadStreamCounter", 0x2E, 0, 26, 24, QO_FORMS(ReadStreamCounter)},
      {"ClearAllStreamCounter", 0x2F, 0, 26, 24, QO_FORMS(ClearAllStreamCounter)},
      {"ClearTxStreamCounter", 0x2F, 1, 26, 24, QO_FORMS(ClearTxStreamCounter)},
      {"ClearRx0StreamCounter", 0x2F, 2, 26, 24, QO_FORMS(ClearRx0StreamCounter)},
      {"ClearRx1StreamCounter", 0x2F, 3, 26, 24, QO_FORMS(ClearRx1StreamCounter)},
      {"ClearLatencyStreamCounter", 0x2F, 4, 26, 24, nullptr, nullptr, &Qo_Kd497_ClearLatencyStreamCounter, nullptr},
      {"StopAutoARPReply", 0x22, 0, 26, 24, QO_FORMS(StopAutoARPReply)},
      {"ClearARPTable", 0x22, 1, 26, 24, QO_FORMS(ClearARPTable)},
      {"ClearNDPTable", 0x22, 2, 26, 24, QO_FORMS(ClearNDPTable)},
      {"Ping_Send", 0x14, 1, 26, 24, QO_FORMS(Ping_Send)},
      {"Ping_Stop", 0x14, 2, 26, 24, QO_FORMS(Ping_Stop)},
      {"Pingv6_Send", 0x14, 4, 26, 24, QO_FORMS(Pingv6_Send)},
      {"Pingv6_Stop", 0x14, 5, 26, 24, QO_FORMS(Pingv6_Stop)},
      {"NICModeStopSend", 0x28, 5, 26, 24, QO_THREE_TRY_FORMS(NICModeStopSend)},
      {"NICModeGetTimestampCap", 0x28, 7, 26, 24, QO_THREE_TRY_FORMS(NICModeGetTimestampCap)},
  };
#undef QO_THREE_TRY_FORMS
#undef QO_FORMS
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::pair<Family, Bare> forms[] = {{kKd237, c.a}, {kKd227, c.b}, {kKd497, c.c}, {kKd487L, c.b2}};
    for (const auto& [family, function] : forms) {
      if (function == nullptr) continue;
      SCOPED_TRACE(family.name);
      Golden g(c.cmd, c.sub, family.card, c.length, family.slot);
      // The test for -1 has to come before the cast, which would turn it into a huge offset.
      if (c.mark >= 0) g.Mark(static_cast<std::size_t>(c.mark));
      ExpectPacket(g, [&] { return function(1, family.slot, 1); });
    }
  }
}

TEST_F(KdOlderPacketsTest, RegisterAndGroupRecords) {
  // Both values are sent with the high byte first: 0x12345678 becomes 12 34 56 78 at byte 24, and
  // the second value follows at byte 28.
  KdSeries_DBGWRITE_T write{{}, 0x12345678, 0x9ABCDEF0};
  ExpectPackets({QO_KD_CALL(Kd237, DBGWrite, write), QO_KD_CALL(Kd227, DBGWrite, write),
                 QO_KD_CALL(Kd487L, DBGWrite, write)},
                [](const Family& f) {
                  return Golden(0x15, 0, f.card, 32, f.slot).At(24, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0});
                });
  // The read's value goes out in host order.
  KdSeries_DBGREAD_T read{{}, 0x12345678};
  ExpectPackets({QO_KD_CALL(Kd237, DBGRead, read), QO_KD_CALL(Kd497, DBGRead, read),
                 QO_KD_CALL(Kd487L, DBGRead, read)},
                [](const Family& f) { return Golden(0x16, 0, f.card, 28, f.slot).At(24, {0x78, 0x56, 0x34, 0x12}); });

  // The words are sent high byte first, so these four produce the bytes 1 to 8 and a misplaced
  // word is easy to spot.
  KdSeries_PHY_T phy{{}, {0x0102, 0x0304, 0x0506, 0x0708}};
  ExpectPackets({QO_KD_CALL(Kd237, WritePhy, phy), QO_KD_CALL(Kd227, WritePhy, phy),
                 QO_KD_CALL(Kd487L, WritePhy, phy)},
                [](const Family& f) { return Golden(0x11, 0, f.card, 32, f.slot).At(24, {1, 2, 3, 4, 5, 6, 7, 8}); });
  // The later record has just three words. Both records must give the same 30 bytes, which are 24
  // of header and three words of two bytes.
  KdFamily_PHYREAD_T phyRead{{}, {0x0102, 0x0304, 0x0506}};
  // The older record's fourth word is not sent.
  ExpectPackets({QO_KD_CALL(Kd237, ReadPhy, phy), QO_KD_CALL(Kd497, ReadPhy, phy),
                 QO_KD_CALL(Kd487L, ReadPhy, phyRead)},
                [](const Family& f) { return Golden(0x12, 0, f.card, 30, f.slot).At(24, {1, 2, 3, 4, 5, 6}); });

  const auto group = Patterned<KdSeries_GROUP_T>();
  const auto setGroup = Patterned<KdFamily_SETGROUP_T>();
  // Swap and Copy take the record offset, the packet offset and then the size. The long at record
  // byte 4 is reversed into bytes 24 to 27, and 17 plain bytes follow from 28, which ends at the
  // declared length of 45. The two record types therefore have to agree in layout up to that
  // point.
  ExpectPackets({QO_KD_CALL(Kd237, SetGroup, group), QO_KD_CALL(Kd227, SetGroup, group),
                 QO_KD_CALL(Kd487L, SetGroup, setGroup)},
                [](const Family& f) { return Golden(0x17, 0, f.card, 45, f.slot).Swap(4, 24, 4).Copy(8, 28, 17); });
}

// The top nibble of the word is where the kind goes. On Kd487L kind 2 gives 0x9000, kind 1 gives
// 0x8000, and both 0 and 7 give 0x4000. A word with a nibble of its own is left alone there, while
// Kd427L combines the two: 0x4003 with kind 2 is 0x4000 | 0x9000 | 3 = 0xD003.
TEST_F(KdOlderPacketsTest, MediaWordRules) {
  struct Case {
    const char* name;
    Call call;
    // The word expected at bytes 24 and 25. Where a kind is put into a bare code, only the low
    // four bits of the code remain, so 0x0013 with kind 2 becomes 0x9003.
    std::uint16_t word;
    // 32 for the one-try form, which ends with the mark at byte 30, and 34 for the others, which
    // declare two bytes more behind it.
    std::uint32_t length;
  };
  const Case cases[] = {
      {"one try: as given", QO_KD_CALL(Kd237, MediaType, 0x9003), 0x9003, 32},
      {"no kind", QO_KD_CALL(Kd247, MediaType, 0x0003), 0x0003, 34},
      {"kind, a nibble already there", QO_KD_CALL(Kd227, MediaType, 0x9005, 1), 0x9005, 34},
      {"kind 1 into a bare code, low four bits", QO_KD_CALL(Kd487, MediaType, 0x0011, 1), 0x8001, 34},
      {"kind 2", QO_KD_CALL(Kd487L, MediaType, 0x0003, 2), 0x9003, 34},
      {"kind 1", QO_KD_CALL(Kd487L, MediaType, 0x0003, 1), 0x8003, 34},
      {"kind 0", QO_KD_CALL(Kd487L, MediaType, 0x0003, 0), 0x4003, 34},
      {"kind 7", QO_KD_CALL(Kd487L, MediaType, 0x0003, 7), 0x4003, 34},
      {"only the low nibble survives", QO_KD_CALL(Kd427, MediaType, 0x0013, 2), 0x9003, 34},
      {"a nibble of its own stays", QO_KD_CALL(Kd487L, MediaType, 0x4013, 1), 0x4013, 34},
      {"Kd497 as Kd487", QO_KD_CALL(Kd497, MediaType, 0x0013, 2), 0x9003, 34},
      {"kind over a nibble", QO_KD_CALL(Kd427L, MediaType, 0x4003, 2), 0xD003, 34},
      {"kind over a bare code", QO_KD_CALL(Kd427L, MediaType, 0x0003, 1), 0x8003, 34},
      {"unchanged", QO_KD_CALL(Kd467, MediaType, 0x9003), 0x9003, 34},
      {"unchanged, Kd4W7", QO_KD_CALL(Kd4W7, MediaType, 0x0003), 0x0003, 34},
      {"low four bits only", QO_KD_CALL(Kd467L, MediaType, 0x9003), 0x0003, 34},
      {"low four bits of 0x00FF", QO_KD_CALL(Kd467L, MediaType, 0x00FF), 0x000F, 34},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A call is a pair of the family and the function bound to its arguments, so the card number
    // and slot of the golden come from the same place as the call.
    const Family& f = c.call.first;
    ExpectPacket(Golden(2, 0, f.card, c.length, f.slot).At(24, {Hi(c.word), Lo(c.word), 0xFF, 0xFF, 0, 0}).Mark(30),
                 c.call.second);
  }
}

// Here a kind replaces the top nibble even if one is present, so 0x9005 with kind 0 becomes
// 0x4005. The rest of the code survives: 0x0011 with kind 2 is 0x9011, where MediaType would have
// cut it to the low four bits.
TEST_F(KdOlderPacketsTest, MediaTypeChangeForms) {
  // The third and fourth words are fixed, so a packet that drops or exchanges them is noticed.
  const auto record = [](std::uint16_t med, std::uint16_t cap) {
    return KdSeries_MEDIACHANGE_T{{}, med, cap, 0x1234, 0x5678};
  };
  // Kd227 and Kd497 take the kind inside the record; Kd487L and Kd427 take it as a separate
  // argument.
  const auto withKind = [](std::uint16_t med, std::uint16_t cap, std::uint8_t kind) {
    return KdSeries_MEDIACHANGE_KIND_T{{}, med, cap, 0x1234, 0x5678, kind, {}};
  };
  struct Case {
    const char* name;
    Call call;
    // In the Kd237, Kd227 and Kd497 rows bit 0x10 of the second word is cleared and bit 0x20 is
    // set: 0x001F becomes 0x002F, and 0x007F becomes 0x006F. The other rows send the word as
    // given, even 0x00BF, which has both bits.
    std::uint16_t word, cap;
    bool fourthWord;  // 34 bytes with the fourth word behind the mark, else 32
  };
  const Case cases[] = {
      {"one try, no fourth word", QO_KD_CALL(Kd237, MediaTypeChange, record(0x9005, 0x003F)), 0x9005, 0x002F, false},
      {"as given", QO_KD_CALL(Kd247, MediaTypeChange, record(0x9005, 0x00FF)), 0x9005, 0x00FF, true},
      {"kind 0 in the record", QO_KD_CALL(Kd227, MediaTypeChange, withKind(0x9005, 0x001F, 0)), 0x4005, 0x002F, true},
      {"kind 2 in the record", QO_KD_CALL(Kd497, MediaTypeChange, withKind(0x0011, 0x007F, 2)), 0x9011, 0x006F, true},
      {"kind argument 0", QO_KD_CALL(Kd487L, MediaTypeChange, record(0x9011, 0x00BF), 0), 0x4011, 0x00BF, true},
      {"kind argument 2", QO_KD_CALL(Kd427, MediaTypeChange, record(0x0011, 0x01BF), 2), 0x9011, 0x01BF, true},
      {"no kind", QO_KD_CALL(Kd467, MediaTypeChange, record(0x0011, 0x000F)), 0x0011, 0x000F, true},
      {"no kind, full duplex offer stays", QO_KD_CALL(Kd4W7, MediaTypeChange, record(0x0011, 0x002F)), 0x0011,
       0x002F, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Family& f = c.call.first;
    Golden g(2, 0, f.card, c.fourthWord ? 34 : 32, f.slot);
    // The mark is written out at bytes 30 and 31, in the middle of the 34-byte form. Only the
    // fourth word lies behind it.
    g.At(24, {Hi(c.word), Lo(c.word), Hi(c.cap), Lo(c.cap), 0x12, 0x34, 0xFF, 0xEE});
    if (c.fourthWord) g.At(32, {0x56, 0x78});
    ExpectPacket(g, c.call.second);
  }
}

// The families share one 96-byte packet and differ in which record words land behind byte 58.
// Bytes that a family does not use are sent as 0xFF, not as zero.
TEST_F(KdOlderPacketsTest, PortConfigLayouts) {
  const auto p1 = Patterned<KdSeries_PORTCONFIG_KD237_T>();
  const auto p2 = Patterned<KdSeries_PORTCONFIG_KD277_T>();
  const auto p3 = Patterned<KdSeries_PORTCONFIG_T>();
  // What every layout shares: eight bytes, ten words, one long, then 0xFF at 56-57.
  const auto head = [](const Family& f) {
    Golden g(0x93, 0, f.card, 96, f.slot);
    // The fill from byte 62 runs to 93, right up to the mark. The calls chained to head write
    // later and overlay parts of it: eight words from byte 58 reach byte 73, so 0xFF remains from
    // 74 on.
    g.Copy(4, 24, 8).Swap(12, 32, 2, 10).Swap(32, 52, 4).Fill(56, 2, 0xFF).Fill(62, 32, 0xFF).Mark(94);
    return g;
  };
  // Kd237 takes its two words from record byte 38, while Kd277 takes them from 36 out of a
  // different record type, though both land at byte 58.
  ExpectPackets({QO_KD_CALL(Kd237, PortConfig, p1)}, [&](const Family& f) { return head(f).Swap(38, 58, 2, 2); });
  ExpectPackets({QO_KD_CALL(Kd277, PortConfig, p2)}, [&](const Family& f) { return head(f).Swap(36, 58, 2, 2); });
  // The same record type as Kd277, but the first of the two words is replaced by 0xFF and only the
  // second, from record byte 38, is sent.
  ExpectPackets({QO_KD_CALL(Kd257, PortConfig, p2)},
                [&](const Family& f) { return head(f).Fill(58, 2, 0xFF).Swap(38, 60, 2); });
  ExpectPackets({QO_KD_CALL(Kd227, PortConfig, p3), QO_KD_CALL(Kd487L, PortConfig, p3)},
                [&](const Family& f) { return head(f).Swap(36, 58, 2, 8); });
  // Kd497 uses the common record but overrides bytes 26, 27, 30 and 31, whatever the record holds
  // there.
  ExpectPackets({QO_KD_CALL(Kd497, PortConfig, p3)}, [&](const Family& f) {
    return head(f).Swap(36, 58, 2, 8).Fill(26, 2, 0xFF).Fill(30, 2, 0xFF);
  });

  // A record of all ones leaves every setting alone.
  KdSeries_PORTCONFIG_T unchanged;
  // With each byte 0xFF the byte order no longer matters, so the packet is 70 equal bytes from 24
  // to 93, followed by the mark.
  std::memset(&unchanged, 0xFF, sizeof unchanged);
  ExpectPackets({QO_KD_CALL(Kd467, PortConfig, unchanged)},
                [](const Family& f) { return Golden(0x93, 0, f.card, 96, f.slot).Fill(24, 70, 0xFF).Mark(94); });
}

TEST_F(KdOlderPacketsTest, LoopbackTrailerAndReceiveChecks) {
  ExpectPackets({QO_KD_CALL(Kd237, SetLoopBack, QO_SYS_SIMPLE_TYPE_T{}, 1),
                 QO_KD_CALL(Kd497, SetLoopBack, QO_SYS_SIMPLE_TYPE_T{}, 1)},
                [](const Family& f) { return Golden(0x1F, 0, f.card, 28, f.slot).At(24, {0, 1, 0xFF, 0xEE}); });

  struct Trailer {
    const char* name;
    Call call;
    // The flag byte expected at offset 25. Kd237 passes 2 through, whereas the three-try families
    // reduce any nonzero value tested here to 1.
    std::uint8_t sent;
  };
  // The second word, 0xABCD, must not show up: the golden has zeros at bytes 26 and 27, and the
  // eight trailer bytes follow from 28.
  const auto trailer = [](std::uint16_t enable) {
    return KdSeries_RXXTRAILER_T{{}, enable, 0xABCD, {1, 2, 3, 4, 5, 6, 7, 8}};
  };
  const Trailer trailers[] = {
      {"one try sends the value", QO_KD_CALL(Kd237, SetRxXTrailer, trailer(2)), 2},
      {"three tries send a flag", QO_KD_CALL(Kd227, SetRxXTrailer, trailer(2)), 1},
      {"Kd497", QO_KD_CALL(Kd497, SetRxXTrailer, trailer(2)), 1},
      {"Kd487L", QO_KD_CALL(Kd487L, SetRxXTrailer, trailer(5)), 1},
      {"off", QO_KD_CALL(Kd487L, SetRxXTrailer, trailer(0)), 0},
  };
  for (const Trailer& t : trailers) {
    SCOPED_TRACE(t.name);
    const Family& f = t.call.first;
    ExpectPacket(Golden(0x1A, 0, f.card, 36, f.slot).At(24, {0, t.sent, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}),
                 t.call.second);
  }

  const auto sdfr = Patterned<KdSeries_SDFR_T>();
  ExpectPackets({QO_KD_CALL(Kd237, RxConfiguration_SetSDFR, sdfr), QO_KD_CALL(Kd487L, RxConfiguration_SetSDFR, sdfr)},
                [](const Family& f) {
                  // Each field lands 20 bytes behind its place in the record, without a gap, from
                  // byte 24 up to the mark at 160. The separate steps exist only because the byte
                  // order is reversed per field width, so a field of another width needs its own
                  // step.
                  return Golden(0x50, 2, f.card, 162, f.slot)
                      .Copy(4, 24, 48)
                      .Swap(52, 72, 2, 6)
                      .Swap(64, 84, 4, 2)
                      .Copy(72, 92, 32)
                      .Swap(104, 124, 2, 4)
                      .Swap(112, 132, 4, 7)
                      .Mark(160);
                });
  // The older record ends in two more bytes, 0xAA and 0xBB. They are not sent, and so both records
  // give the same packet with three words and the mark at byte 30.
  KdSeries_BERTCHECK_T bert{{}, {0x0102, 0x0304, 0x0506}, {0xAA, 0xBB}};
  KdFamily_BERTCHECK_T bert10{{}, {0x0102, 0x0304, 0x0506}};
  ExpectPackets({QO_KD_CALL(Kd237, SetBERTReceivedCheck, bert), QO_KD_CALL(Kd227, SetBERTReceivedCheck, bert),
                 QO_KD_CALL(Kd487L, SetBERTReceivedCheck, bert10)},
                [](const Family& f) { return Golden(0x50, 1, f.card, 32, f.slot).At(24, {1, 2, 3, 4, 5, 6}).Mark(30); });
}

// The descriptor of the 96-byte transmit entry, 0xFFFF where the long one has values.
Golden ShortEntry(const Family& f, std::uint32_t length) {
  // The calls cover bytes 24 to 159 without a gap, and the mark follows at 160, so the template
  // bytes start at 162 in the callers. Bytes 100 and 101 are the entry mode word, widened from the
  // single record byte 68.
  Golden g(3, 1, f.card, length, f.slot);
  g.Swap(4, 24, 4, 5).Swap(24, 44, 2, 12).Fill(68, 4, 0xFF).Swap(48, 72, 2, 3).Fill(78, 4, 0xFF);
  g.Swap(54, 82, 2, 3).Fill(88, 4, 0xFF).Swap(60, 92, 2, 3).Swap(66, 98, 2).At(100, {0, Pattern(68)});
  g.Swap(70, 102, 2).Fill(104, 16, 0xFF).Swap(88, 120, 2, 4).Fill(128, 32, 0xFF).Mark(160);
  return g;
}

TEST_F(KdOlderPacketsTest, AddEntryForms) {
  const auto a = Patterned<KdSeries_TXENTRY_A_T>();
  // The one-try form sends its whole template: 162 + 1514 = 1676 bytes.
  ExpectPackets({QO_KD_CALL(Kd237, FillTxPkt_AddEntry, a)},
                [](const Family& f) { return ShortEntry(f, 1676).Copy(96, 162, 1514); });
  const auto b = Patterned<KdSeries_TXENTRY_T>();
  // The three-try form has the same descriptor but sends 64 template bytes, so the length is 162 +
  // 64 = 226.
  ExpectPackets({QO_KD_CALL(Kd227, FillTxPkt_AddEntry, b), QO_KD_CALL(Kd487L, FillTxPkt_AddEntry, b)},
                [](const Family& f) { return ShortEntry(f, 226).Copy(96, 162, 64); });

  // The long form sends as many template bytes as its header length says, at most 2048.
  struct Case {
    std::uint16_t headerLength;
    std::uint32_t length;
  };
  // The lengths are 162 plus the header length. Zero leaves just the descriptor and the mark, 54
  // gives 216, and 3000 is cut to 2048 and gives 2210.
  for (const Case& c : {Case{0, 162}, Case{54, 216}, Case{3000, 2210}}) {
    SCOPED_TRACE(c.headerLength);
    auto entry = Patterned<KdModule_TXENTRY_T>();
    entry.hearder_len = c.headerLength;
    ExpectPackets({QO_KD_CALL(Kd497, FillTxPkt_AddEntry, entry)},
                  [&](const Family& f) { return LongEntryPacket(f, c.headerLength, c.length); });
  }
}

// The mode and its parameter are folded into one word, and adding and modifying do not agree:
// modes 4 and 5 give 3 and 5 when added but 8 and 13 when modified. Mode 3 depends on the
// parameter, with 0, 5 and 20 giving 8, 11 and 14, while mode 2 ignores the 9.
TEST_F(KdOlderPacketsTest, EntryModeWords) {
  struct Case {
    std::uint8_t mode, parameter;
    std::uint16_t added, modified;
  };
  const Case cases[] = {{0, 0, 0, 0},    {2, 9, 2, 2},   {3, 0, 8, 8},       {3, 5, 11, 11},
                        {3, 20, 14, 14}, {4, 2, 3, 8},   {5, 7, 5, 13},      {255, 0, 0xFFFF, 0xFFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.mode} << "/" << int{c.parameter});
    KdSeries_TXENTRY_T entry{};
    entry.entry_mode = c.mode;
    entry.entry_mode_param = c.parameter;
    ASSERT_EQ(Qo_Kd227_FillTxPkt_AddEntry(1, kKd227.slot, 1, entry), 1u);
    // The word sits at byte 100 in an added entry and at byte 160 in a modification, so the two
    // checks read different offsets.
    EXPECT_EQ(peer_->Packets().back()[100], Hi(c.added));
    EXPECT_EQ(peer_->Packets().back()[101], Lo(c.added));
    KdSeries_MODIFYENTRY_T modify{};
    modify.entry_mode = c.mode;
    modify.entry_mode_param = c.parameter;
    ASSERT_EQ(Qo_Kd237_FillTxPkt_ModifyEntry(1, kKd237.slot, 1, modify), 1u);
    EXPECT_EQ(peer_->Packets().back()[160], Hi(c.modified));
    EXPECT_EQ(peer_->Packets().back()[161], Lo(c.modified));
  }
}

TEST_F(KdOlderPacketsTest, TransmitConfigurationForms) {
  // 1 stands for the values that are sent unchanged and 5 for those that are not.
  for (const std::uint8_t onOff : {std::uint8_t{1}, std::uint8_t{5}}) {
    SCOPED_TRACE(int{onOff});
    // Byte 44 carries 0 or 1 as given; a larger mode such as 5 is sent as 0xFF.
    const std::uint8_t sent = onOff <= 1 ? onOff : 0xFF;
    auto a = Patterned<KdSeries_TXCONFIG_A_T>();
    a.mode = onOff;
    ExpectPackets({QO_KD_CALL(Kd237, FillTxPkt_TxConfig, a)}, [&](const Family& f) {
      // Record byte 22 is the mode, which is why the copies stop before it and resume at 23. This
      // record has no value for packet byte 47, so 0xFF is sent there.
      return Golden(3, 2, f.card, 114, f.slot)
          .Copy(4, 24, 15)
          .Fill(39, 2, 0xFF)
          .Copy(19, 41, 3)
          .At(44, {sent})
          .Copy(23, 45, 2)
          .Fill(47, 1, 0xFF)
          .Swap(25, 48, 4, 4)
          .Swap(41, 64, 2, 8)
          .Fill(80, 32, 0xFF)
          .Mark(112);
    });
    auto b = Patterned<KdSeries_TXCONFIG_T>();
    b.mode = onOff;
    ExpectPackets({QO_KD_CALL(Kd227, FillTxPkt_TxConfig, b), QO_KD_CALL(Kd487L, FillTxPkt_TxConfig, b)},
                  [&](const Family& f) {
                    // One byte longer than the Kd237 record: packet byte 47 now has a value, and
                    // what follows is read from record bytes 26 and 42 instead of 25 and 41. The
                    // packet layout stays the same.
                    return Golden(3, 2, f.card, 114, f.slot)
                        .Copy(4, 24, 15)
                        .Fill(39, 2, 0xFF)
                        .Copy(19, 41, 3)
                        .At(44, {sent})
                        .Copy(23, 45, 3)
                        .Swap(26, 48, 4, 4)
                        .Swap(42, 64, 2, 8)
                        .Fill(80, 32, 0xFF)
                        .Mark(112);
                  });
    auto c = Patterned<KdModule_TXCONFIG_T>();
    c.mode = onOff;
    // Kd497 has a golden of its own, but the rule for the mode byte is shared.
    ExpectPackets({QO_KD_CALL(Kd497, FillTxPkt_TxConfig, c)}, [&](const Family& f) { return LongTxConfigPacket(f, sent); });
  }
}

// These operations have one form for the families listed, so a single golden per operation serves
// them, with only the card number and slot changing.
TEST_F(KdOlderPacketsTest, CreditModifyStartAndImix) {
  const auto credit = Patterned<KdSeries_CREDIT_T>();
  ExpectPackets({QO_KD_CALL(Kd237, FillTxPkt_CreditControl, credit), QO_KD_CALL(Kd487L, FillTxPkt_CreditControl, credit)},
                CreditControlPacket);
  const auto modify = Patterned<KdSeries_MODIFYENTRY_T>();
  ExpectPackets({QO_KD_CALL(Kd237, FillTxPkt_ModifyEntry, modify), QO_KD_CALL(Kd497, FillTxPkt_ModifyEntry, modify),
                 QO_KD_CALL(Kd487L, FillTxPkt_ModifyEntry, modify)},
                ModifyEntryPacket);
  ExpectPackets({QO_KD_CALL(Kd237, StartTxPkt, kStartRecord), QO_KD_CALL(Kd227, StartTxPkt, kStartRecord),
                 QO_KD_CALL(Kd497, StartTxPkt, kStartRecord), QO_KD_CALL(Kd487L, StartTxPkt, kStartRecord)},
                StartTxPacket);
  const auto imix = Patterned<KdSeries_IMIX_T>();
  ExpectPackets({QO_KD_CALL(Kd227, StartIMIXTxPkt, imix), QO_KD_CALL(Kd497, StartIMIXTxPkt, imix),
                 QO_KD_CALL(Kd487L, StartIMIXTxPkt, imix)},
                ImixPacket);
}

TEST_F(KdOlderPacketsTest, CaptureAndCounters) {
  const auto capture = Patterned<KdModule_RXCAPTURE_T>();
  // The common capture packet is extended by one word, taken from record byte 162 and placed at
  // byte 182.
  ExpectPackets({QO_KD_CALL(Kd237, StartRxCapture, capture), QO_KD_CALL(Kd227, StartRxCapture, capture),
                 QO_KD_CALL(Kd497, StartRxCapture, capture), QO_KD_CALL(Kd487L, StartRxCapture, capture)},
                [](const Family& f) { return CapturePacket(f).Swap(162, 182, 2); });
  // 258 is 0x0102, so the four bytes at 24 read 0, 0, 1, 2 and show the byte order.
  ExpectPackets({QO_KD_CALL(Kd237, StopRxCaptureNext, 258u), QO_KD_CALL(Kd487L, StopRxCaptureNext, 258u)},
                [](const Family& f) { return Golden(9, 1, f.card, 30, f.slot).At(24, {0, 0, 1, 2, 0xFF, 0xEE}); });
  // A first argument of 0 is sent as 1. The second argument is the single byte behind the mark,
  // which makes the length 24 + 4 + 2 + 1 = 31.
  ExpectPackets({QO_KD_CALL(Kd237, StartCounterStatistics, 0, 0), QO_KD_CALL(Kd227, StartCounterStatistics, 0, 0)},
                [](const Family& f) {
                  return Golden(0x0A, 0, f.card, 31, f.slot).At(24, {0, 0, 0, 1, 0xFF, 0xEE, 0});
                });
  // A nonzero first argument is sent as it is, and 2 is still accepted as the mode.
  ExpectPackets({QO_KD_CALL(Kd487L, StartCounterStatistics, 5, 2)}, [](const Family& f) {
    return Golden(0x0A, 0, f.card, 31, f.slot).At(24, {0, 0, 0, 5, 0xFF, 0xEE, 2});
  });
  // Here the mark comes first, at byte 24, and the argument is the last byte of the 27.
  ExpectPackets({QO_KD_CALL(Kd497, ReadCounterStatistics, 7)},
                [](const Family& f) { return Golden(0x0C, 0, f.card, 27, f.slot).At(24, {0xFF, 0xEE, 7}); });
  // 0xFFFF is the largest value that fits into the 16 bits sent; the two bytes before it are zero.
  ExpectPackets({QO_KD_CALL(Kd237, StartStreamCounter, 0xFFFFu)},
                [](const Family& f) { return Golden(0x2C, 0, f.card, 30, f.slot).At(24, {0, 0, 0xFF, 0xFF, 0xFF, 0xEE}); });
  // Only the low 16 bits of the value count.
  ExpectPackets({QO_KD_CALL(Kd487L, StartStreamCounter, 0x12345u)},
                [](const Family& f) { return Golden(0x2C, 0, f.card, 30, f.slot).At(24, {0, 0, 0x23, 0x45, 0xFF, 0xEE}); });
}

TEST_F(KdOlderPacketsTest, CounterModeAboveTwoIsRefusedAfterTheHeader) {
  const std::uint32_t seq = api::Core().sequence.Peek();
  // Mode 3 is one above the largest accepted. The refusal returns 0 without an error entry, unlike
  // this family's refusals for a wrong model or a missing reservation.
  ExpectNothingSent([] { return Qo_Kd227_StartCounterStatistics(1, kKd227.slot, 1, 5, 3); });
  // An ordinary command follows so that its packet shows where the numbering stands after the
  // refusal.
  ASSERT_EQ(Qo_Kd227_StopCounterStatistics(1, kKd227.slot, 1), 1u);
  EXPECT_EQ(SequenceOf(peer_->Packets().back()), seq + 1);
  EXPECT_TRUE(NewErrors().empty());
}

TEST_F(KdOlderPacketsTest, StreamCounterOptionBytes) {
  const auto counter = Patterned<KdModule_STREAMCOUNTER_T>();
  // The families differ in four bytes at 673: they are either copied from record byte 653 or sent
  // as 0xFF regardless of the record. The rest of the packet is common.
  const auto golden = [](const Family& f, bool options) {
    Golden g = StreamCounterPacket(f);
    return options ? g.Copy(653, 673, 4) : g.Fill(673, 4, 0xFF);
  };
  // The split does not follow the number of tries: Kd247, Kd427 and Kd4W7 leave the options out
  // just as Kd237 does.
  ExpectPackets({QO_KD_CALL(Kd237, SetStreamCounter, counter), QO_KD_CALL(Kd247, SetStreamCounter, counter),
                 QO_KD_CALL(Kd427, SetStreamCounter, counter), QO_KD_CALL(Kd4W7, SetStreamCounter, counter)},
                [&](const Family& f) { return golden(f, false); });
  ExpectPackets({QO_KD_CALL(Kd487, SetStreamCounter, counter), QO_KD_CALL(Kd497, SetStreamCounter, counter),
                 QO_KD_CALL(Kd487L, SetStreamCounter, counter)},
                [&](const Family& f) { return golden(f, true); });
}

}  // namespace
}  // namespace qo::test
