#pragma once
// The colours of the chart series, shared by the test configuration page and the result
// charts: 100 entries in 0xAARRGGBB with alpha 0x20; the charts take indices modulo 100.
#include <array>
#include <cstdint>

namespace qo::shell {

inline constexpr int kChartSeriesColorCount = 100;

const std::array<std::uint32_t, kChartSeriesColorCount>& ChartSeriesColors();
// The colour of series i (any i, taken modulo 100).
std::uint32_t ChartSeriesColor(int series);

}  // namespace qo::shell
