// Every operation of the generic module command set against a loopback peer: one table of
// calls and the packets the server must see, written out by hand from the packet maps.
// Records carry the pattern byte i mod 251 at record offset i, so a field taken from the
// wrong offset, in the wrong order or not at all shows in the bytes.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "api_log.h"
#include "command_peer.h"
#include "core_state.h"
#include "expected_packet.h"
#include "kd_module_operations.h"
#include "module_expectations.h"
#include "operation_row.h"
#include "qo/platform/timing.h"
#include "qoapi.h"

namespace qo::api {
namespace {

using qo::test::Bytes;
using qo::test::Expected;

// Records hold their words in host order; the expectations below read them little-endian.
static_assert(std::endian::native == std::endian::little);

// The period is 251 and not 256, so offsets 256 apart still differ: byte 0 holds 0 and byte 256
// holds 5.
std::uint8_t PatternByte(std::size_t i) { return static_cast<std::uint8_t>(i % 251); }

// Field values follow from their offsets: a 16-bit field at offset 4 holds the bytes 04 05 and so
// the value 0x0504. Tests overwrite single fields afterwards where a limit or a special case needs
// another value.
template <typename Record>
Record Patterned() {
  return qo::test::FilledRecord<Record>(PatternByte);
}

// Pat gives record bytes as they stand and Be gives host-order fields turned big-endian: Pat(4, 4)
// is 04 05 06 07, while Be(4, 2, 2) is 05 04 07 06.
Bytes Pat(std::size_t s, std::size_t n) { return qo::test::Pat(s, n, PatternByte); }
Bytes Be(std::size_t s, std::size_t width, std::size_t count = 1) { return qo::test::Be(s, width, count, PatternByte); }

// The generic EEPROM image the tests start from.
std::uint8_t ImageByte(std::size_t i) { return static_cast<std::uint8_t>(i + 16); }

// Ports of the table: the working port, a 1 KB EEPROM model, a 256-byte one, one nobody
// holds, a model that takes media codes as they are, another model, one held by another.
constexpr std::uint8_t kKd487 = 54, kKd6675 = 84, kKd237 = 60, kKd467 = 53, kKd667 = 88;

// A packet addressed to chassis 1; the sequence number is filled in when the call runs.
Expected Pk(std::uint16_t cmd, std::uint16_t sub, std::uint32_t length, std::uint8_t slot = 2, std::uint8_t port = 1,
            std::uint16_t card = kKd487) {
  // The length is what the header declares, which need not be the number of bytes on the wire: a
  // command that declares 24 still arrives as 60 bytes.
  return Expected(cmd, sub, card, length, 0, slot, port);
}

using Row = qo::test::OperationRow;

// Runs the library in process against a loopback peer that records the packets and supplies the
// port table. In a table entry the numbers are chassis, slot, port, card type and holder, where 2
// means this client, 0 nobody and 1 another client.
class KdModuleSetTest : public ::testing::Test {
 protected:
  // Sets the time scale anew for each test, which also undoes the shorter scale that the mute-port
  // test leaves behind.
  void SetUp() override {
    qo::platform::SetTimeScale(0.1);
    Qo_SYS_Init(nullptr, 0);
    // Slot 2 port 1 has to stay the first entry, because the mute-port test reads its state as
    // Core().ports[0].
    peer_ = std::make_unique<qo::test::CommandPeer>(std::initializer_list<qo::test::PortEntry>{
        {1, 2, 1, kKd487, 2},
        {1, 2, 2, kKd6675, 2},
        {1, 2, 3, kKd237, 2},
        {1, 2, 4, kKd487, 0},
        {1, 3, 1, kKd467, 2},
        {1, 3, 2, kKd667, 2},
        {1, 3, 3, kKd487, 1}});
  }
  // Removes a message hook that a failed row could have left installed, then destroys the peer.
  void TearDown() override {
    Qo_SYS_SetMessageHook(nullptr, nullptr);
    peer_.reset();
  }
  // The image is a global array that SetData rows change. Without a fresh start, the 0x12 0x34
  // that one row leaves in the last two bytes would fail the later row that expects all 256 bytes
  // untouched.
  static void ResetImage() {
    for (std::size_t i = 0; i < 256; ++i) KdModule_eeprom_93c56[i] = ImageByte(i);
  }
  // The reset has to come before the call, since the EEPROM rows send the image or compare it with
  // ImageByte.
  void Run(const Row& row) {
    ResetImage();
    qo::test::RunOperationRow(*peer_, row);
  }

  std::unique_ptr<qo::test::CommandPeer> peer_;
};

// ---- Commands without a payload and with scalar arguments -------------------------------

struct SimpleRow {
  // Doubles as the key for the coverage check at the end, so it has to match the operation's name
  // in the shared table.
  const char* name;
  std::uint32_t (*call)(std::uint16_t, std::uint8_t, std::uint8_t);
  std::uint16_t cmd, sub;
  std::uint32_t length;
  // Offset of the mark, or -1 for a packet without one. It often sits in the last two declared
  // bytes (length 26, mark 24), but the three transmit controls declare 24 and carry it just past
  // that end.
  int mark;
};

// Turns the compact table into rows that call slot 2 port 1. One function pointer type serves them
// all, as these operations take nothing beyond the port address.
std::vector<Row> CommandsWithoutPayload() {
  const SimpleRow simple[] = {
      {"StopTxPkt", Qo_KdModule_StopTxPkt, 0x05, 0, 24, 24},
      {"PauseTxPkt", Qo_KdModule_PauseTxPkt, 0x06, 0, 24, 24},
      {"ResumeTxPkt", Qo_KdModule_ResumeTxPkt, 0x07, 0, 24, 24},
      {"StopRxCapture", Qo_KdModule_StopRxCapture, 0x09, 0, 26, 24},
      {"StopRxCaptureLatest", Qo_KdModule_StopRxCaptureLatest, 0x09, 2, 30, 28},
      {"StopCounterStatistics", Qo_KdModule_StopCounterStatistics, 0x0B, 0, 26, 24},
      {"ClearCounterStatistics", Qo_KdModule_ClearCounterStatistics, 0x0D, 0, 26, 24},
      {"LinkStatus", Qo_KdModule_LinkStatus, 0x0F, 0, 24, -1},
      {"BoardStatus", Qo_KdModule_BoardStatus, 0x10, 0, 24, -1},
      {"Ping_Send", Qo_KdModule_Ping_Send, 0x14, 1, 26, 24},
      {"Ping_Stop", Qo_KdModule_Ping_Stop, 0x14, 2, 26, 24},
      {"Pingv6_Send", Qo_KdModule_Pingv6_Send, 0x14, 4, 26, 24},
      {"Pingv6_Stop", Qo_KdModule_Pingv6_Stop, 0x14, 5, 26, 24},
      {"DBGRead2", Qo_KdModule_DBGRead2, 0x16, 2, 28, -1},
      {"GetGroup", Qo_KdModule_GetGroup, 0x18, 0, 26, 24},
      {"ClearTimeStampID", Qo_KdModule_ClearTimeStampID, 0x19, 0, 24, -1},
      {"StopAutoARPReply", Qo_KdModule_StopAutoARPReply, 0x22, 0, 26, 24},
      {"ClearARPTable", Qo_KdModule_ClearARPTable, 0x22, 1, 26, 24},
      {"ClearNDPTable", Qo_KdModule_ClearNDPTable, 0x22, 2, 26, 24},
      {"NICModeStopSend", Qo_KdModule_NICModeStopSend, 0x28, 5, 26, 24},
      {"NICModeGetTimestampCap", Qo_KdModule_NICModeGetTimestampCap, 0x28, 7, 26, 24},
      {"StopStreamCounter", Qo_KdModule_StopStreamCounter, 0x2D, 0, 26, 24},
      {"ReadStreamCounter", Qo_KdModule_ReadStreamCounter, 0x2E, 0, 26, 24},
      {"ClearAllStreamCounter", Qo_KdModule_ClearAllStreamCounter, 0x2F, 0, 26, 24},
      {"ClearTxStreamCounter", Qo_KdModule_ClearTxStreamCounter, 0x2F, 1, 26, 24},
      {"ClearRx0StreamCounter", Qo_KdModule_ClearRx0StreamCounter, 0x2F, 2, 26, 24},
      {"ClearRx1StreamCounter", Qo_KdModule_ClearRx1StreamCounter, 0x2F, 3, 26, 24},
      {"ClearLatencyStreamCounter", Qo_KdModule_ClearLatencyStreamCounter, 0x2F, 4, 26, 24},
      {"STM32_EEPROM_Read", Qo_KdModule_STM32_EEPROM_Read, 0xE0, 1, 26, 24},
      {"LLDP_Stop", Qo_KdModule_LLDP_Stop, 0x94, 2, 26, 24},
      {"IGMP_Stop", Qo_KdModule_IGMP_Stop, 0x95, 2, 26, 24},
      {"UDP_Stop", Qo_KdModule_UDP_Stop, 0x96, 2, 26, 24},
      {"DHCP_Stop", Qo_KdModule_DHCP_Stop, 0x97, 6, 26, 24},
  };
  std::vector<Row> rows;
  for (const SimpleRow& s : simple) {
    Expected e = Pk(s.cmd, s.sub, s.length);
    // The test for a negative value has to come before the cast, which would turn -1 into a huge
    // offset.
    if (s.mark >= 0) e.Mark(static_cast<std::size_t>(s.mark));
    // Copies the function pointer into the lambda. The array is local to this function, so a
    // reference to its element would dangle by the time the row runs.
    rows.push_back({s.name, [call = s.call] { return call(1, 2, 1); }, {e}});
  }
  // Every such packet is 60 bytes long, whatever it declares.
  for (const Row& r : rows) EXPECT_EQ(r.packets[0].bytes.size(), 60u) << r.name;
  return rows;
}

// Arguments go out big-endian, and some lose their upper half: the stream counter's 0xCAFE1234 is
// expected as 00 00 12 34. The row that starts the counters with 3 as its last argument expects no
// packet and the result 0, where 1 is accepted.
std::vector<Row> ScalarCommands() {
  return {
      {"StopRxCaptureNext", [] { return Qo_KdModule_StopRxCaptureNext(1, 2, 1, 0x11223344); },
       {Pk(0x09, 1, 30).At(24, {0x11, 0x22, 0x33, 0x44}).Mark(28)}},
      // The number's last two bytes lie beyond the declared length, inside the fill to 60.
      {"NICModeSetTimestampCaptureNo", [] { return Qo_KdModule_NICModeSetTimestampCaptureNo(1, 2, 1, 0xA1B2C3D4); },
       {Pk(0x28, 6, 26).At(24, {0xA1, 0xB2, 0xC3, 0xD4})}},
      {"LLDP_Send", [] { return Qo_KdModule_LLDP_Send(1, 2, 1, 0x01020304, 0x05060708); },
       {Pk(0x94, 1, 34).At(24, {1, 2, 3, 4, 5, 6, 7, 8}).Mark(32)}},
      {"StartCounterStatistics", [] { return Qo_KdModule_StartCounterStatistics(1, 2, 1, 0x0203, 1); },
       {Pk(0x0A, 0, 31).At(24, {0, 0, 2, 3, 0xFF, 0xEE, 1})}},
      {"StartCounterStatistics", [] { return Qo_KdModule_StartCounterStatistics(1, 2, 1, 1, 3); }, {}, 0, 1},
      {"ReadCounterStatistics", [] { return Qo_KdModule_ReadCounterStatistics(1, 2, 1, 7); },
       {Pk(0x0C, 0, 27).At(24, {0xFF, 0xEE, 7})}},
      {"StartStreamCounter", [] { return Qo_KdModule_StartStreamCounter(1, 2, 1, 0xCAFE1234); },
       {Pk(0x2C, 0, 30).At(24, {0, 0, 0x12, 0x34, 0xFF, 0xEE})}},
      // Card type 53 takes the code as it is.
      {"MediaType", [] { return Qo_KdModule_MediaType(1, 3, 1, 0x1234, 1); },
       {Pk(0x02, 0, 34, 3, 1, kKd467).At(24, {0x12, 0x34, 0xFF, 0xFF, 0, 0, 0xFF, 0xEE})}},
      // Others: the low byte with the kind's bits, even when the code has upper bits set.
      {"MediaType", [] { return Qo_KdModule_MediaType(1, 2, 1, 0x5234, 2); },
       {Pk(0x02, 0, 34).At(24, {0x90, 0x34, 0xFF, 0xFF, 0, 0, 0xFF, 0xEE})}},
      {"MediaType", [] { return Qo_KdModule_MediaType(1, 2, 1, 0x0F05, 1); },
       {Pk(0x02, 0, 34).At(24, {0x80, 0x05, 0xFF, 0xFF, 0, 0, 0xFF, 0xEE})}},
      {"MediaType", [] { return Qo_KdModule_MediaType(1, 2, 1, 0x0005, 7); },
       {Pk(0x02, 0, 34).At(24, {0x40, 0x05, 0xFF, 0xFF, 0, 0, 0xFF, 0xEE})}},
  };
}

// ---- The records the main program sends ------------------------------------------------

Expected TxEntryDescriptor(std::uint32_t length, const Bytes& declaredLength, const Bytes& modeWord) {
  Expected e = Pk(0x03, 1, length);
  e.At(24, Be(4, 4, 5))
      .At(44, Be(24, 2, 27))
      .At(98, declaredLength)
      .At(100, modeWord)
      .At(102, Be(82, 2))
      .Fill(104, 16, 0xFF)
      .At(120, Be(100, 2, 4))
      .Fill(128, 32, 0xFF)
      .Mark(160);
  return e;
}

// In these records the sent fields start at record offset 4, and the first of them lands at packet
// offset 24. Each expectation names the record offset and width of a field, so a field that is
// swapped with the wrong width also shows.
std::vector<Row> MainRoadRecords() {
  std::vector<Row> rows;
  {
    // The media code at offset 4 reads 0x0504. For this card type its low byte 04 is kept and the
    // high byte is replaced by 0x40, the value for a kind other than 1 or 2.
    const auto r = Patterned<KdModule_MEDIACHANGE_T>();  // kind 12: any other kind
    rows.push_back({"MediaTypeChange", [r] { return Qo_KdModule_MediaTypeChange(1, 2, 1, r); },
                    {Pk(0x02, 0, 34).At(24, {0x40, 0x04}).At(26, Be(6, 2)).At(28, Be(8, 2)).Mark(30).At(32, Be(10, 2))}});
    // The same record on slot 3 port 1, whose card type is 53, keeps the whole code: 05 04 where
    // the row before has 40 04.
    rows.push_back(
        {"MediaTypeChange", [r] { return Qo_KdModule_MediaTypeChange(1, 3, 1, r); },
         {Pk(0x02, 0, 34, 3, 1, kKd467).At(24, Be(4, 2)).At(26, Be(6, 2)).At(28, Be(8, 2)).Mark(30).At(32, Be(10, 2))}});
  }
  {
    // The 0xFF fills at 56 and 75 have no source in the record: its fields run on without a gap
    // from offset 4 to 52, and the packet inserts the fills between and after them.
    const auto r = Patterned<KdModule_PORTCONFIG_T>();
    rows.push_back({"PortConfig", [r] { return Qo_KdModule_PortConfig(1, 2, 1, r); },
                    {Pk(0x93, 0, 97)
                         .At(24, Pat(4, 8))
                         .At(32, Be(12, 2, 10))
                         .At(52, Be(32, 4))
                         .Fill(56, 2, 0xFF)
                         .At(58, Be(36, 2, 8))
                         .At(74, Pat(52, 1))
                         .Fill(75, 20, 0xFF)
                         .Mark(95)}});
  }
  {
    // The pattern's template length 0x4F4E is cut to 2048 bytes but declared as it is; mode
    // 80 goes out as it is.
    const auto r = Patterned<KdModule_TXENTRY_T>();
    // The 27 words from record offset 24 end at 77, so the template length comes from bytes 78 and
    // 79, 4E and 4F. The declared packet length uses the cut value: 162 + 2048 = 2210.
    rows.push_back({"FillTxPkt_AddEntry", [r] { return Qo_KdModule_FillTxPkt_AddEntry(1, 2, 1, r); },
                    {TxEntryDescriptor(2210, {0x4F, 0x4E}, {0x00, 0x50}).At(162, Pat(108, 2048))}});
  }
  {
    // The mode byte at record offset 24 is replaced by 0xFF, and the three bytes behind it go out
    // unchanged.
    const auto r = Patterned<KdModule_TXCONFIG_T>();  // mode 24: not 0 or 1
    rows.push_back({"FillTxPkt_TxConfig", [r] { return Qo_KdModule_FillTxPkt_TxConfig(1, 2, 1, r); },
                    {Pk(0x03, 2, 114)
                         .At(24, Pat(4, 20))
                         .At(44, {0xFF})
                         .At(45, Pat(25, 3))
                         .At(48, Be(28, 4, 4))
                         .At(64, Be(44, 2, 8))
                         .Fill(80, 32, 0xFF)
                         .Mark(112)}});
  }
  {
    // The field at offset 8 is one 64-bit number, so its eight bytes are reversed as a whole, 0F
    // down to 08. Two separately swapped 32-bit halves would give 0B 0A 09 08 first and fail.
    const auto r = Patterned<KdModule_STARTTX_T>();
    rows.push_back({"StartTxPkt", [r] { return Qo_KdModule_StartTxPkt(1, 2, 1, r); },
                    {Pk(0x04, 0, 46).At(24, Be(4, 2, 2)).At(28, Be(8, 8)).At(36, Be(16, 4)).At(40, Be(20, 2, 2)).Mark(44)}});
  }
  {
    // Each field sits 20 bytes further on in the packet than in the record, for example 52 at 72
    // and 156 at 176, so the conversion changes byte order only and moves nothing relative to its
    // neighbours.
    const auto r = Patterned<KdModule_RXCAPTURE_T>();
    rows.push_back({"StartRxCapture", [r] { return Qo_KdModule_StartRxCapture(1, 2, 1, r); },
                    {Pk(0x08, 0, 186)
                         .At(24, Pat(4, 48))
                         .At(72, Be(52, 2, 6))
                         .At(84, Be(64, 4, 2))
                         .At(92, Pat(72, 32))
                         .At(124, Be(104, 2, 4))
                         .At(132, Be(112, 4, 4))
                         .At(148, Be(128, 4, 5))
                         .At(168, Be(148, 4, 2))
                         .At(176, Be(156, 2, 4))
                         .Mark(184)}});
  }
  {
    const auto r = Patterned<KdModule_PING_T>();
    rows.push_back({"Ping", [r] { return Qo_KdModule_Ping(1, 2, 1, r); },
                    {Pk(0x14, 0, 64)
                         .At(24, Pat(4, 12))
                         .At(36, Be(16, 2, 2))
                         .At(40, Be(20, 4, 3))
                         .At(52, Be(32, 2, 2))
                         .At(56, Pat(36, 6))
                         .Mark(62)}});
    // Same layout as Ping with 48 address-side bytes in place of 12, so all that follows moves by
    // 36: the mark from 62 to 98 and the declared length from 64 to 100.
    const auto r6 = Patterned<KdModule_PINGV6_T>();
    rows.push_back({"Pingv6", [r6] { return Qo_KdModule_Pingv6(1, 2, 1, r6); },
                    {Pk(0x14, 3, 100)
                         .At(24, Pat(4, 48))
                         .At(72, Be(52, 2, 2))
                         .At(76, Be(56, 4, 3))
                         .At(88, Be(68, 2, 2))
                         .At(92, Pat(72, 6))
                         .Mark(98)}});
  }
  {
    // Count 0x0B0A is cut to 64: three packets from the first index 0x0908.
    const auto r = Patterned<KdModule_AUTOARP_T>();
    // Holds the packets in sending order, since one call produces several of them.
    std::vector<Expected> packets;
    for (std::size_t k = 0; k < 3; ++k) {
      // The 64 entries split into 24, 24 and 16. A full packet is used up exactly: 32 + 24 * 58 =
      // 1424, where the mark goes; the third packet keeps that mark position and the declared
      // 1426.
      const std::size_t n = k < 2 ? 24 : 16;
      // The index goes on counting from the record's first index: 0x0908, 0x0920, 0x0938.
      const std::size_t first = 0x0908 + 24 * k;
      Expected e = Pk(0x21, 0, 1426);
      e.At(24, Pat(4, 4)).At(28, {qo::test::Hi(static_cast<unsigned>(first)), qo::test::Lo(static_cast<unsigned>(first)), 0,
                                   static_cast<std::uint8_t>(n)});
      for (std::size_t j = 0; j < n; ++j) {
        // Entries are 58 bytes each from record offset 12 and are counted across packets: the
        // first entry of the second packet starts at 12 + 58 * 24 = 1404. Of each entry, the last
        // two bytes are a 16-bit field that is turned big-endian.
        const std::size_t entry = 12 + 58 * (24 * k + j);
        e.At(32 + 58 * j, Pat(entry, 56)).At(32 + 58 * j + 56, Be(entry + 56, 2));
      }
      packets.push_back(e.Mark(1424));
    }
    rows.push_back({"StartAutoARPReply", [r] { return Qo_KdModule_StartAutoARPReply(1, 2, 1, r); }, packets});
    // With a count of 0 the call succeeds without sending anything.
    auto none = r;
    none.count = 0;
    rows.push_back({"StartAutoARPReply", [none] { return Qo_KdModule_StartAutoARPReply(1, 2, 1, none); }, {}, 1, 1});
  }
  {
    // Frame length 0x0504.
    const auto r = Patterned<KdModule_NICSEND_T>();
    // The length 0x0504 is 1284, the number of frame bytes expected from offset 28, and 28 + 1284
    // gives the declared 1312. The frame itself is copied without any swapping.
    rows.push_back({"NICModeSend", [r] { return Qo_KdModule_NICModeSend(1, 2, 1, r); },
                    {Pk(0x28, 2, 1312).At(24, {0x05, 0x04}).At(28, Pat(8, 1284))}});
  }
  {
    // The expectation puts no pattern bytes between 160 and 671, although the record goes on at
    // offset 140; the option bytes from record offset 652 still land at 672.
    const auto r = Patterned<KdModule_STREAMCOUNTER_T>();
    rows.push_back({"SetStreamCounter", [r] { return Qo_KdModule_SetStreamCounter(1, 2, 1, r); },
                    {Pk(0x2B, 0, 680)
                         .At(24, Be(4, 4, 2))
                         .At(32, Pat(12, 64))
                         .At(96, Pat(76, 64))
                         .At(672, Pat(652, 4))
                         .At(676, Pat(656, 1))
                         .Mark(678)}});
  }
  // The form of the read depends on the card type in the port table: type 54 gets 16 fill bytes
  // and 42 declared bytes.
  rows.push_back({"93C56_Read", [] { return Qo_KdModule_93C56_Read(1, 2, 1); },
                  {Pk(0xE0, 0, 42).Fill(24, 16, 0xFF).Mark(40)}});
  // Type 84 gets 64 fill bytes, and its mark stands at 280, well behind them.
  rows.push_back({"93C56_Read", [] { return Qo_KdModule_93C56_Read(1, 2, 2); },
                  {Pk(0xE0, 0, 282, 2, 2, kKd6675).Fill(24, 64, 0xFF).Mark(280)}});
  return rows;
}

// ---- Small records, the EEPROM image and the downloads -----------------------------------

template <typename Record, typename Call>
Row PatternRow(const char* name, Call call, Expected expected) {
  // The record is built once per row; the operation receives it by value, so the row can be run
  // without the record changing.
  const auto r = Patterned<Record>();
  // The call is fixed to chassis 1, slot 2, port 1, so the expected packet has to keep Pk's
  // default address and card type.
  return {name, [r, call] { return call(std::uint16_t{1}, std::uint8_t{2}, std::uint8_t{1}, r); }, {expected}};
}

// Builds a download record around a file name or other text.
KdModule_DOWNLOAD_T DownloadText(const std::string& text) {
  KdModule_DOWNLOAD_T d;
  // Filling the whole record with 'x' makes bytes visible that are read from behind the text's
  // terminator.
  std::memset(&d, 'x', sizeof d);
  // Copies the terminator too when it fits. A text as long as the field or longer fills it
  // completely and leaves it without one.
  std::memcpy(d.text, text.c_str(), std::min(text.size() + 1, sizeof d.text));
  return d;
}

// Expected image contents, computed from ImageByte and not read from the global array, so a
// damaged array cannot agree with itself. ImageBytes(240, 16) is 00 to 0F, because the sum wraps
// at 256.
Bytes ImageBytes(std::size_t from, std::size_t n) {
  Bytes out;
  for (std::size_t i = from; i < from + n; ++i) out.push_back(ImageByte(i));
  return out;
}

struct Shown {
  std::string text, caption;
  // Counts the hook's calls, so that a text shown line by line would not pass for one message.
  int times = 0;
};
// Static, because the hook is a lambda without captures and the row's check reads the result only
// after the call has returned.
Shown& LastShown() {
  static Shown shown;
  return shown;
}
// Clears the last result first, so that a hook which is not called leaves times at 0 and the row's
// check fails.
std::uint32_t ShowDataThroughTheHook() {
  LastShown() = Shown{};
  Qo_SYS_SetMessageHook(
      [](const char* text, const char* caption, void*) {
        // Copies the characters into a string, so the check does not depend on the library's
        // buffer after the hook returns.
        LastShown().text = text;
        LastShown().caption = caption;
        ++LastShown().times;
      },
      nullptr);
  // Chassis, slot and port 9 are not in the port table; the expected result of 1 shows that the
  // display does not depend on a port.
  const std::uint32_t result = Qo_KdModule_93C56_ShowData(9, 9, 9);
  Qo_SYS_SetMessageHook(nullptr, nullptr);
  return result;
}

// WritePhy and ReadPhy use one record type, but the read leaves out the fourth word and declares
// 30 bytes where the write declares 32. In the STM32 write, four packet bytes lie between the two
// copied groups: the first ends at 36 and the second starts at 40.
std::vector<Row> SmallRecordsImageAndDownloads() {
  std::vector<Row> rows = {
      PatternRow<KdModule_CREDITCONTROL_T>("FillTxPkt_CreditControl", Qo_KdModule_FillTxPkt_CreditControl,
                                           Pk(0x03, 3, 34).At(24, Be(4, 2, 2)).At(28, Be(8, 4)).Mark(32)),
      PatternRow<KdModule_PHY_T>("WritePhy", Qo_KdModule_WritePhy, Pk(0x11, 0, 32).At(24, Be(4, 2, 4))),
      PatternRow<KdModule_PHY_T>("ReadPhy", Qo_KdModule_ReadPhy, Pk(0x12, 0, 30).At(24, Be(4, 2, 3))),
      PatternRow<KdModule_DBGWRITE_T>("DBGWrite", Qo_KdModule_DBGWrite, Pk(0x15, 0, 34).At(24, Be(4, 4, 2))),
      PatternRow<KdModule_SETGROUP_T>("SetGroup", Qo_KdModule_SetGroup,
                                      Pk(0x17, 0, 45).At(24, Be(4, 4)).At(28, Pat(8, 17))),
      PatternRow<KdModule_RXXTRAILER_T>("SetRxXTrailer", Qo_KdModule_SetRxXTrailer,
                                        Pk(0x1A, 0, 36).At(24, Be(4, 2)).At(28, Pat(8, 8))),
      PatternRow<KdModule_LOOPBACK_T>("SetLoopBack", Qo_KdModule_SetLoopBack, Pk(0x1F, 0, 28).At(24, Be(4, 2)).Mark(26)),
      PatternRow<KdModule_BERTCHECK_T>("SetBERTReceivedCheck", Qo_KdModule_SetBERTReceivedCheck,
                                       Pk(0x50, 1, 32).At(24, Be(4, 2, 3)).Mark(30)),
      PatternRow<KdModule_STM32EEPROM_T>("STM32_EEPROM_Write", Qo_KdModule_STM32_EEPROM_Write,
                                         Pk(0xE1, 1, 48).At(24, Pat(4, 12)).At(40, Pat(16, 6))),
      PatternRow<KdModule_DHCPDISCOVER_T>("DHCP_Discover", Qo_KdModule_DHCP_Discover,
                                          Pk(0x97, 2, 34).At(24, Be(4, 4, 2)).Mark(32)),
      PatternRow<KdModule_DHCPREQUEST_T>("DHCP_Release", Qo_KdModule_DHCP_Release,
                                         Pk(0x97, 3, 44).At(24, Be(4, 4, 3)).At(36, Pat(16, 6)).Mark(42)),
      PatternRow<KdModule_DHCPREQUEST_T>("DHCP_Renew", Qo_KdModule_DHCP_Renew,
                                         Pk(0x97, 4, 44).At(24, Be(4, 4, 3)).At(36, Pat(16, 6)).Mark(42)),
      PatternRow<KdModule_DHCPREQUEST_T>("DHCP_Inform", Qo_KdModule_DHCP_Inform,
                                         Pk(0x97, 5, 44).At(24, Be(4, 4, 3)).At(36, Pat(16, 6)).Mark(42)),
  };
  {
    // The one register field that goes out little-endian.
    auto r = Patterned<KdModule_DBGREAD_T>();
    r.reg = 0x12345678;
    rows.push_back({"DBGRead", [r] { return Qo_KdModule_DBGRead(1, 2, 1, r); },
                    {Pk(0x16, 0, 28).At(24, {0x78, 0x56, 0x34, 0x12})}});
  }

  // The image holds (i + 16) mod 256 at byte i.
  rows.push_back({"93C56_Write", [] { return Qo_KdModule_93C56_Write(1, 2, 3, 120, 20); },
                  {Pk(0xE1, 0, 42, 2, 3, kKd237).At(24, {120, 8}).At(26, ImageBytes(240, 16))}});
  // A count of 0 still sends a packet, with the start word and the count but no data. In the row
  // before, 20 words from word 120 are cut to the 8 that remain, which are image bytes 240 to 255.
  rows.push_back({"93C56_Write", [] { return Qo_KdModule_93C56_Write(1, 2, 3, 2, 0); },
                  {Pk(0xE1, 0, 26, 2, 3, kKd237).At(24, {2, 0})}});
  // Word 128 would begin at byte 256, just past the image, so nothing is sent and the result is 0.
  rows.push_back({"93C56_Write", [] { return Qo_KdModule_93C56_Write(1, 2, 3, 128, 1); }, {}, 0, 1});
  // This card type gets the whole image at 280 and, from offset 24, a bit map of the words to
  // write: word w is bit w % 8 of byte 24 + w / 8. Words 0 to 2 give 0x07 at 24.
  rows.push_back({"93C56_Write", [] { return Qo_KdModule_93C56_Write(1, 2, 2, 0, 3); },
                  {Pk(0xE1, 0, 1306, 2, 2, kKd6675).At(24, {0x07}).At(280, ImageBytes(0, 256)).Mark(1304)}});
  // Words 126 and 127 are bits 6 and 7 of byte 24 + 15 = 39, hence 0xC0. The other three of the
  // five words lie past the image and set no bit.
  rows.push_back({"93C56_Write", [] { return Qo_KdModule_93C56_Write(1, 2, 2, 126, 5); },
                  {Pk(0xE1, 0, 1306, 2, 2, kKd6675).At(39, {0xC0}).At(280, ImageBytes(0, 256)).Mark(1304)}});
  // Word 127 occupies bytes 254 and 255, high byte first. Slot 9 port 9 is in no table entry, and
  // the call still succeeds since it changes local memory only.
  rows.push_back({"93C56_SetData", [] { return Qo_KdModule_93C56_SetData(1, 9, 9, 127, 0x1234); }, {}, 1, 0, [] {
                    // The neighbouring byte must keep its start value: 253 + 16 = 269, which wraps
                    // to 13.
                    EXPECT_EQ(KdModule_eeprom_93c56[253], 13);
                    EXPECT_EQ(KdModule_eeprom_93c56[254], 0x12);
                    EXPECT_EQ(KdModule_eeprom_93c56[255], 0x34);
                  }});
  // The other end of the range: word 0 fills bytes 0 and 1, and byte 2 keeps its 2 + 16 = 18.
  rows.push_back({"93C56_SetData", [] { return Qo_KdModule_93C56_SetData(1, 2, 1, 0, 0xABCD); }, {}, 1, 0, [] {
                    EXPECT_EQ(KdModule_eeprom_93c56[0], 0xAB);
                    EXPECT_EQ(KdModule_eeprom_93c56[1], 0xCD);
                    EXPECT_EQ(KdModule_eeprom_93c56[2], 18);
                  }});
  // The first index past the end has to be refused without touching any of the 256 bytes.
  rows.push_back({"93C56_SetData", [] { return Qo_KdModule_93C56_SetData(1, 2, 1, 128, 0x1234); }, {}, 0, 0, [] {
                    for (std::size_t i = 0; i < 256; ++i) ASSERT_EQ(KdModule_eeprom_93c56[i], ImageByte(i)) << i;
                  }});

  rows.push_back({"93C56_ShowData", [] { return ShowDataThroughTheHook(); }, {}, 1, 0, [] {
                    const Shown& shown = LastShown();
                    EXPECT_EQ(shown.times, 1);
                    EXPECT_EQ(shown.caption, "KdModule");
                    // Sixteen lines, each opened by a line break; bytes below 16 keep their leading zero.
                    ASSERT_EQ(shown.text.size(), 16u * (1 + 16 * 3));
                    // A line is 49 characters long, a line break and sixteen groups of two digits
                    // and a space. The size assertion before this ends the check on a short text,
                    // where substr could throw for a start position past the end.
                    EXPECT_EQ(shown.text.substr(0, 49), "\n10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f ");
                    EXPECT_EQ(shown.text.substr(49, 49), "\n20 21 22 23 24 25 26 27 28 29 2a 2b 2c 2d 2e 2f ");
                    // The last line starts at 15 * 49 and shows bytes 240 to 255, whose values
                    // have wrapped round to 00 to 0F.
                    EXPECT_EQ(shown.text.substr(15 * 49), "\n00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f ");
                  }});

  // The declared length grows with the text: 124 plus its characters, so 129 for the five here,
  // 132 for the eight of the next row and 223 for 99. The terminator is part of what is sent.
  rows.push_back({"DownLoadFW", [] { return Qo_KdModule_DownLoadFW(1, 2, 1, DownloadText("abcde")); },
                  {Pk(0x0E, 0, 129).At(24, {'a', 'b', 'c', 'd', 'e', 0})}});
  rows.push_back({"DownLoadFPGA", [] { return Qo_KdModule_DownLoadFPGA(1, 2, 1, DownloadText("fpga.bin")); },
                  {Pk(0x24, 0, 132).At(24, {'f', 'p', 'g', 'a', '.', 'b', 'i', 'n', 0})}});
  {
    // 99 characters is the longest text these rows expect to be sent; with its terminator it takes
    // 100 bytes.
    const std::string longest(99, 'q');
    Bytes text(longest.begin(), longest.end());
    text.push_back(0);
    rows.push_back({"DownLoadFW", [longest] { return Qo_KdModule_DownLoadFW(1, 2, 1, DownloadText(longest)); },
                    {Pk(0x0E, 0, 223).At(24, text)}});
  }
  // One character more is refused before anything reaches the wire, with the result 0.
  rows.push_back({"DownLoadFPGA", [] { return Qo_KdModule_DownLoadFPGA(1, 2, 1, DownloadText(std::string(100, 'q'))); },
                  {}, 0, 0});
  return rows;
}

// ---- Further transmit, NIC-mode and list commands ----------------------------------------

Expected ModifyEntry(const Bytes& modeWord) {
  // Unlike most records here, this one goes out from its very first byte. The mode word comes from
  // record bytes 136 and 137 and is passed in, since it is the one part that varies between the
  // rows; the two 0xFF fills have no source in the record.
  return Pk(0x03, 5, 1276)
      .At(24, Pat(0, 64))
      .At(88, Be(64, 4, 4))
      .At(104, Be(80, 2, 28))
      .At(160, modeWord)
      .At(162, Be(138, 2, 13))
      .Fill(188, 32, 0xFF)
      .At(220, Be(164, 4, 2))
      .At(228, Pat(172, 20))
      .At(248, Be(192, 2))
      .Fill(250, 1024, 0xFF)
      .Mark(1274);
}

// Builds a row for a record whose count byte decides how many entries are sent. The count replaces
// the pattern value, while the entries keep the pattern, so the expected bytes can still be
// derived from offsets.
template <typename Record>
Row ListRow(const char* name, std::uint32_t (*call)(std::uint16_t, std::uint8_t, std::uint8_t, Record),
            std::uint8_t count, Expected expected) {
  auto r = Patterned<Record>();
  r.count = count;
  // The suffix tells the rows of one operation apart in failure messages. The coverage check cuts
  // the name at its first space, so the operation's own name has to come first.
  return {name + std::string(" count ") + std::to_string(count), [r, call] { return call(1, 2, 1, r); }, {expected}};
}

std::vector<Row> TransmitAndLists() {
  std::vector<Row> rows;
  {
    // The operation takes a pointer, so the record has to live until the row runs; the shared
    // pointer captured by the lambda sees to that, and copying the row does not copy the large
    // record.
    auto shared = std::make_shared<KdModule_TXENTRYEX_T>(Patterned<KdModule_TXENTRYEX_T>());
    shared->hearder_len = 300;
    shared->header_mode = 3;
    shared->header_param = 9;
    // 300 is 01 2C, and 162 + 300 gives the declared 462. Mode 3 with the parameter 9 is expected
    // as 0x0E.
    rows.push_back({"FillTxPkt_AddEntryEx", [shared] { return Qo_KdModule_FillTxPkt_AddEntryEx(1, 2, 1, shared.get()); },
                    {TxEntryDescriptor(462, {0x01, 0x2C}, {0x00, 0x0E}).At(162, Pat(108, 300))}});
    // Works on a copy, because the row before still points to the first record and runs later.
    auto longest = std::make_shared<KdModule_TXENTRYEX_T>(*shared);
    longest->hearder_len = 20000;
    longest->header_mode = 4;
    // The template is cut to 16000 bytes, giving 162 + 16000 = 16162, while the length field still
    // says 20000, which is 4E 20.
    rows.push_back({"FillTxPkt_AddEntryEx", [longest] { return Qo_KdModule_FillTxPkt_AddEntryEx(1, 2, 1, longest.get()); },
                    {TxEntryDescriptor(16162, {0x4E, 0x20}, {0x00, 0x03}).At(162, Pat(108, 16000))}});
    // A null entry pointer gives the result 0 and no packet.
    rows.push_back({"FillTxPkt_AddEntryEx", [] { return Qo_KdModule_FillTxPkt_AddEntryEx(1, 2, 1, nullptr); }, {}, 0, 0});
  }
  {
    // One pair of mode and parameter with the two bytes expected at offset 160.
    struct ModeCase {
      std::uint8_t mode, parameter;
      Bytes word;
    };
    // For modes 3, 4, 5 and 136 the expected values fit 6 plus the parameter held between 2 and 8:
    // parameter 9 gives 14, 5 gives 11 and 0 gives 8. Modes 0 and 2 go out as they are and leave
    // the parameter unused, and mode 255 becomes FF FF.
    const ModeCase modes[] = {{136, 137, {0x00, 0x0E}}, {4, 0, {0x00, 0x08}}, {3, 9, {0x00, 0x0E}},
                              {2, 9, {0x00, 0x02}},     {0, 9, {0x00, 0x00}}, {255, 9, {0xFF, 0xFF}},
                              {5, 5, {0x00, 0x0B}}};
    for (const ModeCase& m : modes) {
      auto r = Patterned<KdModule_MODIFYENTRY_T>();
      r.header_mode = m.mode;
      r.header_param = m.parameter;
      rows.push_back({"FillTxPkt_ModifyEntry", [r] { return Qo_KdModule_FillTxPkt_ModifyEntry(1, 2, 1, r); },
                      {ModifyEntry(m.word)}});
    }
  }
  {
    const auto r = Patterned<KdModule_IMIX_T>();
    // The 64 entries of 8 bytes follow the mark and fill the packet to its declared end: 30 + 64 *
    // 8 = 542.
    Expected e = Pk(0x04, 17, 542);
    e.At(24, Be(4, 4)).Mark(28);
    // The second byte of each entry is sent as 0xFF and not as the record has it; for entry 0 that
    // is record byte 9, at packet offset 31.
    for (std::size_t k = 0; k < 64; ++k)
      e.At(30 + 8 * k, Pat(8 + 8 * k, 1)).At(31 + 8 * k, {0xFF}).At(32 + 8 * k, Be(10 + 8 * k, 2)).At(34 + 8 * k, Be(12 + 8 * k, 4));
    rows.push_back({"StartIMIXTxPkt", [r] { return Qo_KdModule_StartIMIXTxPkt(1, 2, 1, r); }, {e}});
  }
  // The packet leaves offsets 38 and 39 out between the 6-byte and the 7-byte group, although the
  // record has none there. The last field starts at the odd record offset 25 and is still swapped
  // as one 32-bit number.
  rows.push_back(PatternRow<KdModule_NICMODESET_T>("NICModeSet", Qo_KdModule_NICModeSet,
                                                   Pk(0x28, 1, 51)
                                                       .At(24, Pat(4, 2))
                                                       .At(26, Be(6, 2))
                                                       .At(28, Be(8, 4))
                                                       .At(32, Pat(12, 6))
                                                       .At(40, Pat(18, 7))
                                                       .At(47, Be(25, 4))));
  {
    // Held through a shared pointer because the record is about 15 KB, which each copy of the row
    // would otherwise duplicate.
    const auto r = std::make_shared<KdModule_NICMODIFYSEND_T>(Patterned<KdModule_NICMODIFYSEND_T>());
    Expected e = Pk(0x28, 3, 15208);
    e.At(24, Be(4, 2)).At(26, Be(6, 2));
    // The record keeps three separate arrays, which the packet interleaves into ten blocks of 2 +
    // 2 + 1514 bytes. Block 1 starts at 28 + 1518 = 1546 and takes record offsets 10, 30 and 1562;
    // ten blocks end at the declared 15208.
    for (std::size_t k = 0; k < 10; ++k) {
      const std::size_t block = 28 + 1518 * k;
      e.At(block, Be(8 + 2 * k, 2)).At(block + 2, Be(28 + 2 * k, 2)).At(block + 4, Pat(48 + 1514 * k, 1514));
    }
    rows.push_back({"NICModifySend", [r] { return Qo_KdModule_NICModifySend(1, 2, 1, *r); }, {e}});
  }
  rows.push_back(PatternRow<KdModule_NICPGSEND_T>("NICModePGSend", Qo_KdModule_NICModePGSend,
                                                  Pk(0x28, 4, 540).At(24, Be(4, 2, 6)).At(36, Pat(16, 504))));
  // The mark stands in the middle at 42, between the 18-byte and the 64-byte group, and the packet
  // ends without one.
  rows.push_back(PatternRow<KdModule_AUTOARP_OLD_T>("StartAutoARPReply_old", Qo_KdModule_StartAutoARPReply_old,
                                                    Pk(0x21, 0, 108).At(24, Pat(4, 18)).Mark(42).At(44, Pat(22, 64))));
  // The 1280 bytes of targets are copied as they are; numbers inside them are not turned round,
  // unlike the settings in front.
  rows.push_back(PatternRow<KdModule_MULTIPING_T>(
      "MultiPing", Qo_KdModule_MultiPing,
      Pk(0x14, 6, 1326).At(24, Be(4, 2, 2)).At(28, Be(8, 4, 3)).At(40, Be(20, 2, 2)).At(44, Pat(24, 1280)).Mark(1324)));
  // Here a single word is taken from record offset 20, where MultiPing takes two, but the targets
  // still start at 44.
  rows.push_back(PatternRow<KdModule_MULTIPINGV6_T>(
      "MultiPingv6", Qo_KdModule_MultiPingv6,
      Pk(0x14, 7, 1390).At(24, Be(4, 2, 2)).At(28, Be(8, 4, 3)).At(40, Be(20, 2)).At(44, Pat(24, 1344)).Mark(1388)));
  // The four controls differ in their sub-command alone; the 256 bytes from record offset 4 go out
  // unchanged in all of them.
  const struct {
    const char* name;
    std::uint32_t (*call)(std::uint16_t, std::uint8_t, std::uint8_t, KdModule_MULTIPINGCTRL_T);
    std::uint16_t sub;
  } pingLists[] = {{"MultiPing_Send", Qo_KdModule_MultiPing_Send, 8},
                   {"MultiPing_Stop", Qo_KdModule_MultiPing_Stop, 9},
                   {"MultiPingv6_Send", Qo_KdModule_MultiPingv6_Send, 10},
                   {"MultiPingv6_Stop", Qo_KdModule_MultiPingv6_Stop, 11}};
  for (const auto& p : pingLists)
    rows.push_back(PatternRow<KdModule_MULTIPINGCTRL_T>(p.name, p.call, Pk(0x14, p.sub, 282).At(24, Pat(4, 256)).Mark(280)));

  // Lists: entries from the count byte's next byte, then four 0xFF; above 30 entries none.
  rows.push_back(ListRow("MultiReadPhy", Qo_KdModule_MultiReadPhy, 2, Pk(0x12, 1, 40).At(24, Be(5, 2, 6)).Fill(36, 4, 0xFF)));
  // 30 is the largest count that is still served. An entry has three 16-bit words, so 90 words
  // take 180 bytes and the length is 24 + 180 + 4 = 208.
  rows.push_back(
      ListRow("MultiReadPhy", Qo_KdModule_MultiReadPhy, 30, Pk(0x12, 1, 208).At(24, Be(5, 2, 90)).Fill(204, 4, 0xFF)));
  // A count of 31 is not cut to 30: the packet is still sent, with the closing 0xFF bytes alone.
  rows.push_back(ListRow("MultiReadPhy", Qo_KdModule_MultiReadPhy, 31, Pk(0x12, 1, 28).Fill(24, 4, 0xFF)));
  // An entry is two 32-bit numbers, so three entries make 24 bytes and a length of 52.
  rows.push_back(
      ListRow("MultiDBGWrite", Qo_KdModule_MultiDBGWrite, 3, Pk(0x15, 1, 52).At(24, Be(5, 4, 6)).Fill(48, 4, 0xFF)));
  // An empty list looks the same on the wire as one that is too long.
  rows.push_back(ListRow("MultiDBGWrite", Qo_KdModule_MultiDBGWrite, 0, Pk(0x15, 1, 28).Fill(24, 4, 0xFF)));
  rows.push_back(
      ListRow("MultiDBGRead", Qo_KdModule_MultiDBGRead, 2, Pk(0x16, 1, 36).At(24, Be(5, 4, 2)).Fill(32, 4, 0xFF)));
  // An entry is one 32-bit number here: 24 + 30 * 4 + 4 = 148.
  rows.push_back(
      ListRow("MultiDBGRead", Qo_KdModule_MultiDBGRead, 30, Pk(0x16, 1, 148).At(24, Be(5, 4, 30)).Fill(144, 4, 0xFF)));
  rows.push_back(ListRow("MultiDBGRead", Qo_KdModule_MultiDBGRead, 31, Pk(0x16, 1, 28).Fill(24, 4, 0xFF)));
  return rows;
}

// ---- Protocol engines and the receive filter ---------------------------------------------

std::vector<Row> ProtocolsAndFilter() {
  std::vector<Row> rows;
  // Matches the capture packet up to offset 160, but ends after seven 32-bit numbers, where the
  // capture record goes on.
  rows.push_back(PatternRow<KdModule_SDFR_T>("RxConfiguration_SetSDFR", Qo_KdModule_RxConfiguration_SetSDFR,
                                             Pk(0x50, 2, 162)
                                                 .At(24, Pat(4, 48))
                                                 .At(72, Be(52, 2, 6))
                                                 .At(84, Be(64, 4, 2))
                                                 .At(92, Pat(72, 32))
                                                 .At(124, Be(104, 2, 4))
                                                 .At(132, Be(112, 4, 7))
                                                 .Mark(160)));
  // The 6-byte group ends at 46 and the next words start at 48. The record has no such gap, so
  // from there on the distance between record and packet offset grows from 20 to 22.
  rows.push_back(PatternRow<KdModule_DHCPCONFIG_T>(
      "DHCP_Config", Qo_KdModule_DHCP_Config,
      Pk(0x97, 1, 314).At(24, Be(4, 4, 4)).At(40, Pat(20, 6)).At(48, Be(26, 2, 4)).At(56, Pat(34, 256)).Mark(312)));
  {
    Expected e = Pk(0x95, 1, 666);
    // The 0xFF at 51 is inserted after three copied bytes, so the number behind it comes from the
    // odd record offset 31 but lands on 52.
    e.At(24, Be(4, 4, 2)).At(32, Pat(12, 8)).At(40, Be(20, 4, 2)).At(48, Pat(28, 3)).At(51, {0xFF}).At(52, Be(31, 4));
    // Four groups of 20 bytes, each 12 bytes as they stand and two swapped numbers. The last one
    // starts at 56 + 60 = 116 and ends at 136, where the closing fields begin.
    for (std::size_t k = 0; k < 4; ++k)
      e.At(56 + 20 * k, Pat(35 + 20 * k, 12)).At(68 + 20 * k, Be(47 + 20 * k, 4)).At(72 + 20 * k, Be(51 + 20 * k, 4));
    e.At(136, Pat(115, 12)).At(148, Be(127, 4)).Fill(152, 512, 0xFF).Mark(664);
    rows.push_back(PatternRow<KdModule_IGMP_T>("IGMP_Send", Qo_KdModule_IGMP_Send, e));
  }
  {
    Expected e = Pk(0x96, 1, 644);
    // The bytes FF 00 at 42 are not from the record, whose next field follows directly at offset
    // 22.
    e.At(24, Be(4, 4, 2)).At(32, Pat(12, 10)).At(42, {0xFF, 0x00}).At(44, Be(22, 4));
    // Three groups here, in the same form as the four of IGMP_Send, ending at 48 + 60 = 108.
    for (std::size_t k = 0; k < 3; ++k)
      e.At(48 + 20 * k, Pat(26 + 20 * k, 12)).At(60 + 20 * k, Be(38 + 20 * k, 4)).At(64 + 20 * k, Be(42 + 20 * k, 4));
    e.At(108, Pat(86, 12)).At(120, Be(98, 4)).At(124, Be(102, 2, 3)).Fill(130, 512, 0xFF).Mark(642);
    rows.push_back(PatternRow<KdModule_UDP_T>("UDP_Send", Qo_KdModule_UDP_Send, e));
  }
  {
    Expected e = Pk(0x94, 0, 1148);
    // The shared helper writes the record's fields into e itself; this row adds the 0xFF at 1146,
    // the last byte but one of the declared 1148.
    qo::test::WithLldpConfigFields(e, PatternByte).At(1146, {0xFF});
    rows.push_back(PatternRow<KdModule_LLDP_T>("LLDP_Config", Qo_KdModule_LLDP_Config, e));
  }
  return rows;
}

// ---- Routing through the framing, once per shape -------------------------------------------

struct Shape {
  const char* name;
  std::function<std::uint32_t(std::uint8_t slot, std::uint8_t port)> call;
  // Also decides what a test expects: with 0 the call has to succeed on any port and leave the
  // packet count unchanged.
  std::uint16_t cmd;  // 0: sends nothing
};

std::vector<Shape> Shapes() {
  // Static, since the lambda for the pointer shape uses its address after this function has
  // returned.
  static const KdModule_TXENTRYEX_T entry{};
  return {
      {"no payload", [](std::uint8_t s, std::uint8_t p) { return Qo_KdModule_PauseTxPkt(1, s, p); }, 0x06},
      {"scalars", [](std::uint8_t s, std::uint8_t p) { return Qo_KdModule_LLDP_Send(1, s, p, 1, 2); }, 0x94},
      {"record", [](std::uint8_t s, std::uint8_t p) { return Qo_KdModule_SetGroup(1, s, p, KdModule_SETGROUP_T{}); }, 0x17},
      {"NIC-mode record",
       [](std::uint8_t s, std::uint8_t p) { return Qo_KdModule_NICModeSet(1, s, p, KdModule_NICMODESET_T{}); }, 0x28},
      {"NIC-mode frame", [](std::uint8_t s, std::uint8_t p) { return Qo_KdModule_NICModeSend(1, s, p, KdModule_NICSEND_T{}); },
       0x28},
      {"NIC-mode stop", [](std::uint8_t s, std::uint8_t p) { return Qo_KdModule_NICModeStopSend(1, s, p); }, 0x28},
      {"pointer", [](std::uint8_t s, std::uint8_t p) { return Qo_KdModule_FillTxPkt_AddEntryEx(1, s, p, &entry); }, 0x03},
      {"list",
       [](std::uint8_t s, std::uint8_t p) { return Qo_KdModule_MultiDBGRead(1, s, p, KdModule_MULTIDBGREAD_T{}); }, 0x16},
      {"firmware download",
       [](std::uint8_t s, std::uint8_t p) { return Qo_KdModule_DownLoadFW(1, s, p, DownloadText("fw")); }, 0x0E},
      {"FPGA download",
       [](std::uint8_t s, std::uint8_t p) { return Qo_KdModule_DownLoadFPGA(1, s, p, DownloadText("fpga")); }, 0x24},
      {"card-dependent EEPROM write", [](std::uint8_t s, std::uint8_t p) { return Qo_KdModule_93C56_Write(1, s, p, 0, 2); },
       0xE1},
      {"no command", [](std::uint8_t s, std::uint8_t p) { return Qo_KdModule_93C56_SetData(1, s, p, 1, 0x0102); }, 0},
  };
}

// Takes every shape through one held port and three refusing ones. A refusal must leave no trace
// on the wire or in the sequence counter, but normally leaves one in the error log.
TEST_F(KdModuleSetTest, EachShapeTakesTheCardTypeFromThePortTableAndNeedsTheReservation) {
  for (const Shape& shape : Shapes()) {
    SCOPED_TRACE(shape.name);
    // Held by this client: the header carries the port's card type and address.
    std::size_t before = peer_->Count();
    // Slot 3 port 2 has card type 88, unlike the usual working port's 54, so a fixed or left-over
    // card type would show in the header.
    EXPECT_EQ(shape.call(3, 2), 1u);
    auto packets = peer_->Packets();
    ASSERT_EQ(packets.size() - before, shape.cmd != 0 ? 1u : 0u);
    if (shape.cmd != 0) {
      const Bytes& p = packets.back();
      // Header layout used here: the command in bytes 0 and 1, the card type in 8 and 9, the slot
      // in 22 and the port in 23, numbers high byte first.
      EXPECT_EQ(p[0] << 8 | p[1], shape.cmd);
      EXPECT_EQ(p[8] << 8 | p[9], kKd667);
      EXPECT_EQ(p[22], 3);
      EXPECT_EQ(p[23], 2);
    }
    // Held by nobody, held by another client, not in the table.
    const struct {
      std::uint8_t slot, port;
      const char* error;
      std::uint16_t card;
    } refusals[] = {{2, 4, "No Lock Error", kKd487}, {3, 3, "No Lock Error", kKd487}, {9, 9, "CardType Error", 0}};
    for (const auto& refusal : refusals) {
      SCOPED_TRACE(refusal.error);
      // The two download commands log differently for an unknown port, so they are told apart by
      // their ids.
      const bool downloads = shape.cmd == 0x0E || shape.cmd == 0x24;
      const std::size_t errors = ApiLog::Instance().DebugErrEntries().size();
      // Taken before the call, to show that a refused command uses up no sequence number.
      const std::uint32_t seq = Core().sequence.Peek();
      before = peer_->Count();
      // Setting a word of the image looks at no port.
      EXPECT_EQ(shape.call(refusal.slot, refusal.port), shape.cmd != 0 ? 0u : 1u);
      EXPECT_EQ(peer_->Count(), before);
      EXPECT_EQ(Core().sequence.Peek(), seq);
      const auto entries = ApiLog::Instance().DebugErrEntries();
      // The downloads leave no entry for a port missing from the table.
      const bool entryExpected = shape.cmd != 0 && !(downloads && refusal.card == 0);
      // An assertion, because the lines below take the last entry to be the one this call added.
      ASSERT_EQ(entries.size(), errors + (entryExpected ? 1 : 0));
      if (entryExpected) {
        EXPECT_EQ(entries.back().text, refusal.error);
        EXPECT_EQ(entries.back().cardType, refusal.card);
        EXPECT_EQ(entries.back().commandId, shape.cmd);
      }
    }
  }
}

// Each reading command goes to a port nobody holds and to one another client holds, and must be
// sent and acknowledged on both.
TEST_F(KdModuleSetTest, ReadingCommandsGoToPortsThisClientDoesNotHold) {
  const struct {
    const char* name;
    std::uint32_t (*call)(std::uint16_t, std::uint8_t, std::uint8_t);
    std::uint16_t cmd;
  } reads[] = {{"LinkStatus", Qo_KdModule_LinkStatus, 0x0F},
               {"BoardStatus", Qo_KdModule_BoardStatus, 0x10},
               {"93C56_Read", Qo_KdModule_93C56_Read, 0xE0},
               {"STM32_EEPROM_Read", Qo_KdModule_STM32_EEPROM_Read, 0xE0}};
  for (const auto& read : reads) {
    for (std::uint8_t slot : {2, 3}) {
      SCOPED_TRACE(read.name);
      // Slot 2 is paired with port 4, which is free, and slot 3 with port 3, which another client
      // holds.
      const std::uint8_t port = slot == 2 ? 4 : 3;
      const std::size_t before = peer_->Count();
      EXPECT_EQ(read.call(1, slot, port), 1u);
      ASSERT_EQ(peer_->Count(), before + 1);
      const Bytes p = peer_->Packets().back();
      EXPECT_EQ(p[0] << 8 | p[1], read.cmd);
      EXPECT_EQ(p[23], port);
    }
  }
}

TEST_F(KdModuleSetTest, ImixStartClearsTheTransmitEndLikeTheStart) {
  // A reference into the live port table, so the values read after the call are the ones the call
  // has left there.
  PortRecord& r = Core().ports[static_cast<std::size_t>(Core().ports.FindPortIndex(1, 2, 1))];
  // Set beforehand, since a flag that was 0 already could not show that the start clears it.
  r.txend = 1;
  EXPECT_EQ(Qo_KdModule_StartIMIXTxPkt(1, 2, 1, KdModule_IMIX_T{}), 1u);
  EXPECT_EQ(r.txend, 0);
  EXPECT_EQ(r.cmd_done, 1);
}

// Covers a port that is held but never answers: the call fails after three sends, and the retries
// must repeat the packet byte for byte.
TEST_F(KdModuleSetTest, AMutePortGetsThreeIdenticalSendsUnderOneSequenceNumber) {
  // Short waits: nothing will answer.
  qo::platform::SetTimeScale(0.01);
  // The peer still records what arrives but is told to acknowledge nothing.
  peer_->SetAcknowledge([](const Bytes&) { return false; });
  for (const Shape& shape : Shapes()) {
    SCOPED_TRACE(shape.name);
    const std::uint32_t seq = Core().sequence.Peek();
    const std::size_t before = peer_->Count();
    EXPECT_EQ(shape.call(2, 1), shape.cmd != 0 ? 0u : 1u);
    const auto packets = peer_->Packets();
    if (shape.cmd == 0) {
      EXPECT_EQ(packets.size(), before);
      continue;
    }
    // Three packets in all, the first send included. The assertion protects the indexing up to
    // before + 2 that follows.
    ASSERT_EQ(packets.size() - before, 3u);
    EXPECT_EQ(packets[before], packets[before + 1]);
    EXPECT_EQ(packets[before + 1], packets[before + 2]);
    const Bytes& p = packets[before];
    EXPECT_EQ(static_cast<std::uint32_t>(p[4] << 24 | p[5] << 16 | p[6] << 8 | p[7]), seq);
    // One number for the whole call, not one for each send, so the next command continues directly
    // after it.
    EXPECT_EQ(Core().sequence.Peek(), seq + 1);
    // The flag ends at 1 although no answer came, as it does after the acknowledged start above,
    // so it does not tell success from failure.
    EXPECT_EQ(Core().ports[0].cmd_done, 1);
  }
}

// Runs the rows of all six builders against one peer, then checks them against the shared
// operation table.
TEST_F(KdModuleSetTest, EveryOperationSendsItsPacket) {
  std::vector<Row> rows;
  for (auto part : {CommandsWithoutPayload, ScalarCommands, MainRoadRecords, SmallRecordsImageAndDownloads,
                    TransmitAndLists, ProtocolsAndFilter}) {
    // Rows are moved because they carry whole expected packets, some of them over 15,000 bytes
    // long.
    for (Row& r : part()) rows.push_back(std::move(r));
  }
  // A set, since many operations have several rows and one is enough to count as covered.
  std::set<std::string> covered;
  for (const Row& row : rows) {
    Run(row);
    // Cuts a list row such as "MultiReadPhy count 2" down to the operation's name. A name without
    // a space stays whole, as find then returns npos.
    covered.insert(row.name.substr(0, row.name.find(' ')));
  }
  // An operation added to the shared table without a row here fails at this point, under its own
  // name.
  for (const auto& op : qo::test::AllKdModuleOperations()) EXPECT_TRUE(covered.count(op.name)) << op.name;
}

}  // namespace
}  // namespace qo::api
