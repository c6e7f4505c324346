// Golden bytes of the protocol facts shared with the library: discovery datagram, port
// table, slot-port mask, reservation and lock report.
#include <gtest/gtest.h>

#include <vector>

#include "qo/wire/byte_order.h"
#include "qo/wire/discovery.h"
#include "qo/wire/port_table.h"
#include "qo/wire/reservation.h"

namespace {

namespace wire = qo::wire;
namespace disc = qo::wire::discovery;
using Bytes = std::vector<std::uint8_t>;

TEST(DiscoveryDatagram, ProbeAndAnswerBytes) {
  const auto probe = disc::BuildProbe();
  // The datagram is 22 bytes: the eight-letter name, then fixed fields, with the last four bytes
  // (18 to 21) left zero in a probe because that is where an answer puts its ports.
  const Bytes expected{'Q', 'o', 'S', 'e', 'r', 'v', 'e', 'r', 1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0};
  EXPECT_EQ(Bytes(probe.begin(), probe.end()), expected);
  const auto answer = disc::BuildAnswer(probe, 5000, 5001);
  // The ports lie low byte first, command port before receive port: 5000 is 0x1388 and gives 88
  // 13, 5001 is 0x1389 and gives 89 13.
  EXPECT_EQ(Bytes(answer.begin() + 18, answer.end()), (Bytes{0x88, 0x13, 0x89, 0x13}));
  const auto ports = disc::ParseAnswer(answer.data(), answer.size());
  ASSERT_TRUE(ports);
  EXPECT_EQ(ports->command, 5000);
  EXPECT_EQ(ports->receive, 5001);
}

TEST(DiscoveryDatagram, RejectsOtherLengthsAndTexts) {
  auto d = disc::BuildProbe();
  EXPECT_FALSE(disc::ParseAnswer(d.data(), 21));
  // The length is right here, so the null pointer alone has to cause the refusal, before a byte is
  // read.
  EXPECT_FALSE(disc::IsDiscoveryDatagram(nullptr, 22));
  // Changing the name's last letter from r to R keeps the length valid, which shows that the name
  // is compared with regard to case.
  d[7] = 'R';
  EXPECT_FALSE(disc::ParseAnswer(d.data(), d.size()));
}

TEST(PortTable, ReplyBytes) {
  const std::vector<wire::PortTableEntry> entries{{1, 2, 1, 54, 0}, {0x0102, 18, 1, 48, 2}};
  const Bytes p = wire::BuildPortTable(3, entries);
  // Two entries of 6 bytes after a 22-byte head need 34 bytes, and the reply is filled up to 60.
  // Bytes 12 and 13 hold that padded length, 0x3C.
  ASSERT_EQ(p.size(), 60u);
  EXPECT_EQ(Bytes(p.begin(), p.begin() + 4), (Bytes{0x80, 0xFE, 0x00, 0x03}));
  EXPECT_EQ(Bytes(p.begin() + 12, p.begin() + 14), (Bytes{0x00, 0x3C}));
  // The entry count 2 stands at offset 20 and the entries follow from 22, high byte first. The
  // second starts at 22 + 6 = 28: 01 02, then 18 as 0x12, 1, 48 as 0x30 and 2.
  EXPECT_EQ(Bytes(p.begin() + 20, p.begin() + 34),
            (Bytes{0x00, 0x02, 0x00, 0x01, 0x02, 0x01, 0x36, 0x00, 0x01, 0x02, 0x12, 0x01, 0x30, 0x02}));
  EXPECT_EQ(wire::DecodePortTableEntry(p.data() + 28), entries[1]);
}

TEST(PortTable, LongTableAndNoTable) {
  const std::vector<wire::PortTableEntry> many(20, wire::PortTableEntry{1, 2, 1, 54, 1});
  // Twenty entries need 22 + 120 = 142 bytes, so a table above the 60-byte minimum is neither
  // padded nor cut.
  EXPECT_EQ(wire::BuildPortTable(1, many).size(), 22u + 6 * 20);
  const Bytes none = wire::BuildNoPortTable(4);
  ASSERT_EQ(none.size(), 60u);
  // A count word of 0xFFFF marks "no table", which keeps it apart from a table with zero entries.
  EXPECT_EQ(wire::GetU16BE(none.data() + 20), 0xFFFF);
  EXPECT_EQ(wire::GetU16BE(none.data() + 2), 4);
}

TEST(SlotPortMask, BitLayout) {
  struct Case {
    std::uint8_t slot, port;
    std::size_t word;
    std::uint32_t bits;
  };
  // Bits count from slot 2, port 1: the bit number is (slot - 2) * 8 + (port - 1), and each word
  // holds 32. Slot 6, port 1 gives 32, so word 1, bit 0; slot 17, port 8 gives 127, so word 3, bit
  // 31.
  for (const Case& c : {Case{2, 1, 0, 1u}, Case{2, 8, 0, 0x80u}, Case{3, 1, 0, 0x100u}, Case{5, 8, 0, 0x80000000u},
                        Case{6, 1, 1, 1u}, Case{17, 8, 3, 0x80000000u}}) {
    wire::SlotPortMask m;
    ASSERT_TRUE(m.Select(c.slot, c.port));
    EXPECT_EQ(m.words[c.word], c.bits) << int(c.slot) << "/" << int(c.port);
    EXPECT_TRUE(m.IsSelected(c.slot, c.port));
  }
  wire::SlotPortMask m;
  // These lie just outside the valid ranges, slots 2 to 17 and ports 1 to 8. A refused Select must
  // also leave the mask as it was, which the Empty check below confirms.
  for (const auto& [slot, port] : {std::pair{1, 1}, std::pair{18, 1}, std::pair{2, 0}, std::pair{2, 9}}) {
    EXPECT_FALSE(m.Select(static_cast<std::uint8_t>(slot), static_cast<std::uint8_t>(port)));
  }
  EXPECT_TRUE(m.Empty());
}

TEST(SlotPortMask, VisitsWordByWordBitByBit) {
  wire::SlotPortMask m;
  // The selections are made out of order on purpose. Their bit numbers are 57, 2 and 8, and the
  // visit has to follow the bits, not the calls.
  m.Select(9, 2);
  m.Select(2, 3);
  m.Select(3, 1);
  std::vector<std::pair<int, int>> seen;
  m.ForEach([&](std::uint8_t slot, std::uint8_t port) { seen.emplace_back(slot, port); });
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, 3}, {3, 1}, {9, 2}}));
}

TEST(Reservation, RequestBytes) {
  wire::ReservationRequest r;
  r.selection.chassis = 0x00010002;
  r.selection.mask.words = {0x11223344, 0, 0, 0x80000000};
  r.forced = true;
  r.mode = 1;
  // The 0xAA fill makes a byte that the encoder skips stand out in the ranges compared below.
  Bytes p(80, 0xAA);
  wire::EncodeReservation(r, 9, p.data());
  EXPECT_EQ(Bytes(p.begin(), p.begin() + 8), (Bytes{0x00, 0x1E, 0, 0, 0, 0, 0, 9}));
  EXPECT_EQ(Bytes(p.begin() + 20, p.begin() + 32), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0, 2, 0x11, 0x22, 0x33, 0x44}));
  // The last mask word ends at byte 43. The forced flag travels as a whole guard word in bytes 44
  // to 47, ahead of the mode in 48 and 49; the rest up to 80 is 0xFF.
  EXPECT_EQ(Bytes(p.begin() + 40, p.begin() + 50), (Bytes{0x80, 0, 0, 0, 0x46, 0x4F, 0x52, 0x43, 0, 1}));
  EXPECT_EQ(Bytes(p.begin() + 50, p.end()), Bytes(30, 0xFF));
  EXPECT_EQ(wire::DecodeReservation(p.data()), r);

  r.forced = false;
  // Encoding into the used buffer shows that an unforced request clears the guard word instead of
  // leaving the earlier one in place.
  wire::EncodeReservation(r, 9, p.data());
  EXPECT_EQ(wire::GetU32BE(p.data() + 44), 0u);
  EXPECT_FALSE(wire::DecodeReservation(p.data()).forced);
  wire::PutU32BE(p.data() + 44, 1);  // any other word is no guard
  EXPECT_FALSE(wire::DecodeReservation(p.data()).forced);
}

TEST(LockReport, OwnerAt26AndWordAt24) {
  Bytes p(60, 0xAA);
  wire::EncodeLockReport(wire::LockReport{1, 2, 3, 54, true, 7}, p.data());
  EXPECT_EQ(Bytes(p.begin(), p.begin() + 2), (Bytes{0x0E, 0x00}));
  EXPECT_EQ(Bytes(p.begin() + 8, p.begin() + 14), (Bytes{0, 54, 0, 0, 0, 60}));
  // Bytes 24 and 25 carry the flag and 26 and 27 the owner, so both can be read as one 32-bit word
  // at 24.
  EXPECT_EQ(Bytes(p.begin() + 20, p.begin() + 28), (Bytes{0, 1, 2, 3, 0, 1, 0, 7}));
  EXPECT_EQ(wire::DecodeLockReport(p.data()), (wire::LockReport{1, 2, 3, 54, true, 7}));
  // Owner 7 is still passed in, yet with the flag false both halves of that word have to come out
  // zero.
  wire::EncodeLockReport(wire::LockReport{1, 2, 3, 54, false, 7}, p.data());
  EXPECT_EQ(wire::GetU32BE(p.data() + 24), 0u);  // a free port names no owner
}

}  // namespace
