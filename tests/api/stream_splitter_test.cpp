/*
 * Checks that chunks cut at arbitrary places in a byte stream come back as whole packets. The
 * table of cases pairs chunks with the packets expected and the framing mode left at the end, and
 * FeedAll runs one splitter over them in order, because it keeps unfinished bytes and its mode
 * from one chunk to the next. Further tests cut a stream at every position, feed it byte by byte,
 * and reset a splitter that holds part of a packet.
 */
#include "stream_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_packets.h"

namespace qo::api {
namespace {

using Bytes = std::vector<std::uint8_t>;
using qo::test::Concat;
using qo::test::MakePacket;
using qo::test::MakePortTable;

// Feeds the chunks in order and collects every packet the splitter hands out.
std::vector<Bytes> FeedAll(StreamSplitter& splitter, const std::vector<Bytes>& chunks) {
  std::vector<Bytes> out;
  for (const Bytes& chunk : chunks) {
    // The slot's buffer is larger than the packet, so up to 64 bytes past its end are checked too.
    // When the 60-byte kA follows the 1500-byte kC, bytes 60 to 123 must be zero again.
    splitter.Feed(chunk.data(), chunk.size(), [&](RxSlot& slot) {
      out.emplace_back(slot.bytes.begin(), slot.bytes.begin() + slot.length);
      // Nothing of an earlier, longer packet may remain past this one.
      for (std::size_t i = slot.length; i < slot.length + 64 && i < slot.bytes.size(); ++i) ASSERT_EQ(slot.bytes[i], 0);
    });
  }
  return out;
}

Bytes Slice(const Bytes& b, std::size_t from, std::size_t to) { return Bytes(b.begin() + from, b.begin() + to); }

// Each packet has its own length and fill byte, so bytes taken from a neighbour show up in the
// comparison.
const Bytes kA = MakePacket(0x8004, 60, 0xA1, 1, 2, 1);
const Bytes kB = MakePacket(0x0300, 100, 0xB2, 1, 2, 2);
const Bytes kC = MakePacket(0x0100, 1500, 0xC3, 1, 2, 3);
const Bytes kTable = MakePortTable(7, {{1, 2, 1, 53, 0}, {1, 2, 2, 53, 0}});
// With its length field 0, the size has to come from the entry count: 22 + 6 * 1 = 28 bytes.
const Bytes kTableNoLength = MakePortTable(7, {{1, 2, 1, 53, 0}}, false);

struct ChunkCase {
  std::string name;
  std::vector<Bytes> chunks;
  std::vector<Bytes> expected;
  FramingMode mode;
};

std::vector<ChunkCase> Cases() {
  const Bytes abc = Concat({kA, kB, kC});
  Bytes tooLong = MakePacket(0x0100, 60, 0xEE);
  // The packet really has 60 bytes; only its length field is out of range. The rest of the buffer
  // goes with it, so kB, sent in the same chunk, is lost and kC in the next one is found again.
  qo::wire::PutU16BE(tooLong.data() + 12, 17409);
  // A zero length has two outcomes: as the first packet it makes every chunk count as one packet,
  // while after kA has settled framing by length it drops the buffer.
  Bytes zeroLength = MakePacket(0x0100, 60, 0xEE);
  qo::wire::PutU16BE(zeroLength.data() + 12, 0);
  // Two cuts fall inside header fields. Ten bytes of kC end before its length at 12, and 21 bytes
  // of the table end between the two bytes of its entry count.
  return {
      {"ThreeWhole", {abc}, {kA, kB, kC}, FramingMode::ByLength},
      {"TwoAndTenBytesThenRest",
       {Concat({kA, kB, Slice(kC, 0, 10)}), Slice(kC, 10, kC.size())},
       {kA, kB, kC},
       FramingMode::ByLength},
      {"TableThenReportInOneChunk", {Concat({kTable, kB})}, {kTable, kB}, FramingMode::ByLength},
      {"TableWithoutLengthThenTwoReports", {Concat({kTableNoLength, kA, kB})}, {kTableNoLength, kA, kB},
       FramingMode::ByLength},
      {"TableAloneLeavesModeOpen", {kTable}, {kTable}, FramingMode::Undecided},
      {"TableSplitAcrossChunks", {Slice(kTable, 0, 21), Slice(kTable, 21, kTable.size()), kA}, {kTable, kA},
       FramingMode::ByLength},
      {"ZeroLengthFirstLatchesWholeChunks", {zeroLength, kA, Concat({kB, kC})}, {zeroLength, kA, Concat({kB, kC})},
       FramingMode::WholeChunk},
      {"TooLongDropsBufferThenResyncs", {Concat({kA, tooLong, kB}), kC}, {kA, kC}, FramingMode::ByLength},
      {"ZeroLengthLaterDropsBufferThenResyncs", {Concat({kA, zeroLength}), kB}, {kA, kB}, FramingMode::ByLength},
  };
}

class StreamSplitterCases : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(StreamSplitterCases, SplitsAsExpected) {
  const ChunkCase& c = GetParam();
  StreamSplitter splitter;
  EXPECT_EQ(FeedAll(splitter, c.chunks), c.expected);
  EXPECT_EQ(splitter.Mode(), c.mode);
}

INSTANTIATE_TEST_SUITE_P(Chunkings, StreamSplitterCases, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ChunkCase>& param) { return param.param.name; });

TEST(StreamSplitter, EverySplitPointOfAStreamGivesTheSamePackets) {
  const Bytes stream = Concat({kTable, kA, kB, kC, kA});
  const std::vector<Bytes> expected = {kTable, kA, kB, kC, kA};
  for (std::size_t cut = 1; cut < stream.size(); ++cut) {
    // A fresh splitter for each cut, since the mode settled by one run would carry over into the
    // next.
    StreamSplitter splitter;
    ASSERT_EQ(FeedAll(splitter, {Slice(stream, 0, cut), Slice(stream, cut, stream.size())}), expected) << cut;
    EXPECT_EQ(splitter.Buffered(), 0u);
  }
}

TEST(StreamSplitter, ByteByByteFeeding) {
  const Bytes stream = Concat({kTableNoLength, kA, kC, kB});
  std::vector<Bytes> chunks;
  for (std::uint8_t b : stream) chunks.push_back({b});
  StreamSplitter splitter;
  EXPECT_EQ(FeedAll(splitter, chunks), (std::vector<Bytes>{kTableNoLength, kA, kC, kB}));
}

TEST(StreamSplitter, ResetUnlatchesTheModeAndDropsBufferedBytes) {
  StreamSplitter splitter;
  // kA is complete and settles the mode; 30 of kB's 100 bytes stay behind, so Reset has both to
  // clear.
  FeedAll(splitter, {Concat({kA, Slice(kB, 0, 30)})});
  EXPECT_EQ(splitter.Buffered(), 30u);
  splitter.Reset();
  EXPECT_EQ(splitter.Mode(), FramingMode::Undecided);
  EXPECT_EQ(splitter.Buffered(), 0u);
}

}  // namespace
}  // namespace qo::api
