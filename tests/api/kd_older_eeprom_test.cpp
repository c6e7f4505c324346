// The Kd families' EEPROM images and downloads: the local edit and dump of a family's image,
// the read request, the word-range write and the download texts.
#include <chrono>
#include <cstring>
#include <string>

#include "kd_family_fixture.h"

namespace qo::test {
namespace {

using KdOlderEepromTest = KdFamilyTest;

// Gives each byte its own offset as value, so the source of a byte in a packet can be read off
// directly: word w is the bytes 2w and 2w + 1.
void FillImage(std::uint8_t* image) {
  for (std::size_t i = 0; i < 256; ++i) image[i] = static_cast<std::uint8_t>(i);
}

TEST_F(KdOlderEepromTest, SetDataWritesOneWordOfTheFamilysImageOnly) {
  struct Case {
    const char* name;
    std::uint8_t index;
    std::uint16_t value;
    std::uint32_t result;
    std::size_t at;  // first byte changed
  };
  // Word 127 is the last of the 256 bytes, at 254 and 255. Index 128 would write behind the image,
  // so it must return 0 and change nothing.
  const Case cases[] = {{"first word", 0, 0x0102, 1, 0},
                        {"last word", 127, 0xABCD, 1, 254},
                        {"past the last word", 128, 0x1234, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both images are cleared in each round, since the word written by the previous case would
    // otherwise still be there.
    std::memset(Kd487L_eeprom_93c56, 0, 256);
    std::memset(Kd427_eeprom_93c56, 0, 256);
    EXPECT_EQ(Qo_Kd487L_93C56_SetData(0, 0, 0, c.index, c.value), c.result);
    std::uint8_t expected[256] = {};
    if (c.result == 1) {
      // A word is stored high byte first: 0xABCD at index 127 puts AB at 254 and CD at 255. For
      // the refused index the expected image stays all zero.
      expected[c.at] = Hi(c.value);
      expected[c.at + 1] = Lo(c.value);
    }
    EXPECT_EQ(std::memcmp(Kd487L_eeprom_93c56, expected, 256), 0);
    const std::uint8_t zeros[256] = {};
    // The image of a second family must stay untouched, which would fail if the families shared
    // one buffer.
    EXPECT_EQ(std::memcmp(Kd427_eeprom_93c56, zeros, 256), 0);
  }
  // SetData is a local edit, so none of the three cases may send a packet.
  EXPECT_EQ(peer_->Count(), 0u);
}

struct ShownText {
  std::string text;
};
// Assigns instead of appending, so a later message replaces an earlier one. The comparison below
// therefore also requires the dump to arrive as a single message.
void CaptureText(const char* text, const char*, void* context) { static_cast<ShownText*>(context)->text = text; }

TEST_F(KdOlderEepromTest, ShowDataDumpsTheImageInSixteenLines) {
  ShownText shown;
  Qo_SYS_SetMessageHook(CaptureText, &shown);
  std::memset(Kd237_eeprom_93c56, 0, 256);
  // Byte 17 is the second value of the second line and checks the leading zero and the lower-case
  // digits; byte 255 checks that the dump reaches the end.
  Kd237_eeprom_93c56[17] = 0x0A;
  Kd237_eeprom_93c56[255] = 0xAB;
  EXPECT_EQ(Qo_Kd237_93C56_ShowData(), 1u);
  std::string expected;
  for (std::size_t i = 0; i < 256; ++i) {
    // The line break comes before each group of sixteen, so the text starts with one and does not
    // end with one. A space follows each value, the last included.
    if (i % 16 == 0) expected += '\n';
    expected += i == 17 ? "0a " : i == 255 ? "ab " : "00 ";
  }
  EXPECT_EQ(shown.text, expected);
  EXPECT_EQ(peer_->Count(), 0u);
}

TEST_F(KdOlderEepromTest, ReadAsksForEveryWordAndGivesTheReportTime) {
  // One bit for each of the 128 words makes 16 mask bytes, so the mark stands at 40 and the length
  // is 42.
  ExpectPackets({QO_KD_CALL(Kd237, 93C56_Read), QO_KD_CALL(Kd227, 93C56_Read), QO_KD_CALL(Kd497, 93C56_Read),
                 QO_KD_CALL(Kd487L, 93C56_Read)},
                [](const Family& f) { return Golden(0xE0, 0, f.card, 42, f.slot).Fill(24, 16, 0xFF).Mark(40); });
  // Needs no reservation; returns after the (scaled) half second.
  const auto start = std::chrono::steady_clock::now();
  ExpectPacket(Golden(0xE0, 0, kKd237.card, 42, kKd237.slot, kOtherClientsPort).Fill(24, 16, 0xFF).Mark(40),
               [] { return Qo_Kd237_93C56_Read(1, kKd237.slot, kOtherClientsPort); });
  // Half a second scaled by 0.1 is 50 ms; the limit is 5 ms lower to leave room for the timer.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
}

TEST_F(KdOlderEepromTest, WriteSendsAWordRangeOfTheImage) {
  FillImage(Kd237_eeprom_93c56);
  FillImage(Kd487_eeprom_93c56);
  struct Case {
    const char* name;
    std::uint8_t first, count;
    std::uint8_t words;  // sent
  };
  // The count sent is the smaller of the count asked for and 128 minus the first word. In the case
  // 127 with 255 the sum is 382, which does not fit in eight bits, so the cut must not be worked
  // out in a byte. A count of 0 is still sent, as a packet of 26 bytes with no data.
  const Case cases[] = {{"range cut at word 127", 120, 20, 8},
                        {"no word", 5, 0, 0},
                        {"the last word", 127, 255, 1},
                        {"two words", 3, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectPackets({QO_KD_CALL(Kd237, 93C56_Write, c.first, c.count), QO_KD_CALL(Kd487, 93C56_Write, c.first, c.count)},
                  [&](const Family& f) {
                    Golden g(0xE1, 0, f.card, 26u + 2u * c.words, f.slot);
                    g.At(24, {c.first, c.words});
                    // FillImage makes each byte equal to its offset, so the data must start at
                    // twice the first word: word 3 gives 6, 7, 8, 9 for two words.
                    for (std::size_t i = 0; i < 2u * c.words; ++i) g.At(26 + i, {static_cast<std::uint8_t>(2 * c.first + i)});
                    return g;
                  });
  }
  // A first word past the image is refused after the header took its sequence number.
  const std::uint32_t seq = api::Core().sequence.Peek();
  // The number is used up although nothing is sent, so the next packet will skip one.
  ExpectNothingSent([] { return Qo_Kd487_93C56_Write(1, kKd487.slot, 1, 128, 1); });
  EXPECT_EQ(api::Core().sequence.Peek(), seq + 1);
}

TEST_F(KdOlderEepromTest, DownloadTexts) {
  KdSeries_DOWNLOAD_T record{};
  std::strcpy(record.text, "fw.bin");
  ExpectPackets({QO_KD_CALL(Kd237, DownLoadFW, record), QO_KD_CALL(Kd487L, DownLoadFW, record)}, [](const Family& f) {
    return Golden(0x0E, 0, f.card, 30, f.slot).At(24, {'f', 'w', '.', 'b', 'i', 'n'});
  });
  ExpectPackets({QO_KD_CALL(Kd497, DownLoadFPGA, record)}, [](const Family& f) {
    return Golden(0x24, 0, f.card, 30, f.slot).At(24, {'f', 'w', '.', 'b', 'i', 'n'});
  });
  // Text bytes after the NUL stay home.
  record.text[0] = '\0';
  // Clearing the first character makes the text empty while the rest of "fw.bin" is still in the
  // field. The command goes out as a bare header of 24 bytes.
  ExpectPackets({QO_KD_CALL(Kd227, DownLoadFW, record)}, [](const Family& f) { return Golden(0x0E, 0, f.card, 24, f.slot); });
  // A text that fills the field has no NUL: all 100 bytes.
  std::memset(record.text, 'x', sizeof record.text);
  // The length has to be limited by the field size, since a search for the NUL would run past the
  // record. That gives 24 + 100 = 124.
  ExpectPackets({QO_KD_CALL(Kd227, DownLoadFPGA, record)},
                [](const Family& f) { return Golden(0x24, 0, f.card, 124, f.slot).Fill(24, 100, 'x'); });
  // Any model's port: the header carries the family's card type.
  std::strcpy(record.text, "a");
  ExpectPacket(Golden(0x0E, 0, kKd237.card, 25, kKd227.slot).At(24, {'a'}),
               [&] { return Qo_Kd237_DownLoadFW(1, kKd227.slot, 1, record); });
}

}  // namespace
}  // namespace qo::test
