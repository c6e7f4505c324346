// The module information parse, through the library's export.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "eeprom_images.h"
#include "qoapi_hardwarecheck.h"

namespace qo::util {
namespace {

using testing::Golden015;
using testing::Golden016;
using testing::Golden017;
using testing::Golden020;
using testing::Image;
using testing::Patch;

// The image in a heap block of 256 bytes, as the export reads: a read past it is caught.
std::uint16_t Parse(ModuleInfoRecord* info, const Image& image) {
  // A block of exactly 256 bytes with a length-checked copy lets an image of another size through:
  // a shorter one is followed by zeros, a longer one is cut at byte 255.
  auto block = std::make_unique<std::uint8_t[]>(256);
  std::memset(block.get(), 0, 256);
  std::memcpy(block.get(), image.data(), std::min<std::size_t>(image.size(), 256));
  // The seven numbers after the block are the same in every parse made through this helper, so
  // differences between the table rows come from the image alone.
  return QoAPI_ParseEEPROMData(info, block.get(), 1, 2, 3, 4, 5, 6, 7);
}

// A 0.15 image whose serial fills its 20 bytes, byte 0x80 at the position.
Image FullSerialWith(std::size_t position) {
  // The serial lies at 0x4C to 0x5F, and the date text starts right after it at 0x60. Position
  // must therefore stay within 0 to 19. Filling all 20 bytes with 'A' leaves no zero byte that
  // could end the text before the 0x80.
  Image image = Golden015();
  Patch(image, 0x4C, "41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41");
  image[0x4C + position] = 0x80;
  return image;
}

// The explicit size keeps zero bytes in the string and needs no terminator, so the padding of a
// fixed-width field is compared too.
std::string Field(const char* field, std::size_t size) { return std::string(field, size); }

TEST(ModuleInfo, EachFormatGivesItsIdentity) {
  struct Case {
    const char* name;
    Image image;
    std::string idText, serial, manufacture;
    std::vector<std::uint8_t> mac, ipv4;
    std::uint16_t word4, word5;
    std::uint64_t mac2;
    std::uint16_t word8;
    std::uint32_t word9;
    std::uint16_t date3Year, date3Month, date3Day, date4Year, date4Month, date4Day;
  };
  // The lengths are given because a plain C string would stop at the first zero: 13 characters and
  // 3 zeros fill the 16-byte identity, 15 characters and 5 zeros the 20-byte serial.
  const std::string id15("KD-4W7 MODULE\0\0\0", 16);
  const std::string serial15("SN2023031500001\0\0\0\0\0", 20);
  const Case cases[] = {
      {"0.15", Golden015(), id15, serial15, std::string("202303151230\0", 13), {0x00, 0x22, 0xA2, 0x11, 0x22, 0x33},
       {192, 168, 1, 10}, 0x1234, 0xABCD, 0x0022A2010203, 0x0BB8, 0x00010002, 2020, 2, 29, 0, 0, 0},
      {"0.16", Golden016(), id15, serial15, std::string("202001020304\0", 13), {0x00, 0x22, 0xA2, 0x11, 0x22, 0x33},
       {192, 168, 1, 10}, 0x1234, 0xABCD, 0x0022A2010203, 0x0BB8, 0x00010002, 2136, 12, 31, 0, 0, 0},
      {"0.17", Golden017(), id15, serial15, std::string("202001020304\0", 13), {0x00, 0x22, 0xA2, 0x11, 0x22, 0x33},
       {192, 168, 1, 10}, 0x1234, 0xABCD, 0x0022A2010203, 0x0BB8, 0x00010002, 2136, 12, 31, 0, 0, 0},
      // Date4 follows Date5.
      {"0.20", Golden020(), std::string("T2").append(14, '\0'), std::string("QP2023000123").append(8, '\0'),
       std::string("202309").append(7, '\0'), {0x00, 0x22, 0xA2, 0xAA, 0xBB, 0xCC}, {0, 0, 0, 0}, 0x0102, 0x0304,
       0x0022A2000001, 0, 0, 0, 0, 0, 2026, 10, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModuleInfoRecord info;
    // The 0xCC fill makes a field that the parse leaves unwritten visible. The zeros expected for
    // Date4 of a 0.15 image, for example, must really have been stored.
    std::memset(&info, 0xCC, sizeof info);
    ASSERT_EQ(Parse(&info, c.image), 1);
    EXPECT_EQ(Field(info.idText, 16), c.idText);
    EXPECT_EQ(Field(info.serialNumber, 20), c.serial);
    EXPECT_EQ(std::vector<std::uint8_t>(info.macAddress, info.macAddress + 6), c.mac);
    EXPECT_EQ(std::vector<std::uint8_t>(info.ipv4Address, info.ipv4Address + 4), c.ipv4);
    // The unary plus yields a temporary copy of the value. The check macros bind references to
    // their arguments, which a packed field does not allow.
    EXPECT_EQ(+info.word4, c.word4);
    EXPECT_EQ(+info.word5, c.word5);
    EXPECT_EQ(+info.macAddress2, c.mac2);
    EXPECT_EQ(Field(info.manufactureDate, 13), c.manufacture);
    EXPECT_EQ(+info.word8, c.word8);
    EXPECT_EQ(+info.word9, c.word9);
    EXPECT_EQ(+info.date3Year, c.date3Year);
    EXPECT_EQ(+info.date3Month, c.date3Month);
    EXPECT_EQ(+info.date3Day, c.date3Day);
    EXPECT_EQ(+info.date4Year, c.date4Year);
    EXPECT_EQ(+info.date4Month, c.date4Month);
    EXPECT_EQ(+info.date4Day, c.date4Day);
    EXPECT_EQ(std::vector<std::uint8_t>(info.reserved, info.reserved + 22), std::vector<std::uint8_t>(22, 0));
  }
}

TEST(ModuleInfo, InsaneTextsAndDatesAreRefused) {
  struct Case {
    const char* name;
    // A function instead of a stored image lets each row start from a fresh golden image and
    // change only the bytes it is about.
    std::function<Image()> image;
    std::uint16_t result;
  };
  // Text is checked up to its first zero byte: 0xC3 at position 3 of the identity is refused, but
  // at 14 it follows the end of the 13 characters and passes. In a full serial, position 18 is
  // still checked and 19 is not. The week is a binary byte, so 0x35 is 53. The Date4 bytes 16 9F,
  // read as 0x169F, hold 31 in the low five bits and 4 in the next four, hence 31 April.
  const Case cases[] = {
      {"week 53", [] { Image i = Golden020(); Patch(i, 0x1D, "35"); return i; }, 0},
      {"week 52", [] { Image i = Golden020(); Patch(i, 0x1D, "34"); return i; }, 1},
      {"week 0", [] { Image i = Golden020(); Patch(i, 0x1D, "00"); return i; }, 0},
      {"30 February", [] { Image i = Golden015(); Patch(i, 0x64, "30 32 33 30"); return i; }, 0},
      {"29 February 2024", [] { Image i = Golden015(); Patch(i, 0x60, "32 30 32 34 30 32 32 39"); return i; }, 1},
      {"hour 24", [] { Image i = Golden016(); Patch(i, 0x68, "32 34"); return i; }, 0},
      {"letters in the date", [] { Image i = Golden015(); Patch(i, 0x64, "41 42"); return i; }, 0},
      {"0xC3 at position 3 of the identity", [] { Image i = Golden015(); Patch(i, 0x23, "C3"); return i; }, 0},
      {"0xC3 at position 15 of the identity", [] { Image i = Golden015(); Patch(i, 0x2F, "C3"); return i; }, 1},
      {"0xC3 after the identity's end", [] { Image i = Golden015(); Patch(i, 0x2E, "C3"); return i; }, 1},
      {"0xFF at position 0 of the 0.20 identity", [] { Image i = Golden020(); Patch(i, 0x18, "FF"); return i; }, 0},
      {"0x80 at position 18 of a full serial", [] { return FullSerialWith(18); }, 0},
      {"0x80 at position 19 of a full serial", [] { return FullSerialWith(19); }, 1},
      {"Date3 of month 0", [] { Image i = Golden015(); Patch(i, 0xB0, "16 00"); return i; }, 0},
      {"Date4 of 31 April", [] { Image i = Golden016(); Patch(i, 0xB2, "16 9F"); return i; }, 0},
      {"0.20 Date5 of month 13", [] { Image i = Golden020(); Patch(i, 0x7C, "5D 01"); return i; }, 0},
      {"a bad checksum is not looked at", [] { Image i = Golden017(); Patch(i, 0xFF, "00"); return i; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record stays uninitialised because only the return value is compared here.
    ModuleInfoRecord info;
    EXPECT_EQ(Parse(&info, c.image()), c.result);
  }
}

TEST(ModuleInfo, UnknownImagesAndNullPointers) {
  Image image = Golden015();
  Patch(image, 0x40, "31 2E 30 30");  // "1.00"
  ModuleInfoRecord info;
  std::memset(&info, 0xCC, sizeof info);
  EXPECT_EQ(Parse(&info, image), 0);
  // A refused image must leave the whole record zeroed, not half filled, so every byte is compared
  // instead of single fields.
  const std::vector<std::uint8_t> zeros(sizeof info, 0);
  EXPECT_EQ(std::memcmp(&info, zeros.data(), sizeof info), 0);

  // The fill is repeated because the previous call left zeros, which would hide a null-image path
  // that writes nothing.
  std::memset(&info, 0xCC, sizeof info);
  EXPECT_EQ(QoAPI_ParseEEPROMData(&info, nullptr, 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(std::memcmp(&info, zeros.data(), sizeof info), 0);
  EXPECT_EQ(QoAPI_ParseEEPROMData(nullptr, image.data(), 0, 0, 0, 0, 0, 0, 0), 0);

  EXPECT_EQ(QoAPI_GenerateEEPROM(), 0);
  EXPECT_EQ(QoAPI_ParseEEPROM(image.data(), &info), 0);
  EXPECT_EQ(QoAPI_ParseEEPROM(nullptr, nullptr), 0);
}

}  // namespace
}  // namespace qo::util
