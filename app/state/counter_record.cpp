/*
 * Keeps a fixed-size copy of a counter record and gives access to its numbers by byte offset.
 * FromReport turns the known counters from big-endian into host order once, so the accessors can
 * copy bytes as they are. They use memcpy because an offset need not be aligned. Out of range, a
 * read gives 0 and a write does nothing.
 */
#include "state/counter_record.h"

#include <algorithm>
#include <cstring>

#include "qo/wire/byte_order.h"

namespace qo::view {
namespace {

// The counters the server sends big-endian: runs of [first, last] in steps of the width.
struct CounterRun {
  std::size_t first;
  std::size_t last;
  std::size_t width;
};

// The last offset is included: {280, 336, 8} covers eight counters, at 280, 288 and so on to 336.
// Runs must not overlap, or bytes would be converted twice.
constexpr CounterRun kCounterRuns[] = {
    {0, 264, 8},   {280, 336, 8}, {368, 368, 8},   {392, 392, 8},   {416, 416, 8},
    {424, 424, 8}, {900, 948, 8}, {432, 436, 4},   {956, 956, 4},   {1300, 1328, 4},
    {1364, 1364, 4},
};

}  // namespace

CounterRecord CounterRecord::FromReport(std::span<const std::uint8_t> record, bool hostOrder) {
  CounterRecord out;
  // A longer record is cut at kSize; a shorter one fills only the front.
  std::copy_n(record.begin(), std::min(record.size(), kSize), out.bytes_.begin());
  if (hostOrder) return out;
  for (const CounterRun& run : kCounterRuns) {
    for (std::size_t at = run.first; at <= run.last; at += run.width) {
      if (run.width == 8) {
        // This read has no range check of its own, so each run in the table must end within kSize.
        out.SetU64(at, wire::GetU64BE(out.bytes_.data() + at));
      } else {
        out.SetU32(at, wire::GetU32BE(out.bytes_.data() + at));
      }
    }
  }
  return out;
}

std::uint64_t CounterRecord::U64(std::size_t offset) const {
  std::uint64_t v = 0;
  if (offset + sizeof v <= kSize) std::memcpy(&v, bytes_.data() + offset, sizeof v);
  return v;
}

std::uint32_t CounterRecord::U32(std::size_t offset) const {
  std::uint32_t v = 0;
  if (offset + sizeof v <= kSize) std::memcpy(&v, bytes_.data() + offset, sizeof v);
  return v;
}

void CounterRecord::SetU64(std::size_t offset, std::uint64_t value) {
  if (offset + sizeof value <= kSize) std::memcpy(bytes_.data() + offset, &value, sizeof value);
}

void CounterRecord::SetU32(std::size_t offset, std::uint32_t value) {
  if (offset + sizeof value <= kSize) std::memcpy(bytes_.data() + offset, &value, sizeof value);
}

}  // namespace qo::view
