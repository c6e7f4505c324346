// Rate and frame arithmetic, the port walks and the start mask.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "engine/arithmetic.h"
#include "engine/engine_ui.h"
#include "engine/timing.h"
#include "engine/waiter.h"
#include "engine/port_walks.h"
#include "qo/model/address.h"
#include "qo/model/benchmark_config.h"
#include "qo/model/link_modes.h"
#include "qo/model/port_info.h"

namespace qo::engine {
namespace {

TEST(EngineArithmetic, PacketRates) {
  struct Case {
    std::int16_t speed, frame;
    double load, rate;
  };
  // The speed codes 0 to 5 work out as 10M, 100M, 1G, 10G, 2.5G and 5G. A frame takes 20 extra
  // bytes on the wire: 64 + 20 = 84 bytes or 672 bits, and 1e9 / 672 gives 1488095. Fractions are
  // dropped: 406371.9 becomes 406371. An unknown speed or zero load gives 0.
  for (const Case& c : {Case{2, 64, 100, 1488095}, Case{3, 64, 100, 14880952}, Case{1, 1518, 100, 8127},
                        Case{1, 1518, 50, 4063}, Case{0, 64, 10, 1488}, Case{4, 64, 100, 3720238},
                        Case{5, 1518, 100, 406371}, Case{9, 64, 100, 0}, Case{2, 64, 0, 0}}) {
    EXPECT_EQ(CalcPacketRate(c.speed, c.frame, c.load), c.rate) << c.speed << " " << c.frame << " " << c.load;
  }
}

TEST(EngineArithmetic, InterFrameGaps) {
  struct Case {
    std::int16_t speed, frame;
    bool bytes;
    double load;
    int gap;
  };
  // The gap fills the frame's share of line time. At 100% a 64-byte frame uses 84 bytes; at 50% it
  // gets 168, less 64 + 8 for frame and preamble, leaving 96 bytes or 768 bits. A load above 100
  // is held at the minimum of 12 bytes, or 96 bits.
  for (const Case& c : {Case{2, 64, true, 50, 96}, Case{2, 64, false, 50, 768}, Case{2, 64, true, 100, 12},
                        Case{2, 64, false, 150, 96}, Case{2, 1518, true, 10, 13854}, Case{2, 64, true, 70, 48},
                        Case{2, 64, true, 99.99, 12}, Case{1, 128, true, 25, 456}}) {
    EXPECT_EQ(CalcInterFrameGap(c.speed, c.frame, c.bytes, c.load), c.gap)
        << c.speed << " " << c.frame << " " << c.bytes << " " << c.load;
  }
}

TEST(EngineArithmetic, FrameTimesAndCommonDivisors) {
  // Microseconds for frame and 8-byte preamble without the gap: 72 bytes are 576 bits, 0.576 at
  // 1G. An unknown speed gives 0.
  EXPECT_DOUBLE_EQ(CalcFrameTime(2, 64), 0.576);
  EXPECT_DOUBLE_EQ(CalcFrameTime(0, 64), 57.6);
  EXPECT_DOUBLE_EQ(CalcFrameTime(3, 1518), 1.2208);
  EXPECT_DOUBLE_EQ(CalcFrameTime(4, 64), 0.2304);
  EXPECT_DOUBLE_EQ(CalcFrameTime(5, 64), 0.1152);
  EXPECT_EQ(CalcFrameTime(255, 64), 0.0);
  EXPECT_EQ(Gcd(12, 18), 6);
  EXPECT_EQ(Gcd(7, 3), 1);
  struct Case {
    int receivers, burst;
    std::uint64_t multiple;
  };
  // The least common multiple of both numbers: 6 and 4 give 12, not 24. A burst of 0 leaves the
  // receiver count as it is.
  for (const Case& c : {Case{1, 1, 1}, Case{3, 2, 6}, Case{4, 2, 4}, Case{2, 4, 4}, Case{6, 4, 12}, Case{3, 4, 12},
                        Case{1, 30, 30}, Case{3, 0, 3}}) {
    EXPECT_EQ(PacketCountMultiple(c.receivers, c.burst), c.multiple) << c.receivers << " " << c.burst;
  }
}

TEST(EngineArithmetic, EffectiveFrameSize) {
  struct Case {
    std::int16_t frame;
    std::uint8_t protocol;
    std::int16_t effective;
  };
  // The VLAN tag does not enter: a port's tag changes neither the protocol nor the size.
  for (const Case& c : {Case{0, model::kLayer2, 791}, Case{0, model::kLayer3IPv4, 791},
                        Case{0, model::kLayer3IPv6, 799}, Case{64, model::kLayer2, 64},
                        Case{64, model::kLayer3IPv6, 64}, Case{1518, model::kLayer3IPv4, 1518},
                        Case{9000, model::kLayer3IPv6, 9000}}) {
    EXPECT_EQ(EffectiveFrameSize(c.frame, c.protocol), c.effective) << c.frame << " " << int{c.protocol};
  }
  // The mixed stream's figures at 1G: 154130 frames/s (152625 over IPv6), 6.392 µs a frame.
  EXPECT_EQ(CalcPacketRate(2, EffectiveFrameSize(0, model::kLayer2), 100), 154130);
  // 799 + 20 bytes are 6552 bits, which fit 152625 times into 1e9.
  EXPECT_EQ(CalcPacketRate(2, EffectiveFrameSize(0, model::kLayer3IPv6), 100), 152625);
  // 791 + 8 bytes of preamble make 799 bytes, or 6392 bits. That this equals the IPv6 frame size
  // is a coincidence.
  EXPECT_DOUBLE_EQ(CalcFrameTime(2, EffectiveFrameSize(0, model::kLayer2)), 6.392);
  EXPECT_EQ(CalcInterFrameGap(2, EffectiveFrameSize(0, model::kLayer2), true, 100), 12);
}

TEST(EngineArithmetic, NamesAndLatencyTexts) {
  EXPECT_STREQ(GetTopologyName(0), "One to One");
  EXPECT_STREQ(GetTopologyName(4), "Fully Meshed");
  // An index outside the table gives an empty text for topologies but "n/a" for test items, so
  // callers cannot treat the two alike.
  EXPECT_STREQ(GetTopologyName(5), "");
  EXPECT_STREQ(GetTopologyName(-1), "");
  EXPECT_STREQ(model::GetTestItemName(3), "Back-to-back");
  EXPECT_STREQ(model::GetTestItemName(4), "n/a");
  EXPECT_STREQ(model::GetTestItemName(-1), "n/a");
  struct Case {
    double value;
    const char* text;
  };
  // Two decimals below 100, one below 1000, none from there, and "(n/a)" from 510000 on. The
  // unrounded value picks the format, so 99.999 keeps two decimals and prints as 100.00.
  for (const Case& c : {Case{99.999, "100.00"}, Case{100, "100.0"}, Case{999.96, "1000.0"}, Case{1000, "1000"},
                        Case{509999.4, "509999"}, Case{510000, "(n/a)"}, Case{9.5, "9.50"}}) {
    EXPECT_EQ(FormatLatencyValue(c.value), c.text) << c.value;
  }
  EXPECT_EQ(FormatLatencyTriple(9.56, 150.25, 600000), "9.56/150.2/(n/a)");
}

TEST(EngineArithmetic, AddressHelpers) {
  model::MacAddr mac;
  mac.FromUInt64(0x020000010203);
  EXPECT_EQ(mac.bytes, (std::array<std::uint8_t, 6>{0x02, 0x00, 0x00, 0x01, 0x02, 0x03}));
  // A value outside 48 bits clears the address rather than being cut to fit. -1 and 1 << 48 are
  // such values; 0xFFFFFFFFFFFF is the largest that is taken.
  EXPECT_EQ(mac.FromUInt64(-1).bytes, (std::array<std::uint8_t, 6>{}));
  mac.FromUInt64(0x0000FFFFFFFFFFFF);
  EXPECT_EQ(mac.bytes[0], 0xFF);
  EXPECT_EQ(mac.FromUInt64(std::int64_t{1} << 48).bytes, (std::array<std::uint8_t, 6>{}));

  model::IPv6Addr address;
  address.groups = {0x2001, 0x0DB8, 0, 0, 0, 0, 0x1234, 0xABCD};
  std::uint8_t buffer[20] = {};
  // The second argument is the offset: 16 bytes go to positions 2 to 17, high byte of each group
  // first, and the two bytes on either side stay 0.
  EXPECT_TRUE(address.WriteNetworkOrder(buffer, 2));
  const std::uint8_t expected[20] = {0, 0, 0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0x12, 0x34, 0xAB, 0xCD, 0, 0};
  EXPECT_EQ(std::memcmp(buffer, expected, sizeof buffer), 0);
  EXPECT_FALSE(address.WriteNetworkOrder(nullptr, 0));
}

TEST(EngineArithmetic, MediaChangeWordsOfALinkCode) {
  struct Case {
    int code;
    std::uint16_t cardType;
    std::uint8_t master;
    std::uint16_t capability, masterSlave;
  };
  // The capability words are bit sets: 0x7F, 0xBF and 0x1BF are 63 plus 64, plus 128, and plus 128
  // and 256. Card type 147 lacks bit 16, so code 11 gives 47 instead of 63.
  for (const Case& c : {Case{11, 53, 0, 63, 0}, Case{11, 147, 0, 47, 0}, Case{9, 53, 1, 32, 1}, Case{8, 53, 0, 16, 2},
                        Case{13, 53, 0, 0x7F, 0}, Case{15, 53, 0, 0xBF, 0}, Case{17, 53, 0, 0x1BF, 0},
                        Case{3, 53, 0, 8, 0}}) {
    const auto words = model::FindMediaChangeWords(c.code, c.cardType, c.master);
    ASSERT_TRUE(words) << c.code;
    EXPECT_EQ(words->media, c.code);
    EXPECT_EQ(words->capability, c.capability) << c.code;
    EXPECT_EQ(words->masterSlave, c.masterSlave) << c.code;
  }
  // A code without an entry gives an empty result, so callers must test it before reading the
  // words.
  EXPECT_FALSE(model::FindMediaChangeWords(255, 53, 0));
  EXPECT_FALSE(model::FindMediaChangeWords(18, 53, 0));
}

TEST(EngineTexts, ArgumentsGoInAfterTranslation) {
  // The placeholder is %1 alone; the percent sign after it is ordinary text and stays.
  EXPECT_EQ(FillText("Prepare sending packets......(%1%)", {"70.00"}), "Prepare sending packets......(70.00%)");
  EXPECT_EQ(FillText("%2 / %1", {"a", "b"}), "b / a");
  EXPECT_EQ(FillText("%3 stays, 100% stays", {"x"}), "%3 stays, 100% stays");
  EXPECT_EQ(FillText("%1", {"%2"}), "%2");  // an argument is not read again
}

TEST(RunWaits, EndAsSoonAsTheRunStops) {
  std::atomic<std::uint8_t> running{1};
  RunWaiter waiter(running);
  const auto start = std::chrono::steady_clock::now();
  // The scale of 0 makes the wait end at once, and with the run still going the result is
  // kElapsed.
  EXPECT_EQ(waiter.Wait(Timing::kStepSettle, 0.0), WaitEnd::kElapsed);
  std::thread stopper([&running] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    running = 0;
  });
  EXPECT_EQ(waiter.Wait(Timing::kRelearnTimer), WaitEnd::kStopped);
  // The thread writes to the local `running`, so it must finish before the test returns.
  stopper.join();
  // A loose bound: the stop comes after about 30 ms, and the rest is room for a busy machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(waiter.Wait(Timing::kRelearnTimer), WaitEnd::kStopped);
}

// Walks as pair.end texts: "0S 0D 1S".
std::string WalkText(const std::vector<PairEnd>& walk) {
  std::string text;
  for (const PairEnd& stop : walk) {
    if (!text.empty()) text += ' ';
    // Any end other than kSourceEnd is printed as D.
    text += std::to_string(stop.pair) + (stop.end == kSourceEnd ? "S" : "D");
  }
  return text;
}

TEST(PortWalks, BothWalksPerTopology) {
  struct Case {
    WalkShape shape;
    std::size_t pairs;
    const char* test;
    const char* transmitting;
    int receivers;
  };
  // In a full mesh the shape's second member is the port count n, and each port owns n - 1
  // consecutive pairs: 4 ports make 12 pairs with sources at 0, 3, 6 and 9. The third member makes
  // the destinations transmit too. Without pairs, or for an unknown topology, the walks are empty
  // but the receiver count is still 1.
  const Case cases[] = {
      {{model::kOneToOne, 0, false}, 2, "0S 0D 1S 1D", "0S 1S", 1},
      {{model::kOneToOne, 0, true}, 2, "0S 0D 1S 1D", "0S 0D 1S 1D", 1},
      {{model::kOneToMany, 0, false}, 3, "0S 0D 1D 2D", "0S", 3},
      {{model::kManyToOne, 0, false}, 3, "0S 0D 1S 2S", "0S 1S 2S", 1},
      {{model::kRotate, 0, false}, 3, "0S 1S 2S", "0S 1S 2S", 1},
      {{model::kFullyMeshed, 4, false}, 12, "0S 3S 6S 9S", "0S 3S 6S 9S", 3},
      {{model::kFullyMeshed, 5, false}, 20, "0S 4S 8S 12S 16S", "0S 4S 8S 12S 16S", 4},
      {{model::kFullyMeshed, 1, false}, 0, "", "", 1},
      {{model::kOneToMany, 0, false}, 0, "", "", 1},
      {{7, 0, false}, 2, "", "", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WalkText(TestPortWalk(c.shape, c.pairs)), c.test) << c.shape.topology << " " << c.pairs;
    EXPECT_EQ(WalkText(TransmittingPortWalk(c.shape, c.pairs)), c.transmitting) << c.shape.topology << " " << c.pairs;
    EXPECT_EQ(ReceiverCount(c.shape, c.pairs), c.receivers) << c.shape.topology << " " << c.pairs;
  }
}

TEST(PortWalks, StartMaskBits) {
  struct Case {
    std::uint8_t slot, port;
    std::uint64_t bit;
  };
  // Four bits per slot from slot 2: bit (slot - 2) * 4 + port - 1, so slot 3 port 2 is bit 5,
  // 0x20. Port 5 of slot 2 lands on the bit of slot 3 port 1. Slot 17 port 4 is bit 63; positions
  // outside the mask give 0.
  for (const Case& c : {Case{2, 1, 0x1}, Case{3, 2, 0x20}, Case{2, 5, 0x10}, Case{3, 1, 0x10}, Case{10, 1, 1ull << 32},
                        Case{17, 4, 1ull << 63}, Case{18, 1, 0}, Case{1, 1, 0}, Case{2, 0, 0}}) {
    EXPECT_EQ(StartMaskBit(c.slot, c.port), c.bit) << int{c.slot} << "," << int{c.port};
  }
}

}  // namespace
}  // namespace qo::engine
