/*
 * Lays trigger records out as packet bytes, one function for each layout. Numbers are converted to
 * big-endian, while patterns and carried masks are copied byte for byte. Bytes that a layout skips
 * are not written, so the functions count on a buffer that is already zeroed.
 */
#include "vz_triggers.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "qo/wire/byte_order.h"

namespace qo::api::vz {

namespace wire = qo::wire;

// The fields are grouped by kind, not by trigger: trigger 1 has its offset at 28, its pattern at
// 44 and 58, and its length at 66.
void PutTriggers56(const Vz_TRIGGERCOUNTER_56_T& r, std::uint8_t* packet) {
  for (std::size_t k = 0; k < 4; ++k) {
    wire::PutU32BE(packet + 24 + 4 * k, r.offset[k]);
    // Each pattern is split: its first four bytes, then its last two.
    std::memcpy(packet + 40 + 4 * k, r.pattern[k], 4);
    std::memcpy(packet + 56 + 2 * k, r.pattern[k] + 4, 2);
    wire::PutU16BE(packet + 64 + 2 * k, r.pattern_length[k]);
  }
  wire::PutU32BE(packet + 72, r.trigger_enable);
}

void PutTriggers8(const Vz_TRIGGERS8_T& r, std::uint8_t* packet) {
  for (std::size_t k = 0; k < 8; ++k) {
    // Bytes 0, 4, 5, 12 and 13 of each block are left as they were. The last block starts at 164
    // and its mask ends at 183.
    std::uint8_t* block = packet + 24 + 20 * k;
    block[1] = r.trigger_enable[k];
    wire::PutU16BE(block + 2, r.offset[k]);
    std::memcpy(block + 6, r.pattern[k], 6);
    std::memcpy(block + 14, r.mask[k], 6);
  }
}

// PutTriggers112 reads either record type through the offsets of the first, which holds only while
// these three fields lie at the same places in both.
static_assert(offsetof(Vz_TRIGGERCOUNTER_112_T, offset) == offsetof(Vz_RXCAPTURE_116_T, offset) &&
              offsetof(Vz_TRIGGERCOUNTER_112_T, pattern) == offsetof(Vz_RXCAPTURE_116_T, pattern) &&
              offsetof(Vz_TRIGGERCOUNTER_112_T, pattern_length) == offsetof(Vz_RXCAPTURE_116_T, pattern_length));

void PutTriggers112(const std::uint8_t* record, std::uint8_t* packet) {
  const std::uint8_t* offsets = record + offsetof(Vz_TRIGGERCOUNTER_112_T, offset);
  const std::uint8_t* patterns = record + offsetof(Vz_TRIGGERCOUNTER_112_T, pattern);
  const std::uint8_t* lengths = record + offsetof(Vz_TRIGGERCOUNTER_112_T, pattern_length);
  for (std::size_t k = 0; k < 8; ++k) {
    std::uint32_t offset;
    // The record comes as plain bytes, so the value is copied out instead of read through a cast
    // pointer that might be misaligned.
    std::memcpy(&offset, offsets + 4 * k, sizeof offset);
    wire::PutU32BE(packet + 24 + 4 * k, offset);
    std::memcpy(packet + 56 + 4 * k, patterns + 8 * k, 4);
    std::memcpy(packet + 88 + 4 * k, patterns + 8 * k + 4, 4);
    packet[120 + k] = lengths[k];
  }
}

void FillLeadingMask(std::uint8_t* mask, unsigned n, unsigned width) { std::memset(mask, 0xFF, std::min(n, width)); }

void PutMaskedTrigger(const MaskedTrigger& trigger, TriggerMask mask, std::uint8_t* block) {
  wire::PutU16BE(block, trigger.enabled ? 1 : 0);
  wire::PutU16BE(block + 2, static_cast<std::uint16_t>(trigger.offset));
  wire::PutU32BE(block + 4, trigger.patternLength);
  // Copies the full width even when patternLength is smaller, so the pattern must have that many
  // readable bytes.
  std::memcpy(block + 8, trigger.pattern, trigger.width);
  std::uint8_t* maskBytes = block + 8 + trigger.width;
  const unsigned n = trigger.patternLength;
  // With width 6 and length 2, kLastBytes sets mask bytes 4 and 5, and kFirstBytes sets 0 and 1.
  // Length 8 gives no mask in the first case and all six bytes in the second. kCarried writes no
  // mask.
  if (mask == TriggerMask::kLastBytes) {
    // A length of 0 or above the width leaves the mask clear.
    if (n >= 1 && n <= trigger.width) std::memset(maskBytes + trigger.width - n, 0xFF, n);
  } else if (mask == TriggerMask::kFirstBytes) {
    FillLeadingMask(maskBytes, n, trigger.width);
  }
}

}  // namespace qo::api::vz
