/*
 * Fixes the byte layout of the packets and the helpers that build them. Messages are built and
 * then either compared byte for byte or decoded again with DecodeHeader, so an error in a field's
 * position or byte order shows. The sequence counter is tested from several threads at once, since
 * its numbers must stay unique however the callers interleave.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include "qo/wire/byte_order.h"
#include "qo/wire/protocol.h"

namespace qo::wire {
namespace {

TEST(PacketHeader, EveryFieldAtItsOffsetBigEndian) {
  // The values are chosen so that the byte at offset i is i + 1. A field that is moved, swapped or
  // cut short then breaks the simple count, which ends with port 0x18 at offset 23.
  PacketHeader h;
  h.cmd = 0x0102;
  h.client_id = 0x0304;
  h.seq = 0x05060708;
  h.card_type = 0x090A;
  h.subcmd = 0x0B0C;
  h.length = 0x0D0E;
  h.hdr_tag = 0x0F;
  h.reserved = 0x10111213;
  h.group_key = 0x14;
  h.chassis = 0x1516;
  h.slot = 0x17;
  h.port = 0x18;
  std::uint8_t bytes[kHeaderSize] = {};
  EncodeHeader(h, bytes);
  for (std::size_t i = 0; i < kHeaderSize; ++i) EXPECT_EQ(bytes[i], i + 1) << "byte " << i;
  EXPECT_EQ(DecodeHeader(bytes), h);
}

// The marker is written low byte first, while the header fields are big-endian. The constant is
// therefore 0xEEFF.
TEST(PacketHeader, EndMarkerGoesOutAsFFEE) {
  std::uint8_t bytes[2] = {};
  PutU16LE(bytes, kEndMarker);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xEE);
}

// The reply id is derived from the command alone by setting the top bit, so 0x0004 becomes 0x8004.
TEST(PacketHeader, ReplyIdIgnoresSequence) {
  EXPECT_EQ(ReplyId(0x0004), 0x8004);
  EXPECT_EQ(ReplyId(msg::kQueryClientNumber), msg::kQueryClientNumberAck);
}

TEST(SystemMessages, SystemRequestIsSixtyBytesTaggedSix) {
  const auto packet = BuildSystemRequest(msg::kQueryClientNumber, 0x01020304);
  ASSERT_EQ(packet.size(), 60u);
  const PacketHeader h = DecodeHeader(packet.data());
  EXPECT_EQ(h.cmd, 0x00F9);
  EXPECT_EQ(h.length, 60);
  EXPECT_EQ(h.hdr_tag, 6);
  EXPECT_EQ(h.seq, 0x01020304u);
  // Chassis, slot and port are all ones, not zero like the card type and group key.
  EXPECT_EQ(h.chassis, 0xFFFF);
  EXPECT_EQ(h.slot, 0xFF);
  EXPECT_EQ(h.port, 0xFF);
  EXPECT_EQ(h.card_type, 0);
  EXPECT_EQ(h.group_key, 0);
  EXPECT_TRUE(std::all_of(packet.begin() + 24, packet.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(SystemMessages, HelloIsThirtyBytesWithLocalPort) {
  // Port 50000 is 0xC350 and lands in bytes 22 and 23, where other packets carry slot and port.
  // The length field says 30, so this message is not padded to 60.
  const auto packet = BuildHello(0x0000C350);  // port 50000
  const std::vector<std::uint8_t> expected = {0x80, 0xFD, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 0,
                                              0,    0,    0, 0, 0, 0, 0, 0xC3, 0x50, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(packet.begin(), packet.end()), expected);
}

// The length field stays 0 although 24 bytes are sent, so it cannot be used to find the size of a
// keepalive.
TEST(SystemMessages, KeepaliveIsTwentyFourBytesWithZeroLength) {
  const auto packet = BuildKeepalive();
  std::vector<std::uint8_t> expected(24, 0);
  expected[0] = 0x80;
  expected[1] = 0xFF;
  EXPECT_EQ(std::vector<std::uint8_t>(packet.begin(), packet.end()), expected);
}

TEST(SystemMessages, FinalizeKeepsLongerLengthsAndPadsShortOnes) {
  struct Case {
    std::uint32_t in;
    std::uint32_t out;
  };
  // The limit is tested from both sides: 59 is raised to 60, while 60 and 61 stay as they are.
  for (const Case c : {Case{0, 60}, Case{24, 60}, Case{59, 60}, Case{60, 60}, Case{61, 61}, Case{3000, 3000}}) {
    std::vector<std::uint8_t> packet(std::max<std::size_t>(c.in, 60), 0xAB);
    EXPECT_EQ(FinalizeForSend(packet.data(), c.in), c.out);
    EXPECT_EQ(GetU16BE(packet.data() + offset::kLength), c.out);
    EXPECT_EQ(packet[offset::kHdrTag], 6);
    EXPECT_EQ(GetU32BE(packet.data() + offset::kReserved), 0u);
    EXPECT_EQ(packet[offset::kGroupKey], 0xAB) << "fields after the reserved word stay";
  }
}

TEST(SequenceCounter, ConcurrentBuildersGetDistinctNumbersAndResetRestarts) {
  SequenceCounter counter;
  constexpr int kThreads = 8;
  constexpr int kPerThread = 5000;
  // Each thread writes only to its own vector, so no lock is needed. The results are merged after
  // all threads have been joined.
  std::vector<std::vector<std::uint32_t>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        const auto packet = BuildSystemRequest(msg::kServerVersion, counter.Next());
        seen[t].push_back(DecodeHeader(packet.data()).seq);
      }
    });
  }
  for (auto& th : threads) th.join();
  std::set<std::uint32_t> all;
  for (const auto& v : seen) all.insert(v.begin(), v.end());
  // Eight threads with 5000 numbers each give 40000 different values from 0 to 39999, so none is
  // skipped or handed out twice.
  EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kPerThread));
  EXPECT_EQ(*all.begin(), 0u);
  EXPECT_EQ(*all.rbegin(), static_cast<std::uint32_t>(kThreads * kPerThread - 1));
  counter.Reset();
  EXPECT_EQ(counter.Next(), 0u);
  EXPECT_EQ(counter.Next(), 1u);
}

TEST(ByteOrder, Swaps) {
  EXPECT_EQ(Swap16(0x1234), 0x3412);
  EXPECT_EQ(Swap32(0x12345678u), 0x78563412u);
  EXPECT_EQ(Swap64(0x0102030405060708ull), 0x0807060504030201ull);
  // A single byte has nothing to swap and comes back unchanged.
  EXPECT_EQ(MassSwap8(0xA5), 0xA5);
  EXPECT_EQ(MassSwap16(0x1234), 0x3412);
  EXPECT_EQ(MassSwap32(0x12345678u), 0x78563412u);
  EXPECT_DOUBLE_EQ(Swap64ToDouble(Swap64(std::bit_cast<std::uint64_t>(12.5))), 12.5);
}

TEST(ByteOrder, SetBitRange) {
  struct Case {
    std::uint8_t value, bits, low, high, expected;
  };
  // Bits low to high are replaced and the others kept: 0xFF with 0 in bits 2 to 3 gives 0xF3.
  // Surplus bits are cut to the width of the range, so 0xFF in bits 4 to 5 adds only 0x30 to 0x0F.
  // A reversed range or one beyond bit 7 gives 0 and not the old value, as 5 with range 4 to 2
  // shows.
  const Case cases[] = {
      {0xFF, 0x00, 2, 3, 0xF3}, {0x00, 3, 6, 7, 0xC0}, {5, 1, 4, 2, 0},     {0x00, 0xFF, 0, 7, 0xFF},
      {0xAA, 0x01, 0, 0, 0xAB}, {0x00, 1, 8, 8, 0},    {0x00, 1, 0, 8, 0},  {0x0F, 0xFF, 4, 5, 0x3F},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SetBitRange(c.value, c.bits, c.low, c.high), c.expected)
        << int(c.value) << " " << int(c.bits) << " " << int(c.low) << ".." << int(c.high);
  }
}

}  // namespace
}  // namespace qo::wire
