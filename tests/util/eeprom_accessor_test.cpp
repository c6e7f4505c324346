/*
 * Checks the per-field accessors of the EEPROM parsers. A typical test builds a parser, whose
 * working image starts as 256 zero bytes, writes through SetText, SetNumber, SetReal or SetParts,
 * compares the raw bytes at the field's offset, then reads the value back with the matching
 * getter. Both sides are checked because a setter and getter sharing one mistake would still
 * agree. The last tests decode an accessor-made image and cover calls that must have no effect.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eeprom_images.h"
#include "parser_registry.h"
#include "parsers.h"
#include "qoapi_eeprom_data.h"

namespace qo::util {
namespace {

using testing::Hex;
using testing::Image;

// Copies the half-open range from offset to offset + size. Nothing is bounds-checked, so that
// range must lie inside the image.
Image Slice(const CEEPROM_Parser_v0_15::WorkingImage& image, std::size_t offset, std::size_t size) {
  return Image(image.begin() + static_cast<std::ptrdiff_t>(offset),
               image.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

TEST(EepromAccessors, TextConversions) {
  struct Case {
    EepromField field;
    const char* set;
    std::size_t offset;
    const char* bytes;
    const char* get;
  };
  // Surplus groups are dropped, like the 77 after six MAC groups. An IPv4 group is cut to one byte
  // and a non-number counts as zero: 300 is 0x12C, leaves 0x2C and reads back as 044, three digits
  // per byte without dots. Short text is padded with zeros.
  const Case cases[] = {
      {EepromField::MacAddress, "00-1a-2b-3c-4d-5e", 0x80, "00 1A 2B 3C 4D 5E", "001A2B3C4D5E"},
      {EepromField::MacAddress, "1-2-3-4-5-6-77", 0x80, "01 02 03 04 05 06", "010203040506"},
      {EepromField::IPv4Address, "192.168.1.10", 0x86, "C0 A8 01 0A", "192168001010"},
      {EepromField::IPv4Address, "10.300.x.1.9", 0x86, "0A 2C 00 01", "010044000001"},
      {EepromField::IPv6Address, "2001:db8:0:0:0:0:0:1", 0x8A, "20 01 0D B8 00 00 00 00 00 00 00 00 00 00 00 01",
       "20010DB8000000000000000000000001"},
      {EepromField::IdText1, "KD-647", 0x20, "4B 44 2D 36 34 37 00 00 00 00 00 00 00 00 00 00", "KD-647"},
      {EepromField::IdText1, "ABCDEFGHIJKLMNOPQR", 0x20, "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50",
       "ABCDEFGHIJKLMNOP"},
      {EepromField::SerialNumber, "ABCDEFGHIJKLMNOPQRST", 0x4C,
       "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 54", "ABCDEFGHIJKLMNOPQRST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    CEEPROM_Parser_v0_15 parser;
    // Manufacture is stored as digits from 0x60 on, directly behind the 20 serial bytes at 0x4C. A
    // full serial has no terminator, so a GetText that ran on to the next zero would return the
    // date digits as well.
    parser.SetParts(EepromField::Manufacture, std::array<std::uint32_t, 5>{2023, 3, 15, 12, 30});
    parser.SetText(c.field, c.set);
    const Image bytes = Hex(c.bytes);
    EXPECT_EQ(Slice(parser.Working(), c.offset, bytes.size()), bytes);
    EXPECT_EQ(parser.GetText(c.field), c.get);
  }
}

TEST(EepromAccessors, NumberConversions) {
  struct Case {
    EepromField field;
    std::size_t index;
    std::uint64_t set;
    std::size_t offset;
    const char* bytes;
    std::uint64_t get;
  };
  // Values too wide for a field lose their high bits. A table slot takes four bytes, but the
  // accessor puts 16 bits big-endian into the first two: 0x1BEEF becomes BE EF 00 00. ClassCode is
  // a bit pattern in the top nibble at 0xCA, 5 as 8 and 4 as 4, while 7 stores zero and reads 0.
  const Case cases[] = {
      // Word1, Word2 and Word3 keep the host's byte order.
      {EepromField::Word1, 0, 0x11223344, 0x48, "44 33 22 11", 0x11223344},
      {EepromField::Word2, 0, 0xA1B2C3D4, 0xFC, "D4 C3 B2 A1", 0xA1B2C3D4},
      {EepromField::Word3, 0, 0x1234, 0xA6, "34 12", 0x1234},
      {EepromField::WordTableA, 0, 0x1234, 0x00, "12 34 00 00", 0x1234},
      {EepromField::WordTableB, 7, 0x1BEEF, 0xEE, "BE EF 00 00", 0xBEEF},
      {EepromField::Word4, 0, 0xBEEF, 0x30, "BE EF", 0xBEEF},
      {EepromField::Word6, 0, 0x01020304, 0x3A, "01 02 03 04", 0x01020304},
      {EepromField::MacAddress2, 0, 0xFFFF001122334455, 0x34, "00 11 22 33 44 55", 0x001122334455},
      {EepromField::Word8, 0, 0x0BB8, 0xB4, "0B B8", 0x0BB8},
      {EepromField::Word9, 0, 0x12345, 0xC0, "23 45 00 00", 0x2345},
      {EepromField::Byte1, 0, 0x1FF, 0xB6, "FF", 0xFF},
      {EepromField::ClassCode, 0, 5, 0xCA, "80 00", 5},
      {EepromField::ClassCode, 0, 7, 0xCA, "00 00", 0},
      {EepromField::ClassCode, 0, 4, 0xCA, "40 00", 4},
      {EepromField::ClassNumber, 0, 0x1ABC, 0xCA, "0A BC", 0x0ABC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.field));
    CEEPROM_Parser_v0_15 parser;
    parser.SetNumber(c.field, c.set, c.index);
    const Image bytes = Hex(c.bytes);
    EXPECT_EQ(Slice(parser.Working(), c.offset, bytes.size()), bytes);
    EXPECT_EQ(parser.GetNumber(c.field, c.index), c.get);
  }
}

TEST(EepromAccessors, ClassNumberAndCodeShareTheirWord) {
  CEEPROM_Parser_v0_15 parser;
  parser.SetNumber(EepromField::ClassCode, 5);
  parser.SetNumber(EepromField::ClassNumber, 0x123);
  // Code 5 gives the top nibble 8 and the number fills the low 12 bits. Each setter must keep the
  // other's bits, so code 2 then changes 0x8123 to 0x2123.
  EXPECT_EQ(Slice(parser.Working(), 0xCA, 2), Hex("81 23"));
  parser.SetNumber(EepromField::ClassCode, 2);
  EXPECT_EQ(Slice(parser.Working(), 0xCA, 2), Hex("21 23"));
  EXPECT_EQ(parser.GetNumber(EepromField::ClassNumber), 0x123u);
}

TEST(EepromAccessors, LevelsAndScaledValues) {
  struct Case {
    EepromField field;
    float set;
    std::size_t offset;
    const char* bytes;
    float get;
  };
  // Level2 counts hundredths above 1, so 1.8 is stored as 80, or 0x50; plain truncation of the
  // float difference would give 79. Scaled1 counts thousandths in 16 bits, so 70.0 gives 70000 -
  // 65536 = 4464 and reads as 4.464. Scaled3 counts hundredths.
  const Case cases[] = {
      {EepromField::Level1, 2.5F, 0xA0, "32", 2.5F},
      {EepromField::Level2, 1.8F, 0xA1, "50", 1.8F},  // 1.8f - 1 is 0.79999995
      {EepromField::Level3, 3.3F, 0xA2, "1E", 3.3F},
      {EepromField::Level5, 0.9F, 0xA4, "5A", 0.9F},
      {EepromField::Level6, 0.755F, 0xA5, "4B", 0.75F},  // truncated
      {EepromField::Scaled1, 1.234F, 0x9A, "04 D2", 1.234F},
      {EepromField::Scaled1, 70.0F, 0x9A, "11 70", 4.464F},
      {EepromField::Scaled3, 156.25F, 0x9E, "3D 09", 156.25F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    CEEPROM_Parser_v0_15 parser;
    parser.SetReal(c.field, c.set);
    EXPECT_EQ(Slice(parser.Working(), c.offset, Hex(c.bytes).size()), Hex(c.bytes));
    EXPECT_FLOAT_EQ(parser.GetReal(c.field), c.get);
  }
}

TEST(EepromAccessors, DatesAndStampsOfFormat015) {
  CEEPROM_Parser_v0_15 parser;
  parser.SetParts(EepromField::Date1, std::array<std::uint32_t, 3>{2023, 6, 15});
  parser.SetParts(EepromField::Stamp1, std::array<std::uint32_t, 3>{2011, 10, 5});
  parser.SetParts(EepromField::Stamp2, std::array<std::uint32_t, 3>{2016, 52, 127});
  // A date packs the year since 2009 above four month bits and five day bits: 14, 6, 15 gives
  // 0x1CCF. A stamp packs three bits of year since 2009, six of week and seven of number: 2, 10, 5
  // gives 0x4505.
  EXPECT_EQ(Slice(parser.Working(), 0xA8, 6), Hex("1C CF 45 05 FA 7F"));
  // Repeated reads must agree, so GetPart may not consume or advance anything.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(parser.GetPart(EepromField::Date1, 0), 2023u);
  EXPECT_EQ(parser.GetPart(EepromField::Stamp2, 0), 2016u);
  EXPECT_EQ(parser.GetPart(EepromField::Stamp2, 1), 52u);
  EXPECT_EQ(parser.GetPart(EepromField::Stamp2, 2), 127u);
  EXPECT_EQ(parser.GetPart(EepromField::Stamp1, 1), 10u);
  // A zero word decodes like any other.
  EXPECT_EQ(parser.GetPart(EepromField::Date3, 0), 2009u);
  EXPECT_EQ(parser.GetPart(EepromField::Date3, 1), 0u);

  parser.SetParts(EepromField::Manufacture, std::array<std::uint32_t, 5>{2023, 3, 15, 12, 30});
  EXPECT_EQ(Slice(parser.Working(), 0x60, 12), Hex("32 30 32 33 30 33 31 35 31 32 33 30"));
  const std::uint32_t expected[] = {2023, 3, 15, 12, 30};
  for (std::size_t part = 0; part < 5; ++part) EXPECT_EQ(parser.GetPart(EepromField::Manufacture, part), expected[part]);
}

// Format 0.16 keeps dates and stamps in its second working image, stamps counted from the
// manufacture year of the first.
TEST(EepromAccessors, DatesAndStampsOfFormat016) {
  CEEPROM_Parser_v0_17 parser;
  parser.SetParts(EepromField::Manufacture, std::array<std::uint32_t, 5>{2020, 1, 2, 3, 4});
  parser.SetParts(EepromField::Date1, std::array<std::uint32_t, 3>{2030, 6, 15});
  parser.SetParts(EepromField::Stamp1, std::array<std::uint32_t, 3>{2027, 5, 3});
  EXPECT_EQ(Slice(parser.Working(), 0xA8, 4), Hex("00 00 00 00"));
  CEEPROM_Parser_v0_15::WorkingImage second = parser.SecondWorking();
  // The date holds 2030 - 2009 = 21 as its year, and the stamp holds 2027 - 2020 = 7 in its three
  // year bits.
  EXPECT_EQ(Slice(second, 0xA8, 4), Hex("2A CF E2 83"));
  EXPECT_EQ(parser.GetPart(EepromField::Date1, 0), 2030u);
  EXPECT_EQ(parser.GetPart(EepromField::Stamp1, 0), 2027u);
  // The stamp reads against the manufacture year of the moment.
  parser.SetParts(EepromField::Manufacture, std::array<std::uint32_t, 5>{2021, 1, 2, 3, 4});
  // The stored offset is still 7, so moving the manufacture year to 2021 makes the stamp read as
  // 2028.
  EXPECT_EQ(parser.GetPart(EepromField::Stamp1, 0), 2028u);
}

TEST(EepromAccessors, TableWordsLandWhereParseReadsThem) {
  CEEPROM_Parser_v0_15 parser;
  parser.SetNumber(EepromField::WordTableA, 0x1234, 0);
  Image image(parser.Working().begin(), parser.Working().end());
  // The record picks its format from the four characters at 0x40, which are zero in this working
  // image, so 0.15 is patched in before decoding.
  testing::Patch(image, 0x40, "30 2E 31 35");
  CEEPROM_Data record;
  ASSERT_TRUE(record.SetEEPROMBuffer(image.data(), 256));
  // The accessor fills the first two bytes of the slot while the decoder reads all four
  // big-endian, so 0x1234 arrives as 0x12340000.
  EXPECT_EQ(+record.WordTableA[0], 0x1234u * 65536u);
}

TEST(EepromAccessors, FormatsWithoutAccessorsDoNothing) {
  for (const char* version : {"0.20"}) {
    auto parser = CreateParser(version);
    ASSERT_NE(parser, nullptr);
    parser->SetText(EepromField::SerialNumber, "X");
    parser->SetNumber(EepromField::Word4, 7);
    parser->SetReal(EepromField::Level1, 2.5F);
    parser->SetParts(EepromField::Date1, std::array<std::uint32_t, 3>{2023, 1, 1});
    EXPECT_EQ(parser->GetText(EepromField::SerialNumber), "");
    EXPECT_EQ(parser->GetNumber(EepromField::Word4), 0u);
    EXPECT_EQ(parser->GetReal(EepromField::Level1), 0.0F);
    EXPECT_EQ(parser->GetPart(EepromField::Date1, 0), 0u);
  }
  // Accessors of another type, or an element outside a table, leave the image alone.
  CEEPROM_Parser_v0_15 parser;
  parser.SetText(EepromField::Word4, "1234");
  parser.SetNumber(EepromField::IdText1, 0x41);
  // The table has elements 0 to 7 of four bytes each, so element 8 would fall on 0x20, the start
  // of IdText1, if it were not refused.
  parser.SetNumber(EepromField::WordTableA, 0xFFFF, 8);
  parser.SetReal(EepromField::Date1, 3.0F);
  EXPECT_EQ(Image(parser.Working().begin(), parser.Working().end()), Image(256, 0));
  EXPECT_EQ(parser.GetNumber(EepromField::WordTableB, 8), 0u);
}

}  // namespace
}  // namespace qo::util
