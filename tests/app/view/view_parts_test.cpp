// Small view helpers: bounds-checked reads, counter records, latency offsets, the fixed port
// configuration, page switching and the description pane.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "qo/wire/byte_order.h"
#include "state/counter_record.h"
#include "state/latency_offset.h"
#include "view/message_reader.h"
#include "state/port_config_record.h"
#include "state/view_log.h"
#include "view/view_pages.h"

namespace qo::view {
namespace {

// A read succeeds only if the whole field lies inside the five bytes. U32BE(1) uses bytes 1 to 4
// and just fits, while U32BE(2) would need byte 5 and returns no value.
TEST(MessageReader, FieldsPastTheEndAreAbsent) {
  const std::uint8_t bytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
  MessageReader r(bytes);
  EXPECT_EQ(r.U16BE(0), 0x1234);
  EXPECT_EQ(r.U32BE(1), 0x3456789Au);
  EXPECT_EQ(r.U8(4), 0x9A);
  EXPECT_FALSE(r.U8(5));
  EXPECT_FALSE(r.U16BE(4));
  EXPECT_FALSE(r.U32BE(2));
  EXPECT_FALSE(r.U64BE(0));
  // Adding the field size to this offset would wrap round to 1, which looks like a valid end, so a
  // plain sum could not be used as the bounds check.
  EXPECT_FALSE(r.U16BE(SIZE_MAX));  // no wrap-around
  // A slice that runs past the end comes back empty, not shortened: offset 3 with length 3 would
  // end at 6. Length 2 ends exactly at 5 and is given in full.
  EXPECT_TRUE(r.Slice(3, 3).empty());
  EXPECT_EQ(r.Slice(3, 2).size(), 2u);
  MessageReader empty({});
  EXPECT_FALSE(empty.U8(0));
}

// The report holds its counters in big-endian order, and FromReport brings them into the order
// that U64 and U32 read. Bytes outside the counter runs must be copied as they are, since swapping
// them would corrupt fields that are not counters.
TEST(CounterRecord, ServerRecordIsConvertedOnlyAtCounterOffsets) {
  std::vector<std::uint8_t> wireRecord(1436, 0);
  wire::PutU64BE(&wireRecord[232], 0x0102030405060708ull);
  wire::PutU64BE(&wireRecord[900], 42);
  wire::PutU32BE(&wireRecord[1300], 0xA0B0C0D0u);
  wire::PutU32BE(&wireRecord[272], 0x11223344u);  // between two counter runs: not a counter
  const CounterRecord r = CounterRecord::FromReport(wireRecord, false);
  EXPECT_EQ(r.U64(232), 0x0102030405060708ull);
  EXPECT_EQ(r.U64(900), 42u);
  EXPECT_EQ(r.U32(1300), 0xA0B0C0D0u);
  // Compares the raw bytes, because on a little-endian host a conversion by mistake would show
  // here as 44 33 22 11.
  EXPECT_EQ(std::memcmp(r.Bytes().data() + 272, &wireRecord[272], 4), 0);
}

// The counter at 232 takes 8 bytes and ends at 240, exactly where this record stops. It is still
// read in full, and the counter at 900, which the report does not reach, reads 0.
TEST(CounterRecord, ShortRecordLeavesTheRestZero) {
  std::vector<std::uint8_t> wireRecord(240, 0);
  wire::PutU64BE(&wireRecord[232], 77);
  const CounterRecord r = CounterRecord::FromReport(wireRecord, false);
  EXPECT_EQ(r.U64(232), 77u);
  EXPECT_EQ(r.U64(900), 0u);
  EXPECT_EQ(r.U64(1436), 0u);  // out of the record reads 0
}

// The offset depends on the card type and, for some types, on port and rate as well: type 54 at
// rate 2 gives 0.32 on port 3 but 0.2 on port 1.
TEST(LatencyOffset, ByCardTypePortAndSpeed) {
  struct Case {
    std::uint16_t cardType;
    std::uint8_t port;
    int rate;
    bool fibre;
    double expected;
  };
  // An expected -1 is what the function returns when it has no offset for the combination. Rate
  // 255 shows that types differ in this: type 53 returns -1 for it, while type 68 returns 0.32,
  // the same as for its rate 2.
  const Case cases[] = {
      {54, 3, 2, false, 0.32}, {54, 1, 2, false, 0.2},  {54, 4, 0, false, 2.48}, {54, 3, 3, false, -1},
      {147, 1, 3, false, 0.84}, {147, 1, 4, false, 7.28}, {148, 1, 5, false, 4.44}, {148, 1, 2, false, 2.56},
      {53, 1, 3, false, -1},   {53, 1, 0, false, 2.24}, {53, 1, 1, false, 0.44}, {53, 1, 255, false, -1},
      {55, 1, 2, true, 0.2},   {55, 1, 0, false, 2.48}, {55, 1, 3, false, -1},  {68, 1, 0, false, 3.12},
      {68, 1, 2, false, 0.32}, {68, 1, 255, false, 0.32}, {52, 1, 0, false, 0.2}, {66, 1, 1, false, 0.2},
      {67, 1, 1, false, 0.2},  {84, 1, 3, false, 0.36}, {88, 1, 3, false, 0.36}, {89, 1, 3, false, 0.44},
      {57, 1, 3, false, -1},   {48, 1, 0, false, -1},
  };
  for (const Case& c : cases) {
    // The port is converted to int for the message because a std::uint8_t would be printed as a
    // character.
    EXPECT_DOUBLE_EQ(LatencyOffsetFor({c.cardType, c.port, c.rate, c.fibre}), c.expected)
        << c.cardType << " port " << int{c.port} << " rate " << c.rate;
  }
}

// The checks cover the record from its first byte to its last: address in 0 to 3, filler in 4 to
// 11, ten words from 12 to 31, a 32-bit field at 32, and filler from 36 to the end. A change to
// the layout therefore fails in one of them.
TEST(PortConfigRecord, FixedFieldsAddressAndMdiX) {
  // The two bytes of the chassis number differ, so a swapped byte order would show.
  const PortConfigRecord r = BuildReservedPortConfig({0x0102, 5, 3}, 2);
  // Copies the bytes out, since the record is a byte array and need not be aligned for a 16-bit
  // read. The value is read in the host's byte order.
  auto u16 = [&](std::size_t at) {
    std::uint16_t v;
    std::memcpy(&v, r.data() + at, 2);
    return v;
  };
  std::uint32_t longField;
  std::memcpy(&longField, r.data() + 32, 4);
  EXPECT_EQ(u16(0), 0x0102);
  EXPECT_EQ(r[2], 5);
  EXPECT_EQ(r[3], 3);
  for (std::size_t at = 4; at < 12; ++at) EXPECT_EQ(r[at], 0xFF) << at;
  // Offset 30 is the only word here that comes from the caller: it holds the second argument, 2.
  // The others are fixed.
  const std::pair<std::size_t, std::uint16_t> words[] = {{12, 1},      {14, 0},      {16, 1}, {18, 0}, {20, 0xFFFF},
                                                         {22, 1},      {24, 0xFFFF}, {26, 0xFFFF},
                                                         {28, 0xFFFF}, {30, 2}};
  for (const auto& [at, value] : words) EXPECT_EQ(u16(at), value) << at;
  EXPECT_EQ(longField, 0x7FFFFFFFu);
  for (std::size_t at = 36; at < r.size(); ++at) EXPECT_EQ(r[at], 0xFF) << at;
}

// Stands in for both the page host and the description pane. The page number indexes visibility
// directly, so it must lie from 0 to kPageCount - 1.
class RecordingPages final : public PageHost, public DescriptionPane {
 public:
  void PlacePage(int page, const PageRect&) override { placed.push_back(page); }
  void SetPageVisible(int page, bool visible) override { visibility[page] = visible; }
  void ShowDescription(int textStringId, int bitmapId, const std::string& caption) override {
    shown.push_back({textStringId, bitmapId, caption});
  }
  struct Shown {
    int text;
    int bitmap;
    std::string caption;
  };
  std::vector<int> placed;
  bool visibility[kPageCount] = {};
  std::vector<Shown> shown;
};

// ShowPage returns true only when the page really changes. A repeated page and the refused number
// 5 both return false, and after the refusal the report page is still current.
TEST(ViewNavigation, ShowsOnePageAndIgnoresTheSamePageAgain) {
  RecordingPages pages;
  ViewNavigation nav(pages, pages);
  EXPECT_EQ(nav.CurrentPage(), kNoPage);
  EXPECT_TRUE(nav.ShowPage(kTestConfigPage));
  EXPECT_FALSE(nav.ShowPage(kTestConfigPage));
  EXPECT_EQ(pages.placed, std::vector<int>{kTestConfigPage});  // not moved or repainted again
  // Exactly one page may be visible, so every other page is checked as well.
  for (int p = 0; p < kPageCount; ++p) EXPECT_EQ(pages.visibility[p], p == kTestConfigPage) << p;
  EXPECT_TRUE(nav.ShowPage(kReportPage));
  EXPECT_FALSE(nav.ShowPage(5));
  EXPECT_EQ(nav.CurrentPage(), kReportPage);
}

// The tab number chooses the description, so tab 3 gives text 2903. The second call names another
// tab but is ignored because the page is already up, and the last index therefore stays 3.
TEST(ViewNavigation, TestConfigPageShowsItsTabsDescriptionOnce) {
  RecordingPages pages;
  ViewNavigation nav(pages, pages);
  EXPECT_TRUE(nav.OnTestConfigPage(3));
  EXPECT_FALSE(nav.OnTestConfigPage(1));  // already shown: nothing at all
  ASSERT_EQ(pages.shown.size(), 1u);
  EXPECT_EQ(pages.shown[0].text, 2903);
  EXPECT_EQ(nav.LastDescriptionIndex(), 3);
}

// Four calls give three descriptions, since only the plain repeat of index 1 is dropped. Index -1
// has an entry of its own, text 3001, and passing true shows it again although the index has not
// changed.
TEST(ViewNavigation, DescriptionTableAndRefresh) {
  RecordingPages pages;
  ViewNavigation nav(pages, pages);
  nav.ShowTestDescription(1);
  nav.ShowTestDescription(1);  // same index: nothing
  nav.ShowTestDescription(-1);
  nav.ShowTestDescription(-1, true);  // a language switch reloads it
  ASSERT_EQ(pages.shown.size(), 3u);
  EXPECT_EQ(pages.shown[0].text, 2901);
  EXPECT_EQ(pages.shown[0].bitmap, 201);
  EXPECT_EQ(pages.shown[0].caption, "Latency Definition :");
  EXPECT_EQ(pages.shown[1].text, 3001);
  EXPECT_EQ(pages.shown[1].caption, "QoApps-2544-Kd");
  EXPECT_EQ(DescriptionFor(3).bitmapId, 200);
  EXPECT_EQ(DescriptionCaptions()[DescriptionFor(3).captionIndex], "Back-to-back Definition :");
}

// Eighteen bytes make one full line and a rest of two. Each byte is followed by a space, the
// eighth by a second one, and the line break comes after the sixteenth byte's space. The
// unfinished last line gets no break.
TEST(ViewLog, HexDumpBreaksLinesAtSixteenAndGroupsAtEight) {
  std::string bytes;
  // Appended one by one, because the first byte is 0 and would end a string built from a C
  // literal.
  for (int i = 0; i < 18; ++i) bytes += static_cast<char>(i);
  EXPECT_EQ(HexDump(bytes),
            "00 01 02 03 04 05 06 07  08 09 0A 0B 0C 0D 0E 0F \n10 11 ");
}

}  // namespace
}  // namespace qo::view
