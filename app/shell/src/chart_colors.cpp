/*
 * Supplies the chart series colours from a table computed at compile time. Make joins the two
 * colour blocks and adds the same top byte to each entry; ChartSeriesColor maps any series number
 * into that table.
 */
#include "qo/shell/chart_colors.h"

namespace qo::shell {
namespace {

constexpr std::uint32_t kAlpha = 0x20000000u;
constexpr std::array<std::uint32_t, 16> kFirst = {0x2F5E8C, 0x07BACE, 0xB32844, 0xFFFFCC, 0x61BDF2, 0xFFC700,
                                                  0xEF2F41, 0x66CC66, 0x5179D6, 0xC26100, 0x61C200, 0xC20061,
                                                  0x00C2C2, 0x75A3D1, 0xD1A375, 0x3D3DFF};
// Entries 16 to 99 repeat this block.
constexpr std::array<std::uint32_t, 16> kRepeated = {0xFFFF00, 0x3D3DFF, 0xFF8000, 0x00C2C2, 0xFF9E3D, 0x3DFF9E,
                                                     0xC20061, 0x3D9EFF, 0xFF9E3D, 0x9E3DFF, 0xC26100, 0x61C200,
                                                     0xC20061, 0x00C2C2, 0x75A3D1, 0xD1A375};

constexpr std::array<std::uint32_t, kChartSeriesColorCount> Make() {
  std::array<std::uint32_t, kChartSeriesColorCount> colors{};
  for (int i = 0; i < kChartSeriesColorCount; ++i) {
    // Past the first 16 entries the index wraps within the second block: entry 35 takes
    // kRepeated[(35 - 16) % 16], which is kRepeated[3] or 0x00C2C2, stored as 0x2000C2C2.
    const std::uint32_t rgb = i < 16 ? kFirst[static_cast<std::size_t>(i)] : kRepeated[static_cast<std::size_t>((i - 16) % 16)];
    colors[static_cast<std::size_t>(i)] = kAlpha | rgb;
  }
  return colors;
}

constexpr std::array<std::uint32_t, kChartSeriesColorCount> kColors = Make();

}  // namespace

const std::array<std::uint32_t, kChartSeriesColorCount>& ChartSeriesColors() { return kColors; }

std::uint32_t ChartSeriesColor(int series) {
  // The remainder of a negative number is negative in C++, so the count is added and the remainder
  // taken again. With 100 colours, series -1 gives -1, then 99; series 105 gives 5, then 105, then
  // 5.
  const int i = ((series % kChartSeriesColorCount) + kChartSeriesColorCount) % kChartSeriesColorCount;
  return kColors[static_cast<std::size_t>(i)];
}

}  // namespace qo::shell
