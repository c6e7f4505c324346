// Rounding to decimals: halves away from zero, the 64-bit truncation that keeps magnitudes a
// 32-bit one would wrap, and the values that come back as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "results/store/round_decimal.h"

namespace qo::results {
namespace {

TEST(RoundDecimalTest, RoundsHalvesAwayFromZeroAndKeepsWhatItCannotRound) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    int decimals;
    double expected;
  } cases[] = {
      {-2.5, 0, -3},
      {2.5, 0, 3},
      {1.23456, 3, 1.235},
      {-1.23456, 3, -1.235},
      {0.000004, 5, 0},
      {0.000005, 5, 0.00001},
      {12.3456789, 5, 12.34568},
      {7.5, -1, 7.5},
      {1234.5, -2, 1234.5},
      // The magnitude plus one half is truncated: this one reaches 1 in doubles.
      {0.49999999999999994, 0, 1},
      // Past 2^31 once scaled: a 32-bit truncation would wrap these.
      {50000.123456, 5, 50000.12346},
      {3e9 + 0.4, 0, 3e9},
      {-4294967296.6, 0, -4294967297},
      // Past 2^63 once scaled, and the non-finite: unchanged.
      {1e300, 3, 1e300},
      {-9.3e18, 0, -9.3e18},
      {kInf, 2, kInf},
      {-kInf, 2, -kInf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " to " << c.decimals);
    EXPECT_DOUBLE_EQ(RoundDecimal(c.value, c.decimals), c.expected);
  }
  EXPECT_TRUE(std::isnan(RoundDecimal(std::nan(""), 3)));
}

}  // namespace
}  // namespace qo::results
