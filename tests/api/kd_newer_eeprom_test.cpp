// The newer Kd families' EEPROM images: the local edit and dump of the 1 KB and 256-byte
// images, and the EEPROM reports that fill exactly the image of their card type.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "dispatcher.h"
#include "kd_family_fixture.h"
#include "test_packets.h"

namespace qo::test {
namespace {

// Checks local edits, dumps and received reports against the global EEPROM images, which the tests
// fill and read directly through pointers. The edit and dump tests set an image to known bytes,
// call the API, then compare the full contents or text and expect the peer's count to stay zero.
// The report test instead dispatches hand-built packets into its own core and looks at all listed
// images after each one. Because the images are globals, each test writes its own starting bytes
// before relying on them.
struct Image {
  const char* name;
  std::uint16_t card;
  std::uint8_t* data;
  std::size_t size;
};
// The edit test uses entries 0 and 1 by position as Kd647 and its L twin, so keep these two first.
const Image kImages[] = {
    {"Kd647", 87, Kd647_eeprom_93c56, 1024},   {"Kd647L", 101, Kd647L_eeprom_93c56, 1024},
    {"Kd6675", 84, Kd6675_eeprom_93c56, 1024}, {"Kd6675L", 100, Kd6675L_eeprom_93c56, 1024},
    {"Kd667", 88, Kd667_eeprom_93c56, 1024},   {"Kd667L", 102, Kd667L_eeprom_93c56, 1024},
    {"Kd617", 89, Kd617_eeprom_93c56, 256},    {"Kd617L", 103, Kd617L_eeprom_93c56, 256},
    {"Kd487L", 57, Kd487L_eeprom_93c56, 256},
};

Bytes Contents(const Image& image) { return Bytes(image.data, image.data + image.size); }

using KdNewerEepromTest = KdFamilyTest;

TEST_F(KdNewerEepromTest, SetDataReachesTheFirst128WordsOfAKilobyteImage) {
  struct Case {
    const char* name;
    std::uint8_t index;
    std::uint32_t result;
  };
  const Case cases[] = {{"first word", 0, 1}, {"word 127", 127, 1}, {"word 128", 128, 0}, {"word 255", 255, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The twins get different fills, so a write that lands in the wrong image shows up in one of
    // the two comparisons.
    std::memset(Kd647_eeprom_93c56, 0x11, sizeof Kd647_eeprom_93c56);
    std::memset(Kd647L_eeprom_93c56, 0x22, sizeof Kd647L_eeprom_93c56);
    EXPECT_EQ(Qo_Kd647_93C56_SetData(0, 0, 0, c.index, 0xABCD), c.result);
    Bytes expected(1024, 0x11);
    if (c.result == 1) {
      // The high byte goes first: word 127 puts 0xAB at byte 254 and 0xCD at byte 255. A refused
      // index must leave the image as it was.
      expected[2u * c.index] = 0xAB;
      expected[2u * c.index + 1] = 0xCD;
    }
    EXPECT_EQ(Contents(kImages[0]), expected);
    EXPECT_EQ(Contents(kImages[1]), Bytes(1024, 0x22));
  }
  EXPECT_EQ(peer_->Count(), 0u);
}

struct ShownText {
  std::string text;
};
// Each call replaces the text, so a dump split over several messages would fail the comparison.
void CaptureText(const char* text, const char*, void* context) { static_cast<ShownText*>(context)->text = text; }

TEST_F(KdNewerEepromTest, ShowDataDumpsTheWholeImage) {
  struct Case {
    const char* name;
    std::uint32_t (*show)();
    std::uint8_t* image;
    std::size_t lines;
  };
  const Case cases[] = {{"1 KB", &Qo_Kd6675_93C56_ShowData, Kd6675_eeprom_93c56, 64},
                        {"256 bytes", &Qo_Kd617L_93C56_ShowData, Kd617L_eeprom_93c56, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShownText shown;
    Qo_SYS_SetMessageHook(CaptureText, &shown);
    const std::size_t bytes = 16 * c.lines;
    std::memset(c.image, 0, bytes);
    // Byte 17 is the second byte of the second row and shows the zero padding and lowercase
    // digits; the last byte proves that the dump reaches the end.
    c.image[17] = 0x0A;
    c.image[bytes - 1] = 0xAB;
    EXPECT_EQ(c.show(), 1u);
    std::string expected;
    for (std::size_t i = 0; i < bytes; ++i) {
      if (i % 16 == 0) expected += '\n';
      expected += i == 17 ? "0a " : i == bytes - 1 ? "ab " : "00 ";
    }
    EXPECT_EQ(shown.text, expected);
  }
  EXPECT_EQ(peer_->Count(), 0u);
}

// The receive side alone: a core of its own that has had its port table.
class KdNewerImageReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dispatch(MakePortTable(7, {{1, 2, 1, 87, 2}})));
    // A non-zero fill makes the zero-filling by a short report visible.
    for (const Image& image : kImages) std::memset(image.data, 0x5A, image.size);
  }
  bool Dispatch(const Bytes& packet) {
    slot_.Assign(packet.data(), static_cast<std::uint32_t>(packet.size()));
    return api::DispatchRxPacket(core_, slot_);
  }
  // A report of the card type carrying `bytes` image bytes, i + fill at image byte i; it
  // names port (1, 2, 1) whatever its card type.
  static Bytes Report(std::uint16_t card, std::size_t bytes, std::uint8_t fill) {
    Bytes p = MakePacket(0x1E00, 26 + bytes, 0, 1, 2, 1, card);
    for (std::size_t i = 0; i < bytes; ++i) p[26 + i] = static_cast<std::uint8_t>(i + fill);
    return p;
  }
  // The image expected after a report: 300 bytes into 1024 leave bytes 300 to 1023 zero, while
  // 1024 bytes into 256 are cut at 256.
  static Bytes Filled(std::size_t size, std::size_t bytes, std::uint8_t fill) {
    Bytes b(size, 0);
    for (std::size_t i = 0; i < std::min(size, bytes); ++i) b[i] = static_cast<std::uint8_t>(i + fill);
    return b;
  }

  api::CoreState core_;
  api::RxSlot slot_;
};

TEST_F(KdNewerImageReportTest, AReportFillsTheImageOfItsCardTypeOnly) {
  struct Case {
    const char* name;
    std::uint16_t card;
    std::size_t bytes;  // in the report
  };
  const Case cases[] = {
      {"all 1024 bytes", 101, 1024},
      {"a short report zero-fills the rest", 84, 300},
      {"the 256-byte twin", 103, 256},
      {"a longer report fills 256 bytes", 89, 1024},
  };
  std::uint8_t fill = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Images keep what earlier cases wrote, so the unchanged ones are compared with a snapshot,
    // not with 0x5A.
    std::vector<Bytes> before;
    for (const Image& image : kImages) before.push_back(Contents(image));
    EXPECT_TRUE(Dispatch(Report(c.card, c.bytes, fill)));
    for (std::size_t i = 0; i < std::size(kImages); ++i) {
      const Image& image = kImages[i];
      SCOPED_TRACE(image.name);
      EXPECT_EQ(Contents(image), image.card == c.card ? Filled(image.size, c.bytes, fill) : before[i]);
    }
    // KdModule's image takes the first 256 bytes of the report whichever card type it names.
    EXPECT_EQ(Bytes(KdModule_eeprom_93c56, KdModule_eeprom_93c56 + 256), Filled(256, c.bytes, fill));
    // With the same fill, stale bytes in KdModule's image from the previous case would still
    // match.
    fill = static_cast<std::uint8_t>(fill + 40);
  }
}

}  // namespace
}  // namespace qo::test
