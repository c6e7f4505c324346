#pragma once
// Trigger layouts shared by the trigger counters and the receive captures of the same
// families: each writes its triggers into a packet from byte 24.
#include <cstdint>

#include "qoapi.h"
#include "vz_traits.h"

namespace qo::api::vz {

// Vz_TRIGGERCOUNTER_56_T: bytes 24 to 75.
void PutTriggers56(const Vz_TRIGGERCOUNTER_56_T& r, std::uint8_t* packet);
// Eight 20-byte blocks with their own masks: bytes 24 to 183.
void PutTriggers8(const Vz_TRIGGERS8_T& r, std::uint8_t* packet);
// Offsets, 8-byte patterns and lengths of the 10G families, read from a record that holds
// them at its bytes 4 to 107 (trigger counter and capture): packet bytes 24 to 127.
void PutTriggers112(const std::uint8_t* record, std::uint8_t* packet);
// Blocks of enable word, offset, length, pattern and a computed mask (Vz55L6, Vz59L0).
struct MaskedTrigger {
  bool enabled;
  std::uint32_t offset;
  std::uint16_t patternLength;
  const std::uint8_t* pattern;
  std::uint8_t width;  // pattern and mask bytes
};
void PutMaskedTrigger(const MaskedTrigger& trigger, TriggerMask mask, std::uint8_t* block);
// The first n of `width` mask bytes 0xFF, n clamped to the width.
void FillLeadingMask(std::uint8_t* mask, unsigned n, unsigned width);

}  // namespace qo::api::vz
