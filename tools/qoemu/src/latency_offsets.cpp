/*
 * Looks up a fixed correction in a small table. LatencyOffsetUs takes the first row that Matches
 * accepts for the card type, port and media side, then searches that row's speeds and falls back
 * to the row's figure for other speeds. Rows that share a card type exclude each other by port or
 * side, so their order does not matter.
 */
#include "latency_offsets.h"

#include <array>

namespace qoemu {

namespace {

enum class Ports : std::uint8_t { kAll, kThreeAndFour, kOthers };
enum class Side : std::uint8_t { kAny, kFibre, kCopper };

struct SpeedOffset {
  int speed;
  double us;
};

struct OffsetRow {
  std::uint8_t card_type;
  Ports ports;
  Side side;
  std::array<SpeedOffset, 3> by_speed;  // speed -1: unused
  double other_speeds;
};

// The speed code looked up is an unsigned byte, so it can never equal -1 and these slots never
// match.
constexpr SpeedOffset kNone{-1, 0};
// Returned as it stands, so a caller has to test for it before doing arithmetic with the result.
constexpr double kUnknown = -1;

constexpr std::array kOffsets{
    OffsetRow{52, Ports::kAll, Side::kAny, {kNone, kNone, kNone}, 0.2},
    OffsetRow{66, Ports::kAll, Side::kAny, {kNone, kNone, kNone}, 0.2},
    OffsetRow{67, Ports::kAll, Side::kAny, {kNone, kNone, kNone}, 0.2},
    OffsetRow{53, Ports::kAll, Side::kAny, {SpeedOffset{0, 2.24}, {1, 0.44}, {2, 0.32}}, kUnknown},
    OffsetRow{54, Ports::kThreeAndFour, Side::kAny, {SpeedOffset{0, 2.48}, {1, 0.44}, {2, 0.32}}, kUnknown},
    OffsetRow{54, Ports::kOthers, Side::kAny, {kNone, kNone, kNone}, 0.2},
    OffsetRow{55, Ports::kAll, Side::kFibre, {kNone, kNone, kNone}, 0.2},
    OffsetRow{55, Ports::kAll, Side::kCopper, {SpeedOffset{0, 2.48}, {1, 0.44}, {2, 0.32}}, kUnknown},
    OffsetRow{68, Ports::kAll, Side::kAny, {SpeedOffset{0, 3.12}, kNone, kNone}, 0.32},
    OffsetRow{84, Ports::kAll, Side::kAny, {kNone, kNone, kNone}, 0.36},
    OffsetRow{88, Ports::kAll, Side::kAny, {kNone, kNone, kNone}, 0.36},
    OffsetRow{89, Ports::kAll, Side::kAny, {kNone, kNone, kNone}, 0.44},
    OffsetRow{147, Ports::kAll, Side::kAny, {SpeedOffset{2, 2.56}, {4, 7.28}, {5, 4.44}}, 0.84},
    OffsetRow{148, Ports::kAll, Side::kAny, {SpeedOffset{2, 2.56}, {4, 7.28}, {5, 4.44}}, 0.84},
};

bool Matches(const OffsetRow& row, std::uint8_t cardType, std::uint8_t port, bool fibre) {
  if (row.card_type != cardType) return false;
  const bool threeOrFour = port == 3 || port == 4;
  if (row.ports == Ports::kThreeAndFour && !threeOrFour) return false;
  if (row.ports == Ports::kOthers && threeOrFour) return false;
  if (row.side == Side::kFibre && !fibre) return false;
  if (row.side == Side::kCopper && fibre) return false;
  return true;
}

}  // namespace

double LatencyOffsetUs(std::uint8_t cardType, std::uint8_t port, std::uint8_t speedCode, bool fibre) {
  for (const auto& row : kOffsets) {
    if (!Matches(row, cardType, port, fibre)) continue;
    for (const auto& s : row.by_speed) {
      if (s.speed == speedCode) return s.us;
    }
    // Card type 147 gives 2.56 for speed 2 and 0.84 for speed 3; card type 53 has no figure for
    // speed 3 and gives kUnknown.
    return row.other_speeds;
  }
  return kUnknown;
}

}  // namespace qoemu
