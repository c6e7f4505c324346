/*
 * Keeps a set of slot and port pairs as bits in four 32-bit words and moves it, with its chassis,
 * to and from a packet. Select and IsSelected both go through BitOf, so they agree on layout and
 * limits.
 */
#include "qo/wire/slot_port_mask.h"

namespace qo::wire {

namespace {
// Each slot takes eight bits, four slots to a word. Port 3 of the sixth slot has index 5, hence
// word 1 and bit 8 + 2 = 10. An out-of-range pair returns false and leaves both outputs untouched.
bool BitOf(std::uint8_t slot, std::uint8_t port, unsigned& word, unsigned& bit) {
  if (slot < kMaskFirstSlot || slot > kMaskLastSlot || port < 1 || port > kMaskPortsPerSlot) return false;
  const unsigned index = static_cast<unsigned>(slot - kMaskFirstSlot);
  word = index / 4;
  bit = (index % 4) * 8 + static_cast<unsigned>(port - 1);
  return true;
}
}  // namespace

bool SlotPortMask::Select(std::uint8_t slot, std::uint8_t port) {
  unsigned w = 0, b = 0;
  if (!BitOf(slot, port, w, b)) return false;
  words[w] |= 1u << b;
  return true;
}

bool SlotPortMask::IsSelected(std::uint8_t slot, std::uint8_t port) const {
  unsigned w = 0, b = 0;
  return BitOf(slot, port, w, b) && ((words[w] >> b) & 1u) != 0;
}

}  // namespace qo::wire

#include "qo/wire/byte_order.h"

namespace qo::wire {

void EncodePortSelection(const PortSelection& selection, std::uint8_t* packet) {
  PutU32BE(packet + kSelectionChassisOffset, selection.chassis);
  for (std::size_t w = 0; w < 4; ++w) PutU32BE(packet + kSelectionMaskOffset + 4 * w, selection.mask.words[w]);
}

PortSelection DecodePortSelection(const std::uint8_t* packet) {
  PortSelection s;
  s.chassis = GetU32BE(packet + kSelectionChassisOffset);
  for (std::size_t w = 0; w < 4; ++w) s.mask.words[w] = GetU32BE(packet + kSelectionMaskOffset + 4 * w);
  return s;
}

}  // namespace qo::wire
