/*
 * Tests the record codec end to end: SetEEPROMBuffer decodes raw images into CEEPROM_Data, tests
 * change its fields, and GetEEPROMBuffer encodes it again with a fresh checksum. Expectations come
 * from golden images for formats 0.15, 0.16, 0.17 and 0.20. Encoding leaves some fields of the
 * caller's buffer as they were, so what a buffer held before is part of what is tested. Default
 * records depend on the current date, which the fixture pins. Other tests cover damaged, short,
 * null and oversized buffers, single-field writes and parser lookup.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dates.h"
#include "eeprom_images.h"
#include "parser_registry.h"
#include "parsers.h"
#include "qoapi_eeprom_data.h"

namespace qo::util {
namespace {

using testing::FromZeros;
using testing::Golden015;
using testing::Golden016;
using testing::Golden017;
using testing::Golden020;
using testing::Golden020FromZeros;
using testing::Image;
using testing::Patch;

LocalDate FixedToday() { return LocalDate{2031, 7, 4}; }

// Pins the date for each test and passes null afterwards, even when a fatal assertion ended the
// body early, so one test's date source cannot carry over into the next. A test may therefore
// install its own source without undoing it.
class EepromCodec : public ::testing::Test {
 protected:
  void SetUp() override { SetTodaySource(&FixedToday); }
  void TearDown() override { SetTodaySource(nullptr); }
};

// Reads a character field up to its first zero or its full size. The bound matters because a field
// filled to the end has no terminator.
std::string Text(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

template <std::size_t N>
std::vector<std::uint8_t> Bytes(const std::uint8_t (&field)[N]) {
  return std::vector<std::uint8_t>(field, field + N);
}

void ExpectDate(const EepromDate& date, int year, int month, int day) {
  // The unary plus passes the macro a value instead of a reference to the member, and promotes a
  // small integer to int so that a failure prints a number rather than a character.
  EXPECT_EQ(+date.year, year);
  EXPECT_EQ(+date.month, month);
  EXPECT_EQ(+date.day, day);
}

void ExpectStamp(const EepromStamp& stamp, int year, int week, int number) {
  EXPECT_EQ(+stamp.year, year);
  EXPECT_EQ(+stamp.week, week);
  EXPECT_EQ(+stamp.number, number);
}

void ExpectManufacture(const CEEPROM_Data& r, int year, int month, int day, int hour, int minute) {
  EXPECT_EQ((std::vector<int>{r.ManufactureYear, r.ManufactureMonth, r.ManufactureDay, r.ManufactureHour,
                              r.ManufactureMinute}),
            (std::vector<int>{year, month, day, hour, minute}));
}

// Comparing raw bytes also covers fields without an assertion of their own, such as the clear
// flags, and padding if there is any. It suits checks that a record was left alone or copied
// whole.
bool SameRecord(const CEEPROM_Data& a, const CEEPROM_Data& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The fields every 0.15-family golden image holds alike.
void ExpectSharedFields(const CEEPROM_Data& r) {
  // Both ends of each table hold nonzero values, so a shifted start or a wrong stride shows up at
  // element 0 or 7.
  const std::uint32_t tableA[8] = {0x01020304, 0x11121314, 0, 0, 0, 0, 0, 0xA0B0C0D0};
  const std::uint32_t tableB[8] = {0xCAFEBABE, 0, 0, 0, 0, 0, 0, 7};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(+r.WordTableA[i], tableA[i]) << i;
    EXPECT_EQ(+r.WordTableB[i], tableB[i]) << i;
  }
  EXPECT_EQ(Text(r.IdText1, 32), "KD-4W7 MODULE");
  EXPECT_EQ(Text(r.IdText2, 32), "");
  EXPECT_EQ(+r.Word4, 0x1234);
  EXPECT_EQ(+r.Word5, 0xABCD);
  EXPECT_EQ(+r.MacAddress2, 0x0022A2010203u);
  EXPECT_EQ(+r.Word6, 0xDEADBEEFu);
  EXPECT_EQ(+r.Word7, 0x0102);
  EXPECT_EQ(+r.Word1, 0x00C0FFEEu);
  EXPECT_EQ(Text(r.SerialNumber, 32), "SN2023031500001");
  EXPECT_EQ(Bytes(r.MacAddress), (std::vector<std::uint8_t>{0x00, 0x22, 0xA2, 0x11, 0x22, 0x33}));
  EXPECT_EQ(Bytes(r.IPv4Address), (std::vector<std::uint8_t>{192, 168, 1, 10}));
  EXPECT_EQ(Bytes(r.IPv6Address),
            (std::vector<std::uint8_t>{0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_FLOAT_EQ(+r.Scaled1, 1.234F);
  EXPECT_FLOAT_EQ(+r.Scaled2, 25.0F);
  EXPECT_FLOAT_EQ(+r.Scaled3, 156.25F);
  // The record keeps the stored level bytes, while the accessor GetReal converts them: 2.5 in
  // Level1 is the byte 50.
  EXPECT_EQ((std::vector<int>{r.Level1, r.Level2, r.Level3, r.Level4, r.Level5, r.Level6}),
            (std::vector<int>{50, 80, 30, 20, 90, 75}));
  EXPECT_EQ(+r.Word3, 0x0042);
  EXPECT_EQ(+r.ClassNumber, 0x123);
  EXPECT_EQ(+r.ClassCode, 5);
  // This family carries month and day of manufacture but no week, so decoding replaces the default
  // week with 0.
  EXPECT_EQ(+r.ManufactureWeek, 0);
  ExpectDate(r.Date4, 0, 0, 0);
  EXPECT_EQ(+r.Word8, 0x0BB8);
  EXPECT_EQ(+r.Word9, 0x00010002u);
  EXPECT_EQ(+r.Byte1, 7);
  EXPECT_EQ(+r.Byte2, 8);
  // Fields of format 0.20 only are cleared.
  EXPECT_EQ(+r.AuxYear, 0);
  EXPECT_EQ(+r.AuxWeek, 0);
  EXPECT_EQ(Text(r.AuxText1, 32), "");
  EXPECT_EQ(Text(r.AuxText2, 32), "");
  EXPECT_EQ(+r.MacAddress3, 0u);
  ExpectDate(r.Date5, 0, 0, 0);
}

TEST_F(EepromCodec, Format015DecodesEveryField) {
  const Image image = Golden015();
  CEEPROM_Data r;
  ASSERT_TRUE(r.SetEEPROMBuffer(image.data(), static_cast<int>(image.size())));
  ExpectSharedFields(r);
  EXPECT_EQ(Text(r.FormatVersion, 8), "0.15");
  ExpectManufacture(r, 2023, 3, 15, 12, 30);
  ExpectDate(r.Date1, 2023, 6, 15);
  ExpectDate(r.Date2, 2024, 12, 31);
  ExpectDate(r.Date3, 2020, 2, 29);
  ExpectStamp(r.Stamp1, 2011, 10, 5);
  ExpectStamp(r.Stamp2, 2016, 52, 127);
  ExpectStamp(r.Stamp3, 2009, 1, 0);
  EXPECT_EQ(+r.Word2, 0x89ABCDEFu);
  EXPECT_EQ(+r.StoredChecksum, 0x00048836u);
}

TEST_F(EepromCodec, Formats016And017DecodeTheirPacking) {
  for (const Image& image : {Golden016(), Golden017()}) {
    CEEPROM_Data r;
    ASSERT_TRUE(r.SetEEPROMBuffer(image.data(), static_cast<int>(image.size())));
    ExpectSharedFields(r);
    ExpectManufacture(r, 2020, 1, 2, 3, 4);
    ExpectDate(r.Date1, 2030, 6, 15);
    ExpectDate(r.Date2, 2100, 1, 1);
    // 2136 is 2009 + 127, the last year that the seven year bits can hold.
    ExpectDate(r.Date3, 2136, 12, 31);
    ExpectStamp(r.Stamp1, 2027, 5, 3);
    ExpectStamp(r.Stamp2, 2020, 1, 0);
    ExpectStamp(r.Stamp3, 2021, 52, 1);
  }
  CEEPROM_Data r16, r17;
  const Image i16 = Golden016(), i17 = Golden017();
  ASSERT_TRUE(r16.SetEEPROMBuffer(i16.data(), 256));
  ASSERT_TRUE(r17.SetEEPROMBuffer(i17.data(), 256));
  EXPECT_EQ(Text(r16.FormatVersion, 8), "0.16");
  EXPECT_EQ(+r16.StoredChecksum, 0x00055C78u);
  EXPECT_EQ(+r16.Word2, 0x89ABCDEFu);
  EXPECT_EQ(Text(r17.FormatVersion, 8), "0.17");
  // The sum takes Word2's place.
  EXPECT_EQ(+r17.StoredChecksum, 0x0013C4F6u);
  // Format 0.17 keeps its sum at 0xFC, where 0.15 keeps Word2, so both members show the same
  // value.
  EXPECT_EQ(+r17.Word2, 0x0013C4F6u);
}

TEST_F(EepromCodec, Format020DecodesEveryFieldAndFillsTheOthers) {
  const Image image = Golden020();
  CEEPROM_Data r;
  r.SetToDefault("0.15");
  // Values are planted in fields that format 0.20 lacks, to prove that decoding overwrites them
  // instead of leaving remnants of an earlier image.
  r.IPv4Address[0] = 9;
  r.Word9 = 99;
  ASSERT_TRUE(r.SetEEPROMBuffer(image.data(), static_cast<int>(image.size())));
  EXPECT_EQ(Text(r.SerialNumber, 32), "QP2023000123");
  EXPECT_EQ(Bytes(r.MacAddress), (std::vector<std::uint8_t>{0x00, 0x22, 0xA2, 0xAA, 0xBB, 0xCC}));
  EXPECT_EQ(Text(r.IdText1, 32), "T2");
  EXPECT_EQ(Text(r.IdText2, 32), "EK");
  // This format supplies year and week, so month, day, hour and minute come out as 0.
  ExpectManufacture(r, 2023, 0, 0, 0, 0);
  EXPECT_EQ(+r.ManufactureWeek, 9);
  EXPECT_EQ(+r.Word4, 0x0102);
  EXPECT_EQ(+r.AuxYear, 24);
  EXPECT_EQ(+r.AuxWeek, 30);
  EXPECT_EQ(+r.Word5, 0x0304);
  EXPECT_EQ(Text(r.AuxText1, 32), "AUX-1");
  EXPECT_EQ(+r.MacAddress2, 0x0022A2000001u);
  EXPECT_EQ(+r.MacAddress3, 0x0022A2000002u);
  EXPECT_EQ(Text(r.FormatVersion, 8), "0.20");
  EXPECT_EQ(Text(r.AuxText2, 32), "LOT-7");
  ExpectDate(r.Date5, 2026, 10, 15);
  ExpectDate(r.Date4, 2026, 10, 15);
  EXPECT_EQ(+r.StoredChecksum, 0xDF22u);
  // Fixed values of what the format does not carry; the dates are those of the call.
  EXPECT_EQ(Bytes(r.IPv4Address), (std::vector<std::uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(+r.Word9, 0u);
  EXPECT_FLOAT_EQ(+r.Scaled1, 10.0F);
  EXPECT_FLOAT_EQ(+r.Scaled2, 25.0F);
  EXPECT_FLOAT_EQ(+r.Scaled3, 156.25F);
  EXPECT_EQ((std::vector<int>{r.Level1, r.Level2, r.Level3, r.Level4, r.Level5, r.Level6}),
            (std::vector<int>{2, 1, 3, 1, 0, 0}));
  ExpectDate(r.Date1, 2031, 7, 4);
  ExpectDate(r.Date2, 2031, 7, 4);
  ExpectStamp(r.Stamp1, 2031, 1, 0);
  ExpectStamp(r.Stamp3, 2031, 1, 0);
  ExpectDate(r.Date3, 0, 0, 0);
}

// Here fromZeros is what the decoded image yields when encoded into an all-zero buffer. It differs
// from image where the encoder leaves a field of the buffer alone, since such a field then stays
// zero.
struct GoldenCase {
  const char* version;
  Image image;
  Image fromZeros;
};

std::vector<GoldenCase> GoldenCases() {
  return {{"0.15", Golden015(), FromZeros(Golden015(), "0.15")},
          {"0.16", Golden016(), FromZeros(Golden016(), "0.16")},
          {"0.17", Golden017(), FromZeros(Golden017(), "0.17")},
          {"0.20", Golden020(), Golden020FromZeros()}};
}

TEST_F(EepromCodec, EncodingGivesTheImagesBack) {
  for (const GoldenCase& c : GoldenCases()) {
    SCOPED_TRACE(c.version);
    const int size = static_cast<int>(c.image.size());
    EXPECT_TRUE(CEEPROM_Data::IsFormatRecognizable(c.image.data(), size));
    EXPECT_TRUE(CEEPROM_Data::ChecksumCorrect(c.image.data(), size));
    CEEPROM_Data r;
    ASSERT_TRUE(r.SetEEPROMBuffer(c.image.data(), size));

    // Encoding over the source image must reproduce it byte for byte: unwritten fields keep their
    // old bytes, so the recomputed checksum comes out the same.
    Image copy = c.image;
    ASSERT_TRUE(r.GetEEPROMBuffer(copy.data(), size));
    EXPECT_EQ(copy, c.image) << "into the image it came from";

    // The unwritten fields are zero here, so the checksum has to be computed from the bytes in
    // this buffer and cannot be copied from StoredChecksum.
    Image zeros(c.image.size(), 0);
    ASSERT_TRUE(r.GetEEPROMBuffer(zeros.data(), size));
    EXPECT_EQ(zeros, c.fromZeros) << "into zeros";
    EXPECT_TRUE(CEEPROM_Data::ChecksumCorrect(zeros.data(), size));
  }
}

TEST_F(EepromCodec, DefaultRecordEncodesTheDefaultImage) {
  // Replaces the pinned date before the record exists, because the defaults of a record depend on
  // the current date.
  SetTodaySource([] { return LocalDate{2025, 3, 7}; });
  const CEEPROM_Data r;
  EXPECT_EQ(Text(r.FormatVersion, 8), "0.17");
  Image image(256, 0);
  ASSERT_TRUE(r.GetEEPROMBuffer(image.data(), 256));
  EXPECT_EQ(image, testing::Default017On20250307());
  EXPECT_TRUE(CEEPROM_Data::ChecksumCorrect(image.data(), 256));
}

// Values that do not fit their image fields are cut to the field's width.
TEST_F(EepromCodec, OutOfRangeValuesWrap) {
  struct Case {
    const char* name;
    const char* version;
    std::function<void(CEEPROM_Data&)> set;
    std::function<void(const CEEPROM_Data&)> check;
  };
  // The wraps follow from the field widths. In 0.15, 2025 - 2009 = 16 does not fit four year bits
  // and returns as 2009. For a stamp, 2017 - 2009 = 8 does not fit three bits, and number 130
  // loses its eighth bit and becomes 2. In 0.20 the year is one byte counted from 2000, so 1999 is
  // -1, stored as 255 and read as 2255.
  const Case cases[] = {
      {"date year 2025 in 0.15", "0.15", [](CEEPROM_Data& r) { r.Date1 = {2025, 5, 6}; },
       [](const CEEPROM_Data& r) { ExpectDate(r.Date1, 2009, 5, 6); }},
      {"date year 2030 in 0.16", "0.16", [](CEEPROM_Data& r) { r.Date1 = {2030, 6, 15}; },
       [](const CEEPROM_Data& r) { ExpectDate(r.Date1, 2030, 6, 15); }},
      {"scaled 70.0", "0.15", [](CEEPROM_Data& r) { r.Scaled1 = 70.0F; },
       [](const CEEPROM_Data& r) { EXPECT_FLOAT_EQ(+r.Scaled1, 4.464F); }},
      // Whole thousandths survive: 1.234f * 1000 is 1233.99997 in floating point.
      {"scaled 1.234", "0.15", [](CEEPROM_Data& r) { r.Scaled2 = 1.234F; },
       [](const CEEPROM_Data& r) { EXPECT_FLOAT_EQ(+r.Scaled2, 1.234F); }},
      {"scaled 3.3 in hundredths", "0.15", [](CEEPROM_Data& r) { r.Scaled3 = 3.3F; },
       [](const CEEPROM_Data& r) { EXPECT_FLOAT_EQ(+r.Scaled3, 3.3F); }},
      {"scaled below a thousandth truncates", "0.15", [](CEEPROM_Data& r) { r.Scaled1 = 1.0019F; },
       [](const CEEPROM_Data& r) { EXPECT_FLOAT_EQ(+r.Scaled1, 1.001F); }},
      // A class number of 4096 must not change the class code.
      {"class number 4096", "0.15",
       [](CEEPROM_Data& r) {
         // 4103 is 0x1007, and bit 12 lies in the nibble of the class code. Unmasked, it would
         // turn the nibble 2 into 3; cut to 12 bits, the number is 7.
         r.ClassNumber = 4096 + 7;
         r.ClassCode = 2;
       },
       [](const CEEPROM_Data& r) {
         EXPECT_EQ(+r.ClassNumber, 7);
         EXPECT_EQ(+r.ClassCode, 2);
       }},
      {"class code 5 packs as 8", "0.16", [](CEEPROM_Data& r) { r.ClassCode = 5; },
       [](const CEEPROM_Data& r) { EXPECT_EQ(+r.ClassCode, 5); }},
      {"stamp 7 years after manufacture", "0.16",
       [](CEEPROM_Data& r) {
         // The year offset has three bits: 2027 - 2020 = 7 fits, while 2028 gives 8, wraps to 0
         // and reads as 2020.
         r.ManufactureYear = 2020;
         r.Stamp1 = {2027, 9, 8};
         r.Stamp2 = {2028, 9, 8};
       },
       [](const CEEPROM_Data& r) {
         ExpectStamp(r.Stamp1, 2027, 9, 8);
         ExpectStamp(r.Stamp2, 2020, 9, 8);
       }},
      {"stamp year 2017 in 0.15", "0.15", [](CEEPROM_Data& r) { r.Stamp3 = {2017, 60, 130}; },
       [](const CEEPROM_Data& r) { ExpectStamp(r.Stamp3, 2009, 60, 2); }},
      {"manufacture year 1999 in 0.20", "0.20", [](CEEPROM_Data& r) { r.ManufactureYear = 1999; },
       [](const CEEPROM_Data& r) { EXPECT_EQ(+r.ManufactureYear, 2255); }},
      {"serial of 20 characters", "0.15",
       [](CEEPROM_Data& r) { std::memcpy(r.SerialNumber, "ABCDEFGHIJKLMNOPQRST", 20); },
       [](const CEEPROM_Data& r) { EXPECT_EQ(Text(r.SerialNumber, 32), "ABCDEFGHIJKLMNOPQRST"); }},
      {"id text cut to two bytes in 0.20", "0.20", [](CEEPROM_Data& r) { std::memcpy(r.IdText1, "XYZ", 4); },
       [](const CEEPROM_Data& r) { EXPECT_EQ(Text(r.IdText1, 32), "XY"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CEEPROM_Data r;
    // SetToDefault comes first because it resets the record and would undo the case's change. The
    // image is decoded into a second record, so a value cannot pass just by surviving in the one
    // that was encoded.
    r.SetToDefault(c.version);
    c.set(r);
    Image image(256, 0);
    ASSERT_TRUE(r.GetEEPROMBuffer(image.data(), 256));
    CEEPROM_Data back;
    ASSERT_TRUE(back.SetEEPROMBuffer(image.data(), 256));
    c.check(back);
  }
}

TEST_F(EepromCodec, ClassBitsWithoutACodeKeepTheCode) {
  Image image = Golden015();
  // The word 0x6005 holds number 5 in its low 12 bits and 6 in the top nibble, a pattern that
  // stands for no class code. Decoding then keeps the code the record had, here the 3 set
  // beforehand.
  Patch(image, 0xCA, "60 05");
  CEEPROM_Data r;
  r.ClassCode = 3;
  ASSERT_TRUE(r.SetEEPROMBuffer(image.data(), 256));
  EXPECT_EQ(+r.ClassNumber, 5);
  EXPECT_EQ(+r.ClassCode, 3);
}

// A kept field is written only as zeros, when its clear flag is set; every other byte stays.
TEST_F(EepromCodec, ClearFlagsZeroExactlyTheirField) {
  struct Case {
    const char* version;
    std::uint32_t CEEPROM_Data::*flag;
    std::size_t offset, size;
  };
  const Case cases[] = {
      {"0.15", &CEEPROM_Data::ClearDate3, 0xB0, 2},       {"0.16", &CEEPROM_Data::ClearDate4, 0xB2, 2},
      {"0.17", &CEEPROM_Data::ClearWord8, 0xB4, 2},       {"0.15", &CEEPROM_Data::ClearWord9, 0xC0, 4},
      {"0.16", &CEEPROM_Data::ClearByte1, 0xB6, 1},       {"0.17", &CEEPROM_Data::ClearByte2, 0xB7, 1},
      {"0.20", &CEEPROM_Data::ClearAux, 0x24, 2},         {"0.20", &CEEPROM_Data::ClearMacAddress3, 0x36, 6},
      {"0.20", &CEEPROM_Data::ClearAuxText2, 0x44, 12},   {"0.20", &CEEPROM_Data::ClearDate5, 0x7C, 2},
  };
  for (const Case& c : cases) {
    const std::string version = c.version;
    SCOPED_TRACE(version + " at " + std::to_string(c.offset));
    Image image = version == "0.15"   ? Golden015()
                  : version == "0.16" ? Golden016()
                  : version == "0.17" ? Golden017()
                                      : Golden020();
    if (version != "0.20") Patch(image, 0xB2, "1A 21");  // Date4 gets a value too
    const Image before = image;
    const int size = static_cast<int>(image.size());
    CEEPROM_Data r;
    ASSERT_TRUE(r.SetEEPROMBuffer(image.data(), size));
    r.*c.flag = 1;
    ASSERT_TRUE(r.GetEEPROMBuffer(image.data(), size));
    EXPECT_TRUE(CEEPROM_Data::ChecksumCorrect(image.data(), size));
    // Clearing a field can change the checksum, so its bytes are left out of the comparison and
    // tested through ChecksumCorrect instead. It lies at 0xBC in 0.15 and 0.16, at 0xFC in 0.17,
    // and at 0x7E with two bytes in 0.20.
    const std::size_t checksumAt = version == "0.20" ? 0x7E : version == "0.17" ? 0xFC : 0xBC;
    const std::size_t checksumSize = version == "0.20" ? 2 : 4;
    for (std::size_t i = 0; i < image.size(); ++i) {
      if (i >= checksumAt && i < checksumAt + checksumSize) continue;
      if (i >= c.offset && i < c.offset + c.size) {
        EXPECT_EQ(image[i], 0) << i;
      } else {
        EXPECT_EQ(image[i], before[i]) << i;
      }
    }
  }
}

TEST_F(EepromCodec, BuffersLongerThanTheImage) {
  // 0.15 family: bytes after the image are never touched.
  Image wide(300, 0xEE);
  const Image golden = Golden015();
  std::copy(golden.begin(), golden.end(), wide.begin());
  CEEPROM_Data r;
  // The size passed is the buffer's capacity, 300; how much of it is the image follows from the
  // format, 256 bytes here.
  ASSERT_TRUE(r.SetEEPROMBuffer(wide.data(), 300));
  ASSERT_TRUE(r.GetEEPROMBuffer(wide.data(), 300));
  EXPECT_EQ(Image(wide.begin(), wide.begin() + 256), golden);
  EXPECT_EQ(Image(wide.begin() + 256, wide.end()), Image(44, 0xEE));

  // 0.20 in a 256-byte buffer: only bytes 0..127 are read; encoding zeroes the rest.
  Image held(256, 0x5E);
  const Image compact = Golden020();
  std::copy(compact.begin(), compact.end(), held.begin());
  EXPECT_TRUE(CEEPROM_Data::ChecksumCorrect(held.data(), 256));
  // The same record changes format here: decoding takes over version 0.20, and the encoding below
  // follows the record's version.
  ASSERT_TRUE(r.SetEEPROMBuffer(held.data(), 256));
  EXPECT_EQ(Text(r.SerialNumber, 32), "QP2023000123");
  ASSERT_TRUE(r.GetEEPROMBuffer(held.data(), 256));
  EXPECT_EQ(Image(held.begin(), held.begin() + 128), compact);
  EXPECT_EQ(Image(held.begin() + 128, held.end()), Image(128, 0));
}

// Damaged or foreign buffers, each in a heap block of exactly its size so that a read past
// its end is caught.
TEST_F(EepromCodec, DamagedBuffersAreRefusedWithoutChange) {
  struct Case {
    const char* name;
    std::size_t size;
    const char* version;  // at bytes 64..67, as far as the buffer holds them
    bool recognised;
  };
  // Recognition needs only the four version bytes, so 68 bytes suffice and 67 cut the version
  // short. Decoding needs the whole image, 128 bytes for 0.20 and 256 for the others, which is why
  // 127 and 255 bytes are recognised and still refused.
  const Case cases[] = {
      {"empty", 0, "", false},
      {"67 bytes", 67, "0.20", false},
      {"68 bytes of 0.20", 68, "0.20", true},
      {"127 bytes of 0.20", 127, "0.20", true},
      {"255 bytes of 0.17", 255, "0.17", true},
      {"255 bytes of 0.15", 255, "0.15", true},
      {"unknown 0.18", 256, "0.18", false},
      {"0.2 and a zero", 256, "0.2", false},
      {"lower case", 256, "O.15", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto block = std::make_unique<std::uint8_t[]>(c.size == 0 ? 1 : c.size);
    // The empty case passes a null pointer with size 0; its one-byte block is never handed to the
    // codec.
    std::uint8_t* image = c.size == 0 ? nullptr : block.get();
    if (image != nullptr) {
      std::memset(image, 0x31, c.size);
      // The second bound stops at the end of the block, so the 67-byte case holds just three
      // version characters. For the version 0.2 the fourth byte copied is the string's own
      // terminator.
      for (std::size_t i = 0; i < 4 && 64 + i < c.size; ++i) image[64 + i] = static_cast<std::uint8_t>(c.version[i]);
    }
    const int size = static_cast<int>(c.size);
    const Image before(image, image + c.size);
    EXPECT_EQ(CEEPROM_Data::IsFormatRecognizable(image, size), c.recognised);
    EXPECT_FALSE(CEEPROM_Data::ChecksumCorrect(image, size));

    CEEPROM_Data r;
    // The record gets the version of the case, so that for a known format the encoder refuses
    // because of the buffer's size and not because of the record.
    r.SetToDefault(c.version);
    const CEEPROM_Data untouched = r;
    EXPECT_FALSE(r.SetEEPROMBuffer(image, size));
    r.SetEEPROMData(1, image, 2, image, size);
    EXPECT_TRUE(SameRecord(r, untouched));
    EXPECT_FALSE(r.GetEEPROMBuffer(image, size));
    r.SetChecksum(image, size);
    EXPECT_EQ(Image(image, image + c.size), before);
  }
}

TEST_F(EepromCodec, NullBuffersAreRefused) {
  CEEPROM_Data r;
  const CEEPROM_Data untouched = r;
  EXPECT_FALSE(r.SetEEPROMBuffer(nullptr, 256));
  EXPECT_FALSE(r.GetEEPROMBuffer(nullptr, 256));
  r.SetChecksum(nullptr, 256);
  // A null version leaves FormatVersion empty instead of keeping the old one.
  r.SetToDefault(nullptr);
  EXPECT_EQ(Text(r.FormatVersion, 8), "");
  EXPECT_FALSE(CEEPROM_Data::ChecksumCorrect(nullptr, 256));
  EXPECT_FALSE(CEEPROM_Data::IsFormatRecognizable(nullptr, 256));
  EXPECT_TRUE(SameRecord(untouched, untouched));
}

TEST_F(EepromCodec, ChecksumsCoverTheirRanges) {
  // 0.15: bytes 0x80..0xBB only.
  Image image = Golden015();
  for (const std::size_t at : {std::size_t{0x80}, std::size_t{0xBB}}) {
    Image changed = image;
    changed[at] ^= 0x01;
    EXPECT_FALSE(CEEPROM_Data::ChecksumCorrect(changed.data(), 256)) << at;
  }
  // These lie outside the sum: 0x7F just before the range, and 0xC0 just after the four stored
  // checksum bytes at 0xBC.
  for (const std::size_t at : {std::size_t{0x7F}, std::size_t{0xC0}, std::size_t{0x00}}) {
    Image changed = image;
    changed[at] ^= 0x01;
    EXPECT_TRUE(CEEPROM_Data::ChecksumCorrect(changed.data(), 256)) << at;
  }
  Image zeros(256, 0);
  Patch(zeros, 0x40, "30 2E 31 35");
  // With nothing but the version set, the range sums to 0 and matches the stored 0, so a correct
  // checksum does not show that an image has content.
  EXPECT_TRUE(CEEPROM_Data::ChecksumCorrect(zeros.data(), 256));

  // 0.17: the whole image before 0xFC; SetChecksum repairs an edited image.
  Image whole = Golden017();
  whole[0x00] ^= 0x80;
  EXPECT_FALSE(CEEPROM_Data::ChecksumCorrect(whole.data(), 256));
  const CEEPROM_Data r;
  // SetChecksum takes the format from the buffer, not from the record: this default 0.17 record
  // also repairs the 0.20 image further down.
  r.SetChecksum(whole.data(), 256);
  EXPECT_TRUE(CEEPROM_Data::ChecksumCorrect(whole.data(), 256));
  // Each parser checks the sum its own format defines, so the one for 0.15 rejects an image that
  // is correct as 0.17.
  EXPECT_FALSE(CEEPROM_Parser_v0_15().VerifyChecksum(whole.data(), 256));

  // 0.20: the CRC of the bytes before 0x7E.
  Image compact = Golden020();
  compact[0x7D] ^= 0x10;
  EXPECT_FALSE(CEEPROM_Data::ChecksumCorrect(compact.data(), 128));
  r.SetChecksum(compact.data(), 128);
  EXPECT_EQ(Image(compact.begin() + 0x7E, compact.end()), testing::Hex("CD 13"));
  EXPECT_TRUE(CEEPROM_Data::ChecksumCorrect(compact.data(), 128));
}

TEST_F(EepromCodec, WriteImageFieldStaysInsideTheBuffer) {
  CEEPROM_Parser_v0_15 parser;
  auto block = std::make_unique<std::uint8_t[]>(256);
  const Image image = Golden015();
  std::copy(image.begin(), image.end(), block.get());
  const std::uint8_t bytes[4] = {0xAA, 0xBB, 0xCC, 0xDD};
  // One of the four bytes fits, so only 0xAA is written. Offset 255 lies outside the summed range,
  // which is why the stored checksum must stay as it was too.
  parser.WriteImageField(255, bytes, 4, block.get(), 256);
  EXPECT_EQ(Image(block.get(), block.get() + 256), [&] {
    Image expected = image;
    expected[255] = 0xAA;
    return expected;
  }());

  parser.WriteImageField(256, bytes, 4, block.get(), 256);
  // A negative offset is refused as a whole; clipping it to the buffer would put 0xBB at byte 0.
  parser.WriteImageField(-1, bytes, 4, block.get(), 256);
  EXPECT_EQ(block[255], 0xAA);
  EXPECT_EQ(block[0], image[0]);

  // Inside the summed range the checksum follows the field.
  parser.WriteImageField(0x80, bytes, 2, block.get(), 256);
  EXPECT_EQ(block[0x80], 0xAA);
  EXPECT_EQ(block[0x81], 0xBB);
  EXPECT_EQ(block[0x82], image[0x82]);
  EXPECT_TRUE(parser.VerifyChecksum(block.get(), 256));
  // The stored sum must differ from the old one, which shows that it was recomputed for the new
  // bytes.
  EXPECT_NE(Image(block.get() + 0xBC, block.get() + 0xC0), Image(image.begin() + 0xBC, image.begin() + 0xC0));
}

TEST_F(EepromCodec, RegistryKnowsTheFourVersions) {
  for (const char* version : {"0.15", "0.16", "0.17", "0.20"}) {
    const auto parser = CreateParser(version);
    ASSERT_NE(parser, nullptr) << version;
    EXPECT_EQ(parser->GetFormatVersion(), version);
  }
  // Lookup is by exact text: a prefix such as 0.1 or a longer 0.150 finds no parser.
  for (const char* version : {"", "0.1", "0.150", "0.18", "1.00"}) EXPECT_EQ(CreateParser(version), nullptr) << version;
  // The base does nothing.
  CEEPROM_ParserBase base;
  Image image = Golden015();
  CEEPROM_Data r;
  const CEEPROM_Data before = r;
  base.Parse(image.data(), 256, r);
  base.Generate(image.data(), 256, r);
  EXPECT_TRUE(SameRecord(r, before));
  EXPECT_EQ(image, Golden015());
  // The answer is false even though this golden image has a correct checksum for its own format.
  EXPECT_FALSE(base.VerifyChecksum(image.data(), 256));
}

TEST_F(EepromCodec, RecordCopiesAndDefaults) {
  const Image image = Golden015();
  CEEPROM_Data a;
  ASSERT_TRUE(a.SetEEPROMBuffer(image.data(), 256));
  a.ClearDate4 = 1;
  a.ClearAuxText2 = 7;
  CEEPROM_Data b;
  b = a;
  EXPECT_TRUE(SameRecord(a, b));
  EXPECT_EQ(+b.StoredChecksum, 0x00048836u);
  EXPECT_EQ(+b.ClearAuxText2, 7u);

  b.SetToDefault("0.16-long!");
  // The field holds eight characters, so the longer version is cut and no terminator remains; the
  // length has to be given explicitly.
  EXPECT_EQ(std::string(b.FormatVersion, 8), "0.16-lon");
  EXPECT_FLOAT_EQ(+b.Scaled3, 156.25F);
  EXPECT_EQ(+b.ClearDate4, 0u);
  EXPECT_EQ(+b.StoredChecksum, 0u);
  ExpectDate(b.Date1, 2031, 7, 4);
  ExpectDate(b.Date2, 2031, 7, 4);
  ExpectStamp(b.Stamp2, 2031, 1, 0);
  EXPECT_EQ(+b.ManufactureYear, 2031);
  EXPECT_EQ(+b.ManufactureMonth, 7);
  EXPECT_EQ(+b.ManufactureDay, 4);
  EXPECT_EQ(+b.ManufactureWeek, 1);
  EXPECT_EQ(+b.AuxYear, 2031);
  EXPECT_EQ(+b.AuxWeek, 1);
  // An unknown version encodes nothing.
  Image target(256, 0x42);
  // The cut text 0.16-lon matches no known version, so encoding fails and the buffer keeps its
  // fill.
  EXPECT_FALSE(b.GetEEPROMBuffer(target.data(), 256));
  EXPECT_EQ(target, Image(256, 0x42));

  // Parse leaves the clear flags alone.
  ASSERT_TRUE(a.SetEEPROMBuffer(image.data(), 256));
  EXPECT_EQ(+a.ClearDate4, 1u);
}

}  // namespace
}  // namespace qo::util
