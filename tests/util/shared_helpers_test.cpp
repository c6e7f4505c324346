/*
 * Pins the edge behaviour of the small helpers for dates, bit fields, byte order, checksums,
 * addresses, texts and the host. Most tests run a table of inputs, where malformed ones have a
 * defined result too, such as 0 or an empty text, rather than an error. Output buffers and lists
 * start with filler values, so that a helper which forgets to clear or pad them is noticed. The
 * host tests depend on the running machine and therefore check properties instead of fixed values.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "addresses.h"
#include "dates.h"
#include "host.h"
#include "numbers.h"
#include "qo/platform/clock.h"
#include "texts.h"

namespace qo::util {
namespace {

TEST(Dates, DaysInMonthEdges) {
  struct Case {
    int year, month, days;
  };
  // 2000 is a leap year because 400 divides it, while 1900 is not, being divisible by 100 only. A
  // month outside 1..12 has 0 days, so no day can be valid in it.
  const Case cases[] = {{2000, 2, 29}, {1900, 2, 28}, {2024, 2, 29}, {2023, 2, 28}, {2023, 7, 31},
                        {2023, 8, 31}, {2023, 9, 30}, {2023, 1, 31}, {2023, 12, 31}, {2023, 11, 30},
                        {2023, 6, 30}, {2023, 0, 0},  {2023, 13, 0}};
  for (const Case& c : cases) EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(Dates, ValidDateTimeIsCheckedWithoutLocale) {
  struct Case {
    // The parts are 32 bits wide so that a row can pass values above 16 bits.
    std::uint32_t y, mo, d, h, mi, s;
    bool valid;
  };
  const Case cases[] = {
      {2024, 2, 29, 23, 59, 59, true},  {2023, 2, 29, 0, 0, 0, false},  {2023, 4, 31, 0, 0, 0, false},
      {2023, 13, 1, 0, 0, 0, false},    {2023, 0, 1, 0, 0, 0, false},   {2023, 1, 0, 0, 0, 0, false},
      {2023, 1, 1, 24, 0, 0, false},    {2023, 1, 1, 0, 60, 0, false},  {2023, 1, 1, 0, 0, 60, false},
      {0, 1, 1, 0, 0, 0, false},        {10000, 1, 1, 0, 0, 0, false},  {9999, 12, 31, 0, 0, 0, true},
      // Parts are cut to 16 bits before the check.
      {0x10000 + 2021, 0x10000 + 5, 0x10000 + 17, 0x10000 + 1, 0, 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), c.valid)
        << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
  }
}

TEST(Dates, CurrentDateFieldsAreInRange) {
  // The clock is read anew by each call, so only ranges that hold on any day are checked.
  EXPECT_GE(CurrentDay(), 1);
  EXPECT_LE(CurrentDay(), 31);
  EXPECT_GE(CurrentMonth(), 1);
  EXPECT_LE(CurrentMonth(), 12);
  EXPECT_GE(CurrentYear(), 2020);
}

TEST(BitFields, GetAndSetBits) {
  // Both bit positions are inclusive and count from the lowest bit: 4 to 7 is the second hex digit
  // from the right, 0xC. A reversed range or a position above 15 gives 0.
  EXPECT_EQ(GetBits(0xABCD, 4, 7), 0xC);
  EXPECT_EQ(GetBits(0xABCD, 8, 4), 0);
  EXPECT_EQ(GetBits(0xABCD, 0, 15), 0xABCD);
  EXPECT_EQ(GetBits(0xABCD, 15, 15), 1);
  EXPECT_EQ(GetBits(0xABCD, 0, 16), 0);
  EXPECT_EQ(SetBits(0xABCD, 0x3, 4, 7), 0xAB3D);
  EXPECT_EQ(SetBits(0xABCD, 0xFF, 4, 7), 0xABFD) << "field bits outside lo..hi are ignored";
  EXPECT_EQ(SetBits(0xABCD, 0x1234, 0, 15), 0x1234);
  // An invalid range returns 0 and not the unchanged word, so a caller that stores the result
  // blindly loses its value.
  EXPECT_EQ(SetBits(0xABCD, 1, 16, 16), 0);
  EXPECT_EQ(SetBits(0xABCD, 1, 5, 4), 0);
}

TEST(ByteOrder, SwapsSumsAndStores) {
  EXPECT_EQ(SwapBytes16(0x1234), 0x3412);
  EXPECT_EQ(SwapBytes32(0x12345678u), 0x78563412u);
  EXPECT_EQ(SwapBytes64(0x0102030405060708ull), 0x0807060504030201ull);

  // Words as they lie in memory, read most significant byte first.
  const std::uint8_t bytes[6] = {0x12, 0x34, 0xFF, 0xFF, 0x00, 0x01};
  std::uint16_t words[3];
  // Copying the bytes keeps their memory order on any host and gives the words their proper
  // alignment.
  std::memcpy(words, bytes, sizeof words);
  // The sum is 0x11234: the carry beyond 16 bits is kept and not folded back in.
  EXPECT_EQ(SumBigEndianWords(words, 3), 0x1234u + 0xFFFFu + 1u);
  EXPECT_EQ(SumBigEndianWords(words, 0), 0u);

  std::array<std::uint8_t, 256> buffer{};
  // Offset 252 is the last one at which four bytes fit into 256. At 253 the value would need byte
  // 256, so nothing at all is written, not even the part that fits.
  StoreBigEndian32(buffer.data(), 256, 0xA1B2C3D4u, 252);
  EXPECT_EQ(buffer[252], 0xA1);
  EXPECT_EQ(buffer[255], 0xD4);
  std::array<std::uint8_t, 256> untouched{};
  StoreBigEndian32(untouched.data(), 256, 0xA1B2C3D4u, 253);
  EXPECT_EQ(untouched, (std::array<std::uint8_t, 256>{}));
}

TEST(ByteOrder, CopyClampedZeroFillsAndCuts) {
  const std::uint8_t source[4] = {1, 2, 3, 4};
  std::uint8_t longer[6] = {9, 9, 9, 9, 9, 9};
  CopyClamped(source, 4, longer, 6);
  EXPECT_EQ(std::vector<std::uint8_t>(longer, longer + 6), (std::vector<std::uint8_t>{1, 2, 3, 4, 0, 0}));
  std::uint8_t shorter[2] = {9, 9};
  CopyClamped(source, 4, shorter, 2);
  EXPECT_EQ(std::vector<std::uint8_t>(shorter, shorter + 2), (std::vector<std::uint8_t>{1, 2}));
}

TEST(Crc16, XmodemCheckValue) {
  const std::string check = "123456789";
  // 0x31C3 is the published check value of CRC-16/XMODEM for these nine digits. That variant
  // starts from 0, which is also the result for empty input.
  EXPECT_EQ(CalcCRC16(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()), 0x31C3);
  EXPECT_EQ(CalcCRC16(nullptr, 0), 0);
}

TEST(HexText, Conversions) {
  struct Case {
    const char* text;
    std::uint32_t value;
  };
  // Reading stops at the first character that is no hex digit, so "12g4" gives 0x12. With more
  // than eight digits the leading ones are shifted out and the last eight remain.
  const Case cases[] = {{"1a2B", 0x1A2B}, {"", 0},          {"FFFFFFFF", 0xFFFFFFFFu}, {"123456789", 0x23456789},
                        {"0", 0},         {"12g4", 0x12},   {"xyz", 0}};
  for (const Case& c : cases) EXPECT_EQ(ParseHexText(c.text), c.value) << c.text;
}

TEST(Addresses, JoinSplitFormat) {
  // The first octet goes into the top byte, so the number reads in the same order as the text.
  EXPECT_EQ(JoinIPv4(10, 1, 2, 3), 0x0A010203u);
  std::uint8_t o[4];
  SplitIPv4(0xC0A80102u, &o[0], &o[1], &o[2], &o[3]);
  EXPECT_EQ(std::vector<std::uint8_t>(o, o + 4), (std::vector<std::uint8_t>{192, 168, 1, 2}));
  EXPECT_EQ(FormatIPv4(0xC0A80102u), "192.168.1.2");
  EXPECT_EQ(FormatIPv4Bytes(o), "192.168.1.2");
  EXPECT_EQ(FormatIPv4(0xFFFFFFFFu), "255.255.255.255");
}

TEST(Addresses, ParseIPv4TextTable) {
  struct Case {
    const char* text;
    std::uint32_t address;
  };
  // Four pieces are needed, and further ones are ignored. Each piece is read as a number with
  // optional space and sign, up to the first other character, and cut to its low byte: 300 becomes
  // 44 (0x2C) and -1 becomes 0xFF. Pieces without digits count as 0. A result of 0 therefore does
  // not tell a bad text from 0.0.0.0.
  const Case cases[] = {
      {"192.168.1.2", 0xC0A80102u},  {"192.168.1", 0},           {"192.168.1.2.7", 0xC0A80102u},
      {"300.1.1.1", 0x2C010101u},    {" 10.+2.-1.x", 0x0A02FF00u}, {"1.2.3.4.", 0x01020304u},
      {"", 0},                       {"...", 0},                  {"1..3.4", 0x01000304u},
      {"7abc.8.9.10", 0x0708090Au},  {"99999999999.0.0.1", 0xFF000001u}};
  for (const Case& c : cases) EXPECT_EQ(ParseIPv4Text(c.text), c.address) << '"' << c.text << '"';
  std::uint8_t bytes[4];
  IPv4TextToBytes("10.20.30.40", bytes);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 4), (std::vector<std::uint8_t>{10, 20, 30, 40}));
}

TEST(Texts, SplitStringTable) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  // A delimiter ends a piece, so one at the end adds no empty piece after it, while two in a row
  // enclose one. An empty text still gives one empty piece.
  const Case cases[] = {{"1.2.3.4", {"1", "2", "3", "4"}}, {"1.2.3.4.", {"1", "2", "3", "4"}},
                        {"a.b", {"a", "b"}},               {"a..b", {"a", "", "b"}},
                        {"", {""}},                        {".", {""}},
                        {"..", {"", ""}},                  {"abc", {"abc"}}};
  for (const Case& c : cases) {
    // The old entry must vanish: the pieces replace the contents of the list and are not appended.
    std::vector<std::string> pieces{"stale"};
    SplitString(c.text, pieces, '.');
    EXPECT_EQ(pieces, c.pieces) << '"' << c.text << '"';
  }
}

TEST(Texts, ByteTextConversions) {
  const std::uint8_t field[] = {'Q', 'o', 'X', 0, 'z', 0xE9};
  EXPECT_EQ(BufferToText(field, 6), "QoX");
  EXPECT_EQ(BufferToText(field, 2), "Qo");
  // First and last are inclusive positions, so 4 to 5 takes two bytes. The byte 0xE9 becomes two
  // bytes in the UTF-8 result.
  EXPECT_EQ(BytesToText(field, 6, 4, 5), "z\xC3\xA9") << "single bytes read as Latin-1";
  EXPECT_EQ(BytesToText(field, 6, 1, 2), "oX");
  EXPECT_EQ(BytesToText(field, 6, 0, 6), "") << "last past the end";
  EXPECT_EQ(BytesToText(field, 6, 6, 6), "") << "first past the end";
  EXPECT_EQ(BytesToText(field, 6, 3, 2), "") << "last before first";
  EXPECT_EQ(BytesToText(field, 0, 0, 0), "");
  EXPECT_EQ(AnsiToText("caf\xE9"), "caf\xC3\xA9");
  EXPECT_EQ(AnsiToText(nullptr), "");
}

TEST(Texts, OemFieldsRoundTripAndCut) {
  std::uint8_t field[6] = {9, 9, 9, 9, 9, 9};
  CopyTextToOemField("abc", field, 6);
  EXPECT_EQ(std::vector<std::uint8_t>(field, field + 6), (std::vector<std::uint8_t>{'a', 'b', 'c', 0, 0, 0}));
  CopyTextToOemField("abcdefgh", field, 6);
  EXPECT_EQ(std::vector<std::uint8_t>(field, field + 6),
            (std::vector<std::uint8_t>{'a', 'b', 'c', 'd', 'e', 'f'}))
      << "a full field has no terminator";
  // The field counts converted characters, not UTF-8 bytes: the two bytes of the first accented
  // letter become 0xE9, and the three bytes of the euro sign a single '?'.
  CopyTextToOemField("caf\xC3\xA9\xE2\x82\xAC", field, 6);
  EXPECT_EQ(std::vector<std::uint8_t>(field, field + 6), (std::vector<std::uint8_t>{'c', 'a', 'f', 0xE9, '?', 0}))
      << "a character without a single-byte form becomes '?'";
  EXPECT_EQ(BufferToText(field, 6), "caf\xC3\xA9?");

  std::uint8_t text[4] = {9, 9, 9, 9};
  // Unlike CopyTextToOemField, this one keeps the last byte for the terminator, so only three of
  // the five letters fit.
  ToOemText(text, 4, "hello");
  EXPECT_EQ(std::vector<std::uint8_t>(text, text + 4), (std::vector<std::uint8_t>{'h', 'e', 'l', 0}));
  ToOemText(text, 4, "\xFF\xC3");
  EXPECT_EQ(std::vector<std::uint8_t>(text, text + 3), (std::vector<std::uint8_t>{'?', '?', 0}))
      << "malformed UTF-8 gives one '?' per byte";
}

TEST(Host, ModuleDirectoryIsTheExecutablesFolder) {
  const std::string folder = GetModuleDirectory();
  // The test must stop on an empty folder, because back() on an empty string is undefined.
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  // This holds only while the test program is built into a tests/util folder.
  EXPECT_NE(folder.find("tests/util"), std::string::npos) << folder;
}

TEST(Host, LocalListHoldsNoLoopback) {
  std::vector<std::string> addresses{"stale"};
  ASSERT_TRUE(GetLocalIPv4List(addresses));
  for (const std::string& text : addresses) {
    EXPECT_NE(ParseIPv4Text(text) >> 24, 127u) << text;
    // Formatting the parsed address must give the same text. That also catches the stale entry,
    // which would parse to 0 and come back as 0.0.0.0. An empty list passes, as on a host with
    // only a loopback address.
    EXPECT_EQ(FormatIPv4(ParseIPv4Text(text)), text);
  }
}

TEST(Host, WaitPumpingMessagesWaitsTheTime) {
  const std::uint64_t start = qo::platform::MonotonicMs();
  WaitPumpingMessages(20);
  // Only the lower bound is checked, since a busy machine may take any amount of time longer.
  EXPECT_GE(qo::platform::MonotonicMs() - start, 20u);
}

}  // namespace
}  // namespace qo::util
