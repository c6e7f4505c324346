/*
 * Checks the stream rate arithmetic of the library, from single conversions and gap rounding up to
 * the generators that fill in a whole list. Rates and port speeds are in Mbit/s, frame lengths in
 * bytes and gaps in bits. List tests build a StreamRateList from plain rows, let the library
 * rewrite it in place, then copy the packed records back into rows for comparison. Where a call
 * must change nothing, the list is compared byte by byte with an untouched twin. Since the calls
 * modify their input, a list passed to a second call carries the results of the first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "qoapi_hardwarecheck.h"

namespace {

// The largest multiple of 8 that fits in 31 bits: 2147483640 bits, or 268435455 whole bytes.
constexpr std::uint64_t kMaxGapBits = 0x7FFFFFF8;

// One record as the tests write and expect it.
struct Row {
  // Counts 20 bytes on top of each frame, so one 64-byte frame a second is 84 x 8 = 672 bit/s.
  double lineRate;
  // Percent of the port speed: 250 Mbit/s on a 1000 Mbit/s port is 25.
  double utilization;
  std::uint32_t pps;
  std::uint32_t frameLength;
  // Gap in bits between two frames of the same burst; 96 is 12 bytes.
  std::uint64_t interFrameGap;
  // Gap in bits after the last frame of a burst, where it takes the place of interFrameGap.
  std::uint64_t interBurstGap;
  std::uint32_t framesPerBurst;
};

std::unique_ptr<StreamRateList> MakeList(const std::vector<Row>& rows) {
  auto list = std::make_unique<StreamRateList>();
  // Clearing the whole list gives unused records a known value, which SameBytes depends on.
  std::memset(list.get(), 0, sizeof *list);
  // The rows are not checked against the size of the record array, so a caller may pass 512 at
  // most. A larger count has to be set on the finished list.
  list->count = static_cast<std::uint16_t>(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    // The braces fill the record by position, so the order here must stay that of the fields in
    // StreamRateRecord.
    list->records[i] = {r.lineRate, r.utilization, r.pps, r.frameLength, r.interFrameGap, r.interBurstGap,
                        r.framesPerBurst};
  }
  return list;
}

// Wanted rates and frame lengths, everything else zero.
std::unique_ptr<StreamRateList> WantedRates(const std::vector<std::pair<double, std::uint32_t>>& streams) {
  std::vector<Row> rows;
  for (const auto& [rate, length] : streams) rows.push_back({rate, 0, 0, length, 0, 0, 0});
  return MakeList(rows);
}

// Packed fields read into an aligned row, so that the checks can take references to them.
Row RowOf(const StreamRateList& list, std::size_t i) {
  const StreamRateRecord& r = list.records[i];
  return {r.lineRate, r.utilization, r.pps, r.frameLength, r.interFrameGap, r.interBurstGap, r.framesPerBurst};
}

void ExpectRecords(const StreamRateList& list, const std::vector<Row>& expected) {
  // A failed ASSERT leaves only this helper, and the calling test runs on. The early return also
  // keeps the loop from reading expected rows or records that do not exist.
  ASSERT_EQ(list.count, expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "record " << i);
    const Row r = RowOf(list, i);
    // Rates are compared within four units in the last place, because they come out of
    // floating-point divisions; the integer fields must match exactly.
    EXPECT_DOUBLE_EQ(r.lineRate, expected[i].lineRate);
    EXPECT_DOUBLE_EQ(r.utilization, expected[i].utilization);
    EXPECT_EQ(r.pps, expected[i].pps);
    EXPECT_EQ(r.frameLength, expected[i].frameLength);
    EXPECT_EQ(r.interFrameGap, expected[i].interFrameGap);
    EXPECT_EQ(r.interBurstGap, expected[i].interBurstGap);
    EXPECT_EQ(r.framesPerBurst, expected[i].framesPerBurst);
  }
}

// Covers the count and the unused records as well, so a stray write behind the records in use is
// noticed. Both lists must come from MakeList, which zeroes them first.
bool SameBytes(const StreamRateList& a, const StreamRateList& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// 100, 250.5 and 10 Mbit/s of 64-, 512- and 1518-byte frames on one port.
std::unique_ptr<StreamRateList> ThreeStreams() { return WantedRates({{100.0, 64}, {250.5, 512}, {10.0, 1518}}); }

TEST(RateConversions, SixtyFourByteLineRateRoundTrip) {
  // A 64-byte frame takes 672 bits, so 1000 Mbit/s gives 1488095 whole frames. The cut fraction
  // makes the way back slightly low, 999.99984, which is why the rate is checked as a range. The
  // length still comes out as 84 - 20 = 64.
  const std::uint64_t pps = QoAPI_CalPPSbyLineRate(1000.0, 64);
  EXPECT_EQ(pps, 1000000000ull / 672);
  const double rate = QoAPI_CalLineRatebyPPS(pps, 64);
  EXPECT_LT(rate, 1000.0);
  EXPECT_GT(rate, 999.999);
  EXPECT_EQ(QoAPI_CalPacketLength(1000.0, pps), 64u);
}

TEST(RateConversions, FormulasAndTheirGuards) {
  EXPECT_DOUBLE_EQ(QoAPI_CalLineRatebyUtilization(1000, 37.5), 375.0);
  EXPECT_DOUBLE_EQ(QoAPI_CalUtilizationbyLineRate(1000, 250.0), 25.0);
  EXPECT_DOUBLE_EQ(QoAPI_CalUtilizationbyLineRate(0, 250.0), 0.0);
  EXPECT_DOUBLE_EQ(QoAPI_CalLineRate3(10, 1000, 2), 4800.0);
  EXPECT_DOUBLE_EQ(QoAPI_CalLineRate3(10, 1000, 0), 0.0);
  EXPECT_EQ(QoAPI_CalPacketLength(0.0, 1000), 0u);
  EXPECT_EQ(QoAPI_CalPacketLength(1000.0, 0), 0u);
  EXPECT_EQ(QoAPI_CalPacketLength(1000.0, 100000000), 0u) << "a slot of 1 byte holds no frame";
  // 6250000 frames a second leave 20 bytes for each, exactly the overhead, so a length of 0
  // remains.
  EXPECT_EQ(QoAPI_CalPacketLength(1000.0, 125000000 / 20), 0u);
  EXPECT_EQ(QoAPI_CalPPSbyLineRate(-5.0, 64), 0u);
  // count x (8 x length + gap1) - gap1 + gap2 = 608 bits per frame
  EXPECT_EQ(QoAPI_CalPPS2(1000, 64, 96, 96, 1), 1644736u);
  EXPECT_DOUBLE_EQ(QoAPI_CalLineRate(1000, 64, 96, 96, 1), 1644736.0 * 84 * 8 / 1e6);
  EXPECT_EQ(QoAPI_CalPPS2(1000, 0, 0, 0, 5), 0u) << "a cycle of no bits";
}

TEST(GapRounding, Table) {
  enum Op { Down, Up, Near };
  struct Case {
    Op op;
    std::uint64_t gap;
    std::uint32_t step;
    std::uint64_t min, max, result;
  };
  // The expected values are multiples of the step within min..max, with two exceptions. A gap of
  // exactly 96 is kept by all three functions even for step 7, although 91 and 98 are the
  // multiples around it. If no multiple fits, the limit itself is returned: 92 rounded down by 32
  // would be 64, so the minimum 88 results. Above the maximum, the highest multiple below it is
  // taken: 2000 with step 7 and maximum 1000 gives 142 x 7 = 994.
  const Case cases[] = {
      {Down, 100, 8, 96, 1000, 96},   {Up, 100, 8, 96, 1000, 104},  {Near, 100, 8, 96, 1000, 104},  // tie: up
      {Near, 90, 8, 88, 1000, 88},    {Near, 94, 8, 88, 1000, 96},  {Near, 101, 8, 96, 1000, 104},
      {Near, 99, 8, 96, 1000, 96},    {Down, 50, 8, 88, 1000, 88},  {Up, 50, 8, 88, 1000, 88},
      {Near, 50, 8, 88, 1000, 88},    {Down, 96, 7, 88, 1000, 96},  {Up, 96, 7, 88, 1000, 96},
      {Near, 96, 7, 88, 1000, 96},    {Down, 92, 32, 88, 1000, 88}, {Down, 2000, 8, 96, 1000, 1000},
      {Up, 2000, 7, 96, 1000, 994},  {Up, 998, 8, 96, 1001, 1000}, {Up, 999, 8, 96, 1003, 1000},
      {Near, 995, 8, 96, 997, 992},   {Down, 160, 32, 96, 1000, 160},
      // A step of 0 rounds nothing: the gap only stays within min..max.
      {Down, 123, 0, 96, 1000, 123},  {Up, 123, 0, 96, 1000, 123},  {Near, 123, 0, 96, 1000, 123},
      {Near, 5000, 0, 96, 1000, 1000},
      // No multiple of the step within min..max: never below min.
      {Up, 93, 32, 90, 95, 90},
  };
  for (const Case& c : cases) {
    const std::uint64_t result = c.op == Down ? QoAPI_CorrectIFG_Down(c.gap, c.step, c.min, c.max)
                                 : c.op == Up ? QoAPI_CorrectIFG_Up(c.gap, c.step, c.min, c.max)
                                              : QoAPI_CorrectIFG(c.gap, c.step, c.min, c.max);
    // The operation is printed as a number: 0 is Down, 1 is Up and 2 is Near.
    EXPECT_EQ(result, c.result) << "op " << c.op << " gap " << c.gap << " step " << c.step << " min " << c.min
                                << " max " << c.max;
  }
  // The next multiple of 8 would be 2^64, which does not fit in 64 bits, so the last one below it
  // is expected.
  EXPECT_EQ(QoAPI_CorrectIFG_Up(UINT64_MAX - 3, 8, 96, UINT64_MAX), UINT64_MAX - 7) << "no wrap past the top";
}

TEST(LineRateLimits, CappedAndMinimumRates) {
  // The rate is turned into a gap, rounded to whole bytes and turned back. For 333 Mbit/s a
  // 64-byte frame gets 672 / 0.333 = 2018 bits; less the 576 bits of frame and 8 extra bytes this
  // leaves 1442, rounded to 1440. The slot is then 2016 bits, and 672 / 2016 of 1000 is 333.33. A
  // speed of 40 is not supported and comes back as the rate.
  EXPECT_DOUBLE_EQ(QoAPI_CorrectLineRate_Capped(1000, 64, 1000.0), 1000.0);
  EXPECT_DOUBLE_EQ(QoAPI_CorrectLineRate_Capped(40, 64, 1000.0), 40.0);
  EXPECT_DOUBLE_EQ(QoAPI_CorrectLineRate_Capped(1000, 64, 500.0), 500.0);
  EXPECT_DOUBLE_EQ(QoAPI_CorrectLineRate_Capped(1000, 64, 333.0), 333.33333333333337);
  EXPECT_DOUBLE_EQ(QoAPI_CorrectLineRate_Capped(1000, 64, 2000.0), 1000.0) << "negative gap clamps to 12 bytes";
  EXPECT_DOUBLE_EQ(QoAPI_CorrectLineRate_Capped(1000, 64, 0.0), 0.00031292430230369614) << "longest gap";
  EXPECT_DOUBLE_EQ(QoAPI_CorrectLineRate_Capped(1000, 10, 1000.0), 1000.0) << "length clamped to 52";

  // The minimum corresponds to a whole number of frames a second: 14 x 672 bits for 64 bytes, 1 x
  // 12160 for 1500 bytes, and 5 x 130592 for 16304 bytes at 10000 Mbit/s.
  EXPECT_DOUBLE_EQ(QoAPI_GetAutoProperMinLineRate(1000, 64), 0.009408);
  EXPECT_DOUBLE_EQ(QoAPI_GetAutoProperMinLineRate(1000, 1500), 0.01216);
  EXPECT_DOUBLE_EQ(QoAPI_GetAutoProperMinLineRate(10000, 16304), 0.65296);
  EXPECT_DOUBLE_EQ(QoAPI_GetAutoProperMinLineRate(40, 64), 40.0);
}

TEST(TotalRates, SingleMinimumFrameStream) {
  auto list = MakeList({{0, 0, 0, 64, 96, 96, 1}});
  EXPECT_EQ(QoAPI_CalTotalPPS(1000, list.get()), QoAPI_CalPPSbyLineRate(1000.0, 64));
  // The total is exactly 1000, so it cannot come from the truncated packet rate, which would give
  // 999.99984.
  EXPECT_DOUBLE_EQ(QoAPI_CalTotalLineRate(1000, list.get()), 1000.0);
  EXPECT_EQ(QoAPI_CalTotalTxPackets(1000, list.get(), 10), 14880950u);
  EXPECT_EQ(QoAPI_CalTotalTxTime(1000, list.get(), 14880950), 10u);
  EXPECT_EQ(QoAPI_CalTotalPPS(40, list.get()), 0u);
  EXPECT_DOUBLE_EQ(QoAPI_CalTotalLineRate(40, list.get()), 0.0);
  EXPECT_EQ(QoAPI_CalTotalTxTime(40, list.get(), 1000), 0u) << "no packet rate, no division";
  EXPECT_EQ(QoAPI_CalTotalPPS(1000, nullptr), 0u);
  EXPECT_EQ(QoAPI_CalTotalTxTime(1000, nullptr, 5), 0u);
}

TEST(TotalRates, TwoStreamsAndPerStreamRates) {
  // One cycle sends both bursts. The first takes 10 x (72 x 8 + 96) - 96 + 960 = 7584 bits, the
  // second 3 x (1526 x 8 + 200) - 200 + 96 = 37120, together 44704 bits for 13 frames. At 10^9
  // bits a second this makes 290801 frames, of which the first stream has 10 in 13, or 223693.
  const std::vector<Row> two = {{0, 0, 0, 64, 96, 960, 10}, {0, 0, 0, 1518, 200, 96, 3}};
  auto list = MakeList(two);
  EXPECT_EQ(QoAPI_CalTotalPPS(1000, list.get()), 290801u);
  EXPECT_DOUBLE_EQ(QoAPI_CalTotalLineRate(1000, list.get()), 976.0200429491769);
  QoAPI_CalPerStreamPPS(1000, list.get());
  ExpectRecords(*list, {{0, 0, 223693, 64, 96, 960, 10}, {0, 0, 67108, 1518, 200, 96, 3}});
  // The list is rebuilt so that the packet rates expected below must come from the line rate call,
  // which fills both fields but leaves the utilization at 0.
  list = MakeList(two);
  QoAPI_CalPerStreamLineRate(1000, list.get());
  ExpectRecords(*list, {{150.321696, 0, 223693, 64, 96, 960, 10}, {825.696832, 0, 67108, 1518, 200, 96, 3}});
}

TEST(TotalRates, ClampsTheCallersRecords) {
  // The values lie outside both ends of the ranges: lengths are brought to 52..16304 and gaps to
  // 88..kMaxGapBits. The clamped values stay in the caller's list even though only a total was
  // asked for.
  auto list = MakeList({{0, 0, 0, 20000, 50, 0x100000000ull, 1}, {0, 0, 0, 10, 50, 40, 1}});
  QoAPI_CalTotalPPS(1000, list.get());
  ExpectRecords(*list, {{0, 0, 0, 16304, 88, kMaxGapBits, 1}, {0, 0, 0, 52, 88, 88, 1}});
  list->count = 600;
  QoAPI_CalTotalLineRate(1000, list.get());
  EXPECT_EQ(+list->count, 512) << "a count above 512 is cut in the list";
}

TEST(TotalRates, PerStreamRatesNeverDivideByZero) {
  // With no frames in the burst and equal gaps, the cycle is zero bits long and would otherwise be
  // a divisor.
  auto empty = MakeList({{0, 0, 0, 0, 0, 0, 0}});
  QoAPI_CalPerStreamPPS(1000, empty.get());
  EXPECT_EQ(RowOf(*empty, 0).pps, 1u) << "a cycle of no bits gives the floor of 1";
  auto list = MakeList({{0, 0, 0, 64, 96, 96, 1}});
  QoAPI_CalPerStreamPPS(0, list.get());
  EXPECT_EQ(RowOf(*list, 0).pps, 1u);
  // The call has no result to compare; the test passes if it returns.
  QoAPI_CalPerStreamPPS(1000, nullptr);
}

TEST(Balance, CommonLineRate) {
  auto list = MakeList({{0, 0, 0, 64, 0, 0, 0}, {0, 0, 0, 1518, 0, 0, 0}, {0, 0, 0, 10, 0, 0, 0}});
  double rate = 300.0;
  QoAPI_CappedBalanceTxRateByLineRate(1000, 8, &rate, list.get());
  EXPECT_DOUBLE_EQ(rate, 300.0);
  // Only the burst gap is set, rounded down to the step. At 300 Mbit/s the 1518-byte frame needs a
  // slot of 12304 / 0.3 = 41013 bits; less its own 12208 bits this leaves 28805, cut to 28800. The
  // length of 10 is raised to 52 before its gap is worked out.
  ExpectRecords(*list, {{0, 0, 0, 64, 0, 1664, 0}, {0, 0, 0, 1518, 0, 28800, 0}, {0, 0, 0, 52, 0, 1440, 0}});

  rate = 2000.0;
  QoAPI_CappedBalanceTxRateByLineRate(1000, 32, &rate, list.get());
  EXPECT_DOUBLE_EQ(rate, 1000.0) << "the cut rate is written back";
  ExpectRecords(*list, {{0, 0, 0, 64, 0, 96, 0}, {0, 0, 0, 1518, 0, 96, 0}, {0, 0, 0, 52, 0, 96, 0}});

  rate = 0.0;
  auto before = MakeList({{0, 0, 0, 64, 0, 0, 0}});
  QoAPI_CappedBalanceTxRateByLineRate(40, 8, &rate, before.get());
  EXPECT_DOUBLE_EQ(rate, 0.0) << "unsupported speed changes nothing";
  EXPECT_EQ(RowOf(*before, 0).interBurstGap, 0u);
}

TEST(Balance, CommonPacketRate) {
  auto list = MakeList({{0, 0, 0, 64, 0, 0, 0}, {0, 0, 0, 1518, 0, 0, 0}, {0, 0, 0, 10, 0, 0, 0}});
  std::uint32_t pps = 100000;
  QoAPI_CappedBalanceTxRateByPPS(1000, 8, &pps, list.get());
  EXPECT_EQ(pps, 100000u);
  // The packet rate is that of the three streams together, not of each one. Their slots of 1488,
  // 27264 and 1272 bits add up to 30024, close to the 30000 bits that three frames have at 100000
  // frames a second.
  ExpectRecords(*list, {{0, 0, 0, 64, 0, 912, 0}, {0, 0, 0, 1518, 0, 15056, 0}, {0, 0, 0, 52, 0, 792, 0}});
}

// The three streams through each generator: every field of every record.
TEST(Generators, EffectOnThreeStreams) {
  using Generator = void (*)(StreamRateList*);
  struct Case {
    const char* what;
    Generator generate;
    std::vector<Row> expected;
  };
  // The packet rate is the wanted rate in whole frames, 100000000 / 672 = 148809, and the line
  // rate is recomputed from it. With a cycle of one second, the burst holds that same number of
  // frames. Frame gaps follow the total of about 360.49 Mbit/s: 672 / 0.36049 - 576 = 1288. What
  // remains of the second is spread evenly as the burst gap.
  const std::vector<Row> generated = {{99.999648, 9.9999647999999993, 148809, 64, 1288, 138176, 148809},
                                      {250.499648, 25.0499648, 58858, 512, 7640, 138176, 58858},
                                      {9.990848, 0.9990848, 812, 1518, 21920, 138176, 812}};
  // Step 0 gives the same result as step 8 here. In the loop cases the pps field holds frames per
  // loop, 74404 for half a second, while the line rate remains per second. The smooth generator
  // divides by the smallest packet rate, 148809 / 812 = 183 frames a burst, and uses one gap for
  // both purposes.
  const Case cases[] = {
      {"generator", [](StreamRateList* l) { QoAPI_AutoGenerateTxRate(1000, 8, l); }, generated},
      {"generator with step 0", [](StreamRateList* l) { QoAPI_AutoGenerateTxRate(1000, 0, l); }, generated},
      {"loop of 0.5 s",
       [](StreamRateList* l) { QoAPI_AutoGenerateTxRateLoopTime(1000, 8, l, 0.5); },
       {{99.998976, 9.9998976, 74404, 64, 1288, 74536, 74404},
        {250.499648, 25.0499648, 29429, 512, 7640, 74536, 29429},
        {9.990848, 0.9990848, 406, 1518, 21920, 74536, 406}}},
      {"corrected loop of 0.1 s",
       [](StreamRateList* l) { QoAPI_AutoGenerateTxRateLoopTimeEx(1000, 8, l, 0.1); },
       {{99.993599999999986, 9.99936, 14880, 64, 1288, 29048, 14880},
        {250.4656, 25.04656, 5885, 512, 7640, 29048, 5885},
        {9.9662399999999991, 0.996624, 81, 1518, 21920, 29048, 81}}},
      {"corrected loop of 0.3 s",
       [](StreamRateList* l) { QoAPI_AutoGenerateTxRateLoopTimeEx(1000, 8, l, 0.3); },
       {{99.99808, 9.999808, 44642, 64, 1288, 11168592, 44642},
        {250.49397333333332, 25.049397333333335, 17657, 512, 7640, 11168592, 17657},
        {9.96624, 0.99662400000000018, 243, 1518, 21920, 11168592, 243}}},
      {"smooth: bursts in proportion to the smallest stream",
       [](StreamRateList* l) { QoAPI_AutoGenerateTxRateSoomth(1000, 8, l); },
       {{99.999648, 9.9999647999999993, 148809, 64, 1288, 1288, 183},
        {250.499648, 25.0499648, 58858, 512, 7640, 7640, 72},
        {9.990848, 0.9990848, 812, 1518, 21920, 21920, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The generators rewrite their input, so each case needs its own list.
    auto list = ThreeStreams();
    c.generate(list.get());
    ExpectRecords(*list, c.expected);
  }
}

// A loop spaces its frames like the one-second generator and fills its own time.
TEST(Generators, LoopSpacesFramesAtTheTotalRateAndFillsTheLoop) {
  auto second = ThreeStreams();
  QoAPI_AutoGenerateTxRate(1000, 8, second.get());
  auto loop = ThreeStreams();
  QoAPI_AutoGenerateTxRateLoopTime(1000, 8, loop.get(), 0.5);
  std::uint64_t loopBytes = 0;
  for (int i = 0; i < 3; ++i) {
    const Row looped = RowOf(*loop, i);
    EXPECT_EQ(looped.interFrameGap, RowOf(*second, i).interFrameGap) << "record " << i;
    const std::uint64_t gap1 = looped.interFrameGap / 8;
    // The last frame of a burst is followed by the burst gap, so one frame gap is taken off again.
    // The 8 stands for the bytes sent with each frame besides its length and gap.
    loopBytes += std::uint64_t{looped.framesPerBurst} * (looped.frameLength + 8 + gap1) - gap1 + looped.interBurstGap / 8;
  }
  // Half a second at 1000 Mbit/s is 62500000 bytes. The three bursts use 62499998 of them, within
  // the allowed remainder of 8 bytes per stream.
  const std::uint64_t lineBytesPerLoop = 1000ull * 1000 * 1000 / 8 / 2;
  EXPECT_LE(loopBytes, lineBytesPerLoop);
  EXPECT_GT(loopBytes, lineBytesPerLoop - 3 * 8) << "only the gap step is left over";
}

TEST(Generators, RateAboveTheSpeedIsCutFirst) {
  auto list = WantedRates({{2000.0, 64}});
  QoAPI_AutoGenerateTxRate(1000, 8, list.get());
  // 1488095 slots of 672 bits leave 160 bits of the second, so the burst gap is 96 + 160 = 256.
  ExpectRecords(*list, {{999.99984, 99.999984, 1488095, 64, 96, 256, 1488095}});
}

TEST(Generators, LowestRateOnTheSlowestLine) {
  auto list = WantedRates({{0.0, 64}});
  QoAPI_AutoGenerateTxRate(10, 8, list.get());
  // A wanted rate of 0 is raised to the minimum of 14 frames a second. Each frame then has
  // 10000000 / 14 = 714285 bits; less 576 and rounded down to the step this gives 713704. The
  // burst gap takes the 80 bits left over.
  ExpectRecords(*list, {{0.009408, 0.09408, 14, 64, 713704, 713784, 14}});
}

TEST(Generators, UnsupportedInputLeavesTheListUnchanged) {
  using Generator = void (*)(StreamRateList*);
  const Generator generators[] = {
      [](StreamRateList* l) { QoAPI_AutoGenerateTxRate(1000, 8, l); },
      [](StreamRateList* l) { QoAPI_AutoGenerateTxRateLoopTime(1000, 8, l, 0.5); },
      [](StreamRateList* l) { QoAPI_AutoGenerateTxRateLoopTimeEx(1000, 8, l, 0.5); },
      [](StreamRateList* l) { QoAPI_AutoGenerateTxRateSoomth(1000, 8, l); },
  };
  // Besides the unsupported speed of 40, the last two entries use a valid speed with a loop time
  // of zero or below.
  const Generator atForty[] = {
      [](StreamRateList* l) { QoAPI_AutoGenerateTxRate(40, 8, l); },
      [](StreamRateList* l) { QoAPI_AutoGenerateTxRateLoopTime(40, 8, l, 0.5); },
      [](StreamRateList* l) { QoAPI_AutoGenerateTxRateLoopTimeEx(40, 8, l, 0.5); },
      [](StreamRateList* l) { QoAPI_AutoGenerateTxRateSoomth(40, 8, l); },
      [](StreamRateList* l) { QoAPI_AutoGenerateTxRateLoopTime(1000, 8, l, 0.0); },
      [](StreamRateList* l) { QoAPI_AutoGenerateTxRateLoopTimeEx(1000, 8, l, -1.0); },
  };
  const std::vector<Row> rows(512, Row{100.0, 0, 0, 64, 0, 0, 0});
  auto full = MakeList(rows);
  auto reference = MakeList(rows);
  // The count is raised only after building, since the record array has no place for a 513th row.
  // The input is otherwise valid, so the count alone must make the generators refuse it.
  full->count = reference->count = 513;
  for (std::size_t i = 0; i < std::size(generators); ++i) {
    generators[i](full.get());
    EXPECT_TRUE(SameBytes(*full, *reference)) << "513 records, generator " << i;
    generators[i](nullptr);
  }
  // One list serves all cases because none may change it. If one does, the cases after it fail as
  // well.
  auto three = ThreeStreams();
  auto original = ThreeStreams();
  for (std::size_t i = 0; i < std::size(atForty); ++i) {
    atForty[i](three.get());
    EXPECT_TRUE(SameBytes(*three, *original)) << "case " << i;
  }
}

TEST(Generators, LoopTimeKeepsFullLineStreams) {
  auto list = WantedRates({{1000.0, 64}, {0.001, 20000}});
  QoAPI_AutoGenerateTxRateLoopTime(1000, 8, list.get(), 0.25);
  // The first stream already fills the line, so the gaps stay at 96 and its line rate remains 1000
  // instead of being recomputed from 372023 frames. The second is too slow for one frame in a
  // quarter second but still gets one: 4 x 16324 x 8 bits a second, or 0.522368 Mbit/s.
  ExpectRecords(*list, {{1000.0, 100.0, 372023, 64, 96, 96, 372023}, {0.522368, 0.052236800000000013, 1, 16304, 96, 96, 1}});
}

TEST(Generators, LoopTimeExOfOneSecondIsTheGenerator) {
  auto generated = ThreeStreams();
  QoAPI_AutoGenerateTxRate(1000, 8, generated.get());
  auto looped = ThreeStreams();
  QoAPI_AutoGenerateTxRateLoopTimeEx(1000, 8, looped.get(), 1.0);
  EXPECT_TRUE(SameBytes(*generated, *looped));
}

// The buffer is shorter than a whole list on purpose: the compiler sees that and warns.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
TEST(Generators, LoopTimeExReadsOnlyTheRecordsInUse) {
  // A caller's buffer that ends right after its records.
  const std::size_t used = offsetof(StreamRateList, records) + sizeof(StreamRateRecord);
  // The block ends after the first record, so access to a second one would leave the allocation,
  // which a memory checker reports. Only the count and record 0 may be used through the cast
  // pointer.
  auto buffer = std::make_unique<std::uint8_t[]>(used);
  auto* list = reinterpret_cast<StreamRateList*>(buffer.get());
  list->count = 1;
  list->records[0] = {100.0, 0, 0, 64, 0, 0, 0};
  QoAPI_AutoGenerateTxRateLoopTimeEx(1000, 8, list, 1.0);
  EXPECT_EQ(RowOf(*list, 0).pps, 148809u);
  // This call starts from the record as the first one left it, with the recomputed rate of
  // 99.999648 instead of 100.
  QoAPI_AutoGenerateTxRateLoopTimeEx(1000, 8, list, 0.5);
  EXPECT_GT(RowOf(*list, 0).interBurstGap, 96u);
}
#pragma GCC diagnostic pop

}  // namespace
