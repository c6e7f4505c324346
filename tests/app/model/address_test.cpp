/*
 * Pins how IPv4, IPv6 and MAC addresses turn from text into stored values and back, together with
 * the hex and byte-order helpers. The parsers mend malformed text instead of refusing it, so many
 * expected values are repaired addresses, not errors. Null is the exception: the calls that fill
 * an address return 0 and leave it as it was, while the normalisers give a string of zeros. Most
 * tests are tables of input and expected result, checked in a loop.
 */
#include <gtest/gtest.h>

#include <string>

#include "qo/model/address.h"
#include "qo/model/address_text.h"
#include "qo/model/byte_order.h"
#include "qo/model/hex_text.h"

namespace qo::model {
namespace {

// Missing groups are filled with zeros on the left, surplus groups drop from the left, and values
// above 255 become 255. Digits without dots are cut in threes from the right: 1921680010021 keeps
// its last twelve digits, 921 680 010 021, which gives 255.255.10.21. An overlong first group
// keeps its last three digits, but an overlong last group keeps its first three.
TEST(IPv4Addr, FromStringRepairsInsteadOfRejecting) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"192.168.1.1", "192.168.1.1"},     {"192.168.1.300", "192.168.1.255"}, {"1.2", "0.0.1.2"},
      {"abc", "0.0.0.0"},                 {"1.2.3.4.5", "2.3.4.5"},           {"192.168.1.1234", "192.168.1.123"},
      {"1234.1.1.1", "234.1.1.1"},        {"", "0.0.0.0"},                    {"192168001002", "192.168.1.2"},
      {"1921680010021", "255.255.10.21"},   {"10.a.0.1", "10.0.0.1"},           {"999.999.999.999", "255.255.255.255"},
      {"...", "0.0.0.0"},
  };
  for (const Case& c : cases) {
    IPv4Addr address;
    // Even empty text and letters return 1, so the result does not tell whether the text was a
    // proper address.
    EXPECT_EQ(address.FromString(c.text), 1);
    EXPECT_EQ(address.ToString(), c.expected) << c.text;
  }
}

TEST(IPv4Addr, NullTextLeavesTheAddress) {
  IPv4Addr address;
  // Starts from a nonzero address so that a clearing call would be noticed.
  address.bytes = {1, 2, 3, 4};
  EXPECT_EQ(address.FromString(static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(address.ToString(), "1.2.3.4");
}

// An index selects one byte or group, counted from 0. An unknown mode or an index out of range
// gives zeros in the shape of that type, not an error.
TEST(AddressText, ModesAndIndexes) {
  MacAddr mac;
  mac.bytes = {0x06, 0xD4, 0xB1, 0x01, 0x0C, 0x03};
  IPv4Addr v4;
  v4.bytes = {192, 168, 12, 3};
  IPv6Addr v6;
  // Group 7 has a leading zero, which tells padded output (0C03) from short output (C03). For
  // IPv6, even modes write capitals and odd modes small letters.
  v6.groups = {0xFE80, 0, 0, 0, 0, 0, 0xC0A8, 0x0C03};
  struct Case {
    std::string actual, expected;
  };
  const Case cases[] = {
      {mac.ToString(0), "06D4B1010C03"}, {mac.ToString(1), "06-D4-B1-01-0C-03"}, {mac.ToString(2, 1), "D4"},
      {mac.ToString(2, 6), "00"},        {mac.ToString(2, -1), "00"},            {mac.ToString(3), "000000000000"},
      {v4.ToString(0), "192.168.12.3"},  {v4.ToString(1, 2), "12"},              {v4.ToString(1, 4), "0"},
      {v4.ToString(9), "0.0.0.0"},
      {v6.ToString(0), "FE80:0000:0000:0000:0000:0000:C0A8:0C03"},
      {v6.ToString(1), "fe80:0000:0000:0000:0000:0000:c0a8:0c03"},
      {v6.ToString(2), "FE80::C0A8:C03"}, {v6.ToString(3), "fe80::c0a8:c03"},
      {v6.ToString(4, 7), "0C03"},        {v6.ToString(5, 0), "fe80"},  {v6.ToString(6, 7), "C03"},
      {v6.ToString(7, 6), "c0a8"},        {v6.ToString(4, 8), "0"},     {v6.ToString(8), "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// The longest run of zero groups becomes the double colon, even a run of one. In 1:0:2::3:0:0 two
// runs of two compete and the earlier wins. An address of zeros is written ::0, not a bare double
// colon.
TEST(IPv6Addr, CompressedForms) {
  struct Case {
    std::array<std::uint16_t, 8> groups;
    const char* upper;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, 0}, "::0"},
      {{0, 0, 0, 0, 0, 0, 0, 1}, "::1"},
      {{1, 0, 0, 0, 0, 0, 0, 0}, "1::"},
      {{0xFE80, 0, 0, 0, 0, 0, 0xC0A8, 0x0101}, "FE80::C0A8:101"},
      {{1, 0, 2, 0, 0, 3, 0, 0}, "1:0:2::3:0:0"},
      {{1, 0, 2, 3, 4, 5, 6, 7}, "1::2:3:4:5:6:7"},
      {{1, 2, 3, 4, 5, 6, 7, 8}, "1:2:3:4:5:6:7:8"},
      {{0xABCD, 0, 0, 1, 0, 0, 0, 2}, "ABCD:0:0:1::2"},
  };
  for (const Case& c : cases) {
    IPv6Addr address;
    address.groups = c.groups;
    EXPECT_EQ(address.ToString(2), c.upper);
  }
}

TEST(IPv6Addr, LongestZeroRunPrefersTheFirstOfEqualRuns) {
  EXPECT_EQ(FindLongestZeroRun({1, 0, 0, 2, 0, 0, 3, 4}).start, 1);
  EXPECT_EQ(FindLongestZeroRun({1, 0, 2, 0, 0, 0, 3, 0}).length, 3);
  // Without zeros the start is 0 as well, the same as for a run at the front, so only the length
  // tells whether a run exists.
  const ZeroRun none = FindLongestZeroRun({1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(none.start, 0);
  EXPECT_EQ(none.length, 0);
}

// With the flag set, the wire bytes FE 80 become the group value 0xFE80. A null source returns
// false.
TEST(IPv6Addr, AssignSwapsEachGroupFromNetworkOrder) {
  const std::uint8_t wire[16] = {0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xA8, 0x01, 0x01};
  IPv6Addr address;
  EXPECT_FALSE(address.Assign(nullptr, true));
  ASSERT_TRUE(address.Assign(wire, true));
  EXPECT_EQ(address.ToString(2), "FE80::C0A8:101");
}

// The result has 32 digits in the letter case of the input, and a character that is no hex digit
// becomes 0. Groups are aligned to the right, and only the first double colon is filled with
// zeros. An overlong group keeps its last four digits (12345::1 gives 2345), but at the end of the
// text the first four stay (fe80::12345 gives 1234).
TEST(IPv6Text, WorkedExamplesAndRepairs) {
  struct Case {
    const char* text;
    const char* normalised;
  };
  const Case cases[] = {
      {"FE80:0000:0000:0000:0000:0000:C0A8:0101", "FE8000000000000000000000C0A80101"},
      {"fe80::1", "fe800000000000000000000000000001"},
      {"::", "00000000000000000000000000000000"},
      {"1:2:3", "00000000000000000000000100020003"},
      {"", "00000000000000000000000000000000"},
      {"12345", "00000000000000000000000000012345"},
      {"fe80::12345", "fe800000000000000000000000001234"},
      {"12345::1", "23450000000000000000000000000001"},
      {"fe8g::1", "fe800000000000000000000000000001"},
      {"1::", "00010000000000000000000000000000"},
      {"1::2::3", "00010000000000000000000000020003"},
      {"1:2:3:4:5:6:7:8:9", "00020003000400050006000700080009"},
      {"123456789012345678901234567890123456", "56789012345678901234567890123456"},
      {"1:::2", "00010000000000000000000000000002"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeIPv6Text(c.text), c.normalised) << c.text;
  EXPECT_EQ(NormalizeIPv6Text(nullptr), std::string(32, '0'));
}

// Eight groups are already complete, so the double colon adds no zero group and the 8 stays last.
TEST(IPv6Text, NineOrMoreGroupsWithDoubleColonKeepFirstThirtyTwoDigits) {
  IPv6Addr address;
  ASSERT_EQ(IPv6TextToGroups(address, "1:2:3:4:5:6:7::8"), 1);
  EXPECT_EQ(address.ToString(0), "0001:0002:0003:0004:0005:0006:0007:0008");
}

TEST(IPv6Text, ToGroupsWritesAllGroupsOrNothing) {
  IPv6Addr address;
  address.groups = {9, 9, 9, 9, 9, 9, 9, 9};
  EXPECT_EQ(IPv6TextToGroups(address, static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(address.groups[0], 9);
  // Empty text counts as input: it returns 1 and clears the groups, where null changed nothing.
  EXPECT_EQ(IPv6TextToGroups(address, ""), 1);
  EXPECT_EQ(address, IPv6Addr{});
  EXPECT_EQ(IPv6TextToGroups(address, "FE80::C0A8:C03"), 1);
  EXPECT_EQ(address.ToString(0), "FE80:0000:0000:0000:0000:0000:C0A8:0C03");
}

// Only the dash separates groups; each keeps its last two digits, so 123-4567-8 ends in 23 67 08.
// Colons count as digits of value 0: 06:d4:b1:01:0c:03 has 17 characters, and its last twelve,
// :b1:01:0c:03, read as 0b100100c003.
TEST(MacText, Normalisation) {
  struct Case {
    const char* text;
    const char* normalised;
  };
  const Case cases[] = {
      {"1-2-3", "000000010203"},
      {"AA-BB-CC-DD-EE-FF-11", "BBCCDDEEFF11"},
      {"123-4567-8", "000000236708"},
      {"G1", "000000000001"},
      {"1234567890ABCDEF", "567890ABCDEF"},
      {"06D4B1010C03", "06D4B1010C03"},
      {"", "000000000000"},
      {"-", "000000000000"},
      {"06:d4:b1:01:0c:03", "0b100100c003"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeMacText(c.text), c.normalised) << c.text;
  EXPECT_EQ(NormalizeMacText(nullptr), "000000000000");
}

// Small letters come back as capitals because the text is rebuilt from the bytes.
TEST(MacText, ToBytes) {
  MacAddr mac;
  mac.bytes = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(MacTextToBytes(mac, static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(mac.ToString(), "010203040506");
  EXPECT_EQ(MacTextToBytes(mac, "06-d4-b1-01-0c-03"), 1);
  EXPECT_EQ(mac.ToString(), "06D4B1010C03");
}

// A character that is no hex digit gives 0, so the result alone cannot tell it from the digit 0.
TEST(HexText, DigitValues) {
  const std::pair<char, int> cases[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'f', 15}, {'g', 0}, {':', 0}, {' ', 0}};
  for (auto [c, value] : cases) EXPECT_EQ(HexDigitValue(c), value) << c;
  EXPECT_EQ(HexCharValueOrHigh(U'b'), 11);
  EXPECT_EQ(HexCharValueOrHigh(U'x'), 0);
  // A character beyond one byte keeps its high part and loses the low byte: 0x4E2D gives 0x4E00.
  // For x the high part is 0.
  EXPECT_EQ(HexCharValueOrHigh(char32_t{0x4E2D}), 0x4E00);
}

TEST(HexText, NumberConversions) {
  EXPECT_EQ(HexStrToUInt64("0x10"), 16u);
  EXPECT_EQ(HexStrToUInt64("06D4B1000101"), 0x06D4B1000101u);
  EXPECT_EQ(HexStrToUInt64("FFFFFFFFFFFFFFFF"), 0xFFFFFFFFFFFFFFFFu);
  EXPECT_EQ(HexStrToUInt64("1FFFFFFFFFFFFFFFF"), 0xFFFFFFFFFFFFFFFFu);  // 17th digit from the right is dropped
  EXPECT_EQ(UInt64ToHexStr(1), "000000000001");
  // The text has twelve digits, enough for 48 bits, so the leading 1234 is lost.
  EXPECT_EQ(UInt64ToHexStr(0x123456789ABCDEF0u), "56789ABCDEF0");
  EXPECT_EQ(IntPow(2, 0), 1u);
  // The sign of the base is dropped: the result is 27, not -27.
  EXPECT_EQ(IntPow(-3, 3), 27u);
  // 2 to the power 64 is one more than the type can hold, so the result stops at the maximum
  // instead of wrapping to 0.
  EXPECT_EQ(IntPow(2, 64), UINT64_MAX);
  EXPECT_EQ(IntPow(10, 100), UINT64_MAX);
  EXPECT_EQ(CharToString('x'), "x");
}

TEST(ByteOrder, ReversalsAndBigEndianReads) {
  std::uint8_t bytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
  // Five bytes do not fit into 32 bits; the first, 0x12, is shifted out and the last four remain.
  EXPECT_EQ(BigEndianToU32(bytes, 5), 0x3456789Au);
  EXPECT_EQ(BigEndianToU32(bytes, 2), 0x1234u);
  // A single byte is the low one: 0x12, not 0x1200.
  EXPECT_EQ(BigEndianToU16(bytes, 1), 0x12u);
  EXPECT_EQ(BigEndianToU16(nullptr, 2), 0u);
  EXPECT_EQ(BigEndianToU16(bytes, 0), 0u);
  EXPECT_EQ(NetFieldToU16(bytes + 1, 2), 0x3456u);

  std::uint8_t word[] = {0xAB, 0xCD};
  EXPECT_EQ(ByteSwap16(word), NetToHost16(word));
  EXPECT_EQ(ByteSwap16(word), 0xABCDu);  // little-endian host
  // The swap returns a value and leaves the bytes in memory alone, unlike the reversals below,
  // which work in place.
  EXPECT_EQ(word[0], 0xAB);

  std::uint8_t quad[] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Only the first four bytes turn, giving 4 3 2 1 5 6 7 8. The next call starts from that and
  // gives 8 7 6 5 1 2 3 4, which is why the last byte is 4.
  ReverseBytes32(quad);
  EXPECT_EQ(quad[0], 4);
  ReverseBytes64(quad);
  EXPECT_EQ(quad[0], 8);
  EXPECT_EQ(quad[7], 4);
  ReverseBytes(quad, 0);
  EXPECT_EQ(quad[0], 8);

  std::uint8_t destination[3] = {};
  CopyReversed(destination, bytes, 3);
  EXPECT_EQ(destination[0], 0x56);
  EXPECT_EQ(destination[2], 0x12);
  // Nothing is compared here; the call only has to return when the destination is null.
  CopyReversed(nullptr, bytes, 3);
}

TEST(AddressValidators, Modes) {
  struct Case {
    const char* text;
    int mode;
    bool v4, v6;
  };
  const Case cases[] = {
      {"1.2.3.4", 1, true, false}, {"1.2.3", 1, false, false},  {"", 1, false, false},
      {"", 0, true, true},         {"1.2.3.4", 0, true, false}, {"1a.2.3.4", 0, false, false},
      {"1:2:3:4:5:6:7:8", 1, false, true}, {"1:2:3:4:5:6:7:g", 1, false, false}, {"abcDEF", 0, false, true},
      {"anything", 5, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidIPv4Text(c.text, c.mode), c.v4) << c.text << " mode " << c.mode;
    EXPECT_EQ(IsValidIPv6Text(c.text, c.mode), c.v6) << c.text << " mode " << c.mode;
  }
}

}  // namespace
}  // namespace qo::model
