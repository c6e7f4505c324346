/*
 * Checks the demo messages byte by byte at fixed offsets, and the link code chosen for a card
 * type. Header fields are read big-endian, while the port table's count and chassis values are
 * read in the machine's own order through HostU16.
 */
#include "view/demo_messages.h"

#include <gtest/gtest.h>

#include <cstring>

#include "qo/wire/byte_order.h"

namespace qo::view {
namespace {

std::uint16_t HostU16(const std::uint8_t* p) {
  std::uint16_t v;
  // Copying the bytes avoids an unaligned read; on a little-endian machine 09 00 gives 9.
  std::memcpy(&v, p, sizeof v);
  return v;
}

TEST(DemoMessages, PortTableIsTheNineEntryChassis) {
  const DemoMessage m = BuildDemoPortTable();
  EXPECT_EQ(wire::GetU16BE(&m[0]), 0x80FE);
  EXPECT_EQ(wire::GetU16BE(&m[8]), 48);
  EXPECT_EQ(wire::GetU16BE(&m[10]), 0);
  EXPECT_EQ(HostU16(&m[20]), 9);  // host order: the demo's count is read unconverted
  const std::uint8_t expected[9][4] = {{12, 1, 53, 0}, {12, 2, 53, 0}, {12, 3, 53, 0}, {12, 4, 53, 0},
                                       {5, 1, 68, 0},  {5, 2, 68, 0},  {5, 3, 68, 0},  {5, 4, 68, 0},
                                       {18, 1, 48, 0}};
  for (int i = 0; i < 9; ++i) {
    // Entries are 6 bytes long from offset 22, so the ninth starts at 70 and the table ends at 76.
    const std::uint8_t* e = &m[22 + 6 * static_cast<std::size_t>(i)];
    EXPECT_EQ(HostU16(e), 127) << i;
    EXPECT_EQ(e[2], expected[i][0]) << i;
    EXPECT_EQ(e[3], expected[i][1]) << i;
    EXPECT_EQ(e[4], expected[i][2]) << i;
    EXPECT_EQ(e[5], expected[i][3]) << i;
  }
  for (std::size_t at = 22 + 6 * 9; at < m.size(); ++at) ASSERT_EQ(m[at], 0) << at;
}

TEST(DemoMessages, LinkStatusWritesWireOrderHeaderAndCode) {
  DemoMessage m{};
  // The two chassis bytes differ, so a swapped order would read as 0x0201 and fail.
  WriteDemoLinkStatus(m, {0x0102, 5, 3}, 0, 7);
  EXPECT_EQ(wire::GetU16BE(&m[0]), 0x80FC);
  EXPECT_EQ(wire::GetU16BE(&m[8]), 48);
  EXPECT_EQ(wire::GetU16BE(&m[20]), 0x0102);
  EXPECT_EQ(m[22], 5);
  EXPECT_EQ(m[23], 3);
  EXPECT_EQ(m[24], 0);
  EXPECT_EQ(m[25], 7);
}

TEST(DemoMessages, LinkCodesByCardType) {
  // A code of -1 marks a card type that must be refused; 147 and 148 sit on either side of an
  // upper limit.
  const std::pair<std::uint16_t, int> cases[] = {{53, 11}, {68, 7}, {88, 13}, {147, 13}, {52, -1}, {148, -1}};
  for (const auto& [cardType, code] : cases) {
    // Preset to a value no case expects, so a known type whose code was never written fails.
    std::uint8_t got = 0xAA;
    const bool known = DemoLinkCodeForCardType(cardType, got);
    EXPECT_EQ(known, code >= 0) << cardType;
    if (known) {
      EXPECT_EQ(got, code) << cardType;
    }
  }
}

TEST(DemoMessages, CounterReportCarriesTheWholeRecordInHostOrder) {
  CounterRecord record;
  record.SetU64(CounterRecord::kReceivedFrames, 3000);
  record.SetU32(1364, 0x01020304);  // the last counter of the record
  const auto m = BuildDemoCounterReport({127, 12, 2}, 53, record);
  // A 24-byte header and the 1436-byte record, 1460 in all.
  ASSERT_EQ(m.size(), 24u + 1436u);
  EXPECT_EQ(wire::GetU16BE(&m[0]), 0x0100);
  EXPECT_EQ(wire::GetU16BE(&m[8]), 53);
  EXPECT_EQ(wire::GetU16BE(&m[20]), 127);
  EXPECT_EQ(m[22], 12);
  EXPECT_EQ(m[23], 2);
  const CounterRecord back = CounterRecord::FromReport({m.data() + 24, 1436}, true);
  EXPECT_EQ(back.U64(CounterRecord::kReceivedFrames), 3000u);
  EXPECT_EQ(back.U32(1364), 0x01020304u);
}

}  // namespace
}  // namespace qo::view
