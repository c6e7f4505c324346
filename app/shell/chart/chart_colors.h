#pragma once
// The one table of chart series colours, read by the result charts, the stream latency charts
// and the report's summary charts: 100 entries in 0xAARRGGBB with alpha 0x20; a series takes
// its entry modulo 100.
#include <array>
#include <cstddef>
#include <cstdint>

namespace qo::shell {

inline constexpr int kChartSeriesColorCount = 100;

namespace chart_colors {

inline constexpr std::uint32_t kAlpha = 0x20000000u;
inline constexpr std::array<std::uint32_t, 16> kFirst = {0x2F5E8C, 0x07BACE, 0xB32844, 0xFFFFCC, 0x61BDF2, 0xFFC700,
                                                         0xEF2F41, 0x66CC66, 0x5179D6, 0xC26100, 0x61C200, 0xC20061,
                                                         0x00C2C2, 0x75A3D1, 0xD1A375, 0x3D3DFF};
// Entries 16 to 99 repeat this block.
inline constexpr std::array<std::uint32_t, 16> kRepeated = {0xFFFF00, 0x3D3DFF, 0xFF8000, 0x00C2C2, 0xFF9E3D, 0x3DFF9E,
                                                            0xC20061, 0x3D9EFF, 0xFF9E3D, 0x9E3DFF, 0xC26100, 0x61C200,
                                                            0xC20061, 0x00C2C2, 0x75A3D1, 0xD1A375};

constexpr std::array<std::uint32_t, kChartSeriesColorCount> Make() {
  std::array<std::uint32_t, kChartSeriesColorCount> colors{};
  for (std::size_t i = 0; i < colors.size(); ++i) colors[i] = kAlpha | (i < 16 ? kFirst[i] : kRepeated[(i - 16) % 16]);
  return colors;
}

}  // namespace chart_colors

inline constexpr std::array<std::uint32_t, kChartSeriesColorCount> kChartSeriesColors = chart_colors::Make();

// The colour of series `series` (any value, taken modulo 100).
constexpr std::uint32_t ChartSeriesColor(int series) {
  const int i = ((series % kChartSeriesColorCount) + kChartSeriesColorCount) % kChartSeriesColorCount;
  return kChartSeriesColors[static_cast<std::size_t>(i)];
}

}  // namespace qo::shell
