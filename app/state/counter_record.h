#pragma once
// The 1436-byte counter record of a counter report, kept in the host's order.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "qo/wire/module_reports.h"

namespace qo::view {

class CounterRecord {
 public:
  static constexpr std::size_t kSize = wire::report::kCounterRecordSize;

  // Record offsets the program reads.
  enum Offset : std::size_t {
    kPauseFrames = 24,
    kVlanFrames = 32,
    kIPv4Frames = 40,
    kCrcErrors = 64,
    kUndersize = 72,
    kOversize = 80,
    kReceivedOther = 88,
    kRx64 = wire::report::kRxSizeClass64,
    kRx65To127 = 120,
    kRx128To255 = 128,
    kRx256To511 = 136,
    kRx512To1023 = 144,
    kRx1024To1522 = 152,
    kReceivedFrames = wire::report::kRxFrames,
    kIPv6Frames = 392,
    kReceivedBytes = wire::report::kRxBytes,
    kTransmittedFrames = wire::report::kTxFrames,
    kTransmittedBytes = wire::report::kTxBytes,
    kCollisions = 948,
  };

  CounterRecord() { bytes_.fill(0); }

  // Copies the record from a report's bytes (missing bytes stay 0). The server sends the
  // counters big-endian; demo records are made in the host's order and are taken as they are.
  static CounterRecord FromReport(std::span<const std::uint8_t> record, bool hostOrder);

  std::uint64_t U64(std::size_t offset) const;
  std::uint32_t U32(std::size_t offset) const;
  void SetU64(std::size_t offset, std::uint64_t value);
  void SetU32(std::size_t offset, std::uint32_t value);
  const std::array<std::uint8_t, kSize>& Bytes() const { return bytes_; }

 private:
  std::array<std::uint8_t, kSize> bytes_;
};

}  // namespace qo::view
