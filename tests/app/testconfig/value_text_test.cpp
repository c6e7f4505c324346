/*
 * Checks the conversions between setting texts and numbers. Reading reports no errors: it takes
 * the number at the start of the text, ignores what follows, and gives 0 when there is none.
 * Integers too large for their type stop at its limits, and neither direction follows the locale's
 * decimal comma.
 */
#include "qo/testconfig/value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "test_files.h"

namespace qo::testconfig {
namespace {

TEST(ValueText, Integers) {
  struct Case {
    const char* text;
    std::int32_t value;
    // The value without its sign. INT32_MIN has no positive counterpart in 32 bits, so it becomes
    // INT32_MAX.
    std::int32_t magnitude;
    std::uint8_t flag;
  };
  const Case cases[] = {
      {"42", 42, 42, 1},          {"  -7", -7, 7, 1},       {"+3x", 3, 3, 1},
      {"", 0, 0, 0},              {"abc", 0, 0, 0},         {"0", 0, 0, 0},
      {"- 5", 0, 0, 0},           {"12.9", 12, 12, 1},      {"99999999999", INT32_MAX, INT32_MAX, 1},
      {"-2147483648", INT32_MIN, INT32_MAX, 1},             {"-99999999999", INT32_MIN, INT32_MAX, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextToInt(c.text), c.value) << c.text;
    EXPECT_EQ(TextToMagnitude(c.text), c.magnitude) << c.text;
    EXPECT_EQ(TextToFlag(c.text), c.flag) << c.text;
  }
}

TEST(ValueText, SixtyFourBitIntegers) {
  EXPECT_EQ(TextToInt64("3000000000"), 3000000000);
  EXPECT_EQ(TextToInt64("-99999999999999999999"), INT64_MIN);
  EXPECT_EQ(TextToUInt64("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(TextToUInt64("99999999999999999999"), UINT64_MAX);
  // A minus is applied in unsigned arithmetic, so -1 wraps to the largest value and doesn't stop
  // at 0.
  EXPECT_EQ(TextToUInt64("-1"), UINT64_MAX);
  EXPECT_EQ(UInt64Text(UINT64_MAX), "18446744073709551615");
  EXPECT_EQ(IntText(-5), "-5");
}

TEST(ValueText, Reals) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"12.500000", 12.5}, {" +1.5e2", 150.0}, {"-0.25x", -0.25}, {"", 0.0}, {"x1", 0.0}, {".5", 0.5}, {"1e-400", 0.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(TextToReal(c.text), c.value) << c.text;
  EXPECT_TRUE(std::isinf(TextToReal("1e400")));
  EXPECT_EQ(RealText(12.5), "12.500000");
  EXPECT_EQ(RealText(0.01), "0.010000");
  EXPECT_EQ(RealText(-3), "-3.000000");
  // 309 digits before the point, the point itself and 6 decimals make 316 characters.
  EXPECT_EQ(RealText(std::numeric_limits<double>::max()).size(), 316u);  // whole, not cut
}

TEST(ValueText, RealsIgnoreTheGermanLocale) {
  testing::GermanLocale german;
  if (!german.Active()) GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/install-deps.sh generates it)";
  EXPECT_EQ(RealText(12.5), "12.500000");
  EXPECT_DOUBLE_EQ(TextToReal("12.5"), 12.5);
  // The comma ends the number, so only the 12 before it counts.
  EXPECT_DOUBLE_EQ(TextToReal("12,5"), 12.0);
}

}  // namespace
}  // namespace qo::testconfig
