/*
 * Finds a port's latency correction in a constant table: the first row whose card type, port rule
 * and side rule fit decides, and the result is its entry for the speed code or its fallback value.
 * Nothing is kept between calls. Card types 54 and 55 have two rows with opposite rules, one pair
 * split by port number and the other by fibre or copper, so row order does not affect the result.
 */
#include "state/latency_offset.h"

#include <algorithm>
#include <array>

namespace qo::view {
namespace {

enum class PortRule { kAny, kPorts3And4, kOtherPorts };
enum class SideRule { kAny, kFibre, kCopper };

constexpr double kOther = -2.0;  // marks a speed that takes the row's `other` value
constexpr int kSpeedCodes = 6;

// `bySpeed` is indexed directly by LatencyOffsetPort::rate, so its entries must stay in the order
// of those speed codes.
struct LatencyOffsetRow {
  std::uint16_t cardType;
  PortRule ports;
  SideRule side;
  std::array<double, kSpeedCodes> bySpeed;
  double other;
};

constexpr std::array<double, kSpeedCodes> kFlat = {kOther, kOther, kOther, kOther, kOther, kOther};
constexpr std::array<double, kSpeedCodes> kCopperGigabit = {2.48, 0.44, 0.32, kOther, kOther, kOther};

constexpr LatencyOffsetRow kLatencyOffsets[] = {
    {52, PortRule::kAny, SideRule::kAny, kFlat, 0.2},
    {66, PortRule::kAny, SideRule::kAny, kFlat, 0.2},
    {67, PortRule::kAny, SideRule::kAny, kFlat, 0.2},
    {53, PortRule::kAny, SideRule::kAny, {2.24, 0.44, 0.32, kOther, kOther, kOther}, kNoLatencyOffset},
    {54, PortRule::kPorts3And4, SideRule::kAny, kCopperGigabit, kNoLatencyOffset},
    {54, PortRule::kOtherPorts, SideRule::kAny, kFlat, 0.2},
    {55, PortRule::kAny, SideRule::kFibre, kFlat, 0.2},
    {55, PortRule::kAny, SideRule::kCopper, kCopperGigabit, kNoLatencyOffset},
    {68, PortRule::kAny, SideRule::kAny, {3.12, kOther, kOther, kOther, kOther, kOther}, 0.32},
    {84, PortRule::kAny, SideRule::kAny, kFlat, 0.36},
    {88, PortRule::kAny, SideRule::kAny, kFlat, 0.36},
    {89, PortRule::kAny, SideRule::kAny, kFlat, 0.44},
    {147, PortRule::kAny, SideRule::kAny, {kOther, kOther, 2.56, kOther, 7.28, 4.44}, 0.84},
    {148, PortRule::kAny, SideRule::kAny, {kOther, kOther, 2.56, kOther, 7.28, 4.44}, 0.84},
};

bool Matches(const LatencyOffsetRow& row, const LatencyOffsetPort& p) {
  if (row.cardType != p.cardType) return false;
  const bool ports3And4 = p.port == 3 || p.port == 4;
  if (row.ports == PortRule::kPorts3And4 && !ports3And4) return false;
  if (row.ports == PortRule::kOtherPorts && ports3And4) return false;
  if (row.side == SideRule::kFibre && !p.fibre) return false;
  if (row.side == SideRule::kCopper && p.fibre) return false;
  return true;
}

}  // namespace

double LatencyOffsetFor(const LatencyOffsetPort& port) {
  const auto* row = std::find_if(std::begin(kLatencyOffsets), std::end(kLatencyOffsets),
                                 [&](const LatencyOffsetRow& r) { return Matches(r, port); });
  if (row == std::end(kLatencyOffsets)) return kNoLatencyOffset;
  // The range test runs before the indexing, so an unknown rate falls through to `other`. The
  // exact comparison with kOther works because the marker is stored, not calculated. Card 53 gives
  // 0.44 at rate 1, but -1 at rate 3.
  if (port.rate >= 0 && port.rate < kSpeedCodes && row->bySpeed[static_cast<std::size_t>(port.rate)] != kOther) {
    return row->bySpeed[static_cast<std::size_t>(port.rate)];
  }
  return row->other;
}

}  // namespace qo::view
