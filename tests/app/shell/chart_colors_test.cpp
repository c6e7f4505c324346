// The chart series colours: the first block, the repeated block and the index wrap.
#include <gtest/gtest.h>

#include "chart/chart_colors.h"

namespace qo::shell {
namespace {

TEST(ChartColors, FirstBlockThenARepeatedBlockAllWithTheSameAlpha) {
  struct Case {
    int series;
    std::uint32_t color;
  };
  for (const Case c : {Case{0, 0x202F5E8C}, Case{15, 0x203D3DFF}, Case{16, 0x20FFFF00}, Case{18, 0x20FF8000},
                       Case{31, 0x20D1A375}, Case{32, 0x20FFFF00}, Case{99, 0x2000C2C2},
                       Case{100, 0x202F5E8C}, Case{-1, 0x2000C2C2}}) {
    EXPECT_EQ(ChartSeriesColor(c.series), c.color) << c.series;
  }
  for (const std::uint32_t color : kChartSeriesColors) EXPECT_EQ(color >> 24, 0x20u);
}

}  // namespace
}  // namespace qo::shell
