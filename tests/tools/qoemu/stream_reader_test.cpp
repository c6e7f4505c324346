// The emulator's splitting of a client's byte stream.
#include "stream_reader.h"

#include <gtest/gtest.h>

#include "qo/wire/protocol.h"

namespace qoemu {
namespace {

namespace wire = qo::wire;
using Bytes = std::vector<std::uint8_t>;

// The length field and the real size are set separately so that a case can make them disagree.
// size must at least cover the command and the length field, which are written into the buffer.
Bytes Packet(std::uint16_t cmd, std::uint16_t lengthField, std::size_t size) {
  Bytes p(size, 0);
  wire::PutU16BE(p.data(), cmd);
  wire::PutU16BE(p.data() + wire::offset::kLength, lengthField);
  return p;
}

struct SplitCase {
  const char* name;
  std::vector<Bytes> chunks;
  std::vector<std::size_t> sizes;  // of the packets split, in order
  // True if any call of Next() reported a break, even when later chunks split well again.
  bool broken;
};

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class StreamReaderTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(StreamReaderTest, Splits) {
  const auto& c = GetParam();
  StreamReader reader;
  std::vector<std::size_t> sizes;
  bool broken = false;
  for (const auto& chunk : c.chunks) {
    reader.Append(chunk.data(), chunk.size());
    Bytes packet;
    // One chunk may complete several packets, so Next() is called until it returns something other
    // than a packet. A break ends just this loop; the next chunk is still appended.
    for (;;) {
      const auto status = reader.Next(&packet);
      if (status == StreamReader::Status::kBroken) broken = true;
      if (status != StreamReader::Status::kPacket) break;
      sizes.push_back(packet.size());
    }
  }
  EXPECT_EQ(sizes, c.sizes);
  EXPECT_EQ(broken, c.broken);
}

const Bytes kHello = Packet(wire::msg::kClientHello, 30, 30);
// The length field says 0 but the packet has 24 bytes, so it must be known by its command; the
// rule for short lengths would take 60.
const Bytes kKeepalive = Packet(wire::msg::kKeepalive, 0, 24);
const Bytes kRequest = Packet(0x0093, 97, 97);

// A length field below 60 still takes 60 bytes, and 17408 is the largest accepted length. At 17409
// the buffer is dropped, including the valid keepalive in the same chunk, but a request in the
// next chunk is split as usual.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamReaderTest,
    ::testing::Values(
        SplitCase{"HelloKeepaliveAndRequestInOneChunk", {Join({kHello, kKeepalive, kRequest})}, {30, 24, 97}, false},
        SplitCase{"ByteByByte", [] {
                    std::vector<Bytes> chunks;
                    // Braces make a chunk holding the one byte b; parentheses would make b zero
                    // bytes. The 24 + 97 bytes give 121 chunks.
                    for (auto b : Join({kKeepalive, kRequest})) chunks.push_back(Bytes{b});
                    return chunks;
                  }(),
                  {24, 97}, false},
        SplitCase{"ShortLengthTakesSixty", {Packet(0x000F, 24, 60)}, {60}, false},
        SplitCase{"ZeroLengthTakesSixty", {Packet(0x000F, 0, 60)}, {60}, false},
        SplitCase{"LargestPacket", {Packet(0x0003, 17408, 17408)}, {17408}, false},
        SplitCase{"TooLongBreaksAndDropsTheBuffer", {Join({Packet(0x0003, 17409, 60), kKeepalive})}, {}, true},
        SplitCase{"RecoversAfterABreak", {Packet(0x0003, 17409, 60), kRequest}, {97}, true},
        SplitCase{"IncompleteWaits", {Bytes(kRequest.begin(), kRequest.begin() + 50)}, {}, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace qoemu
