// Receive capture, receive filter and BERT check.
#include <cstring>
#include <optional>

#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"
#include "vz_operations.h"
#include "vz_triggers.h"

namespace qo::api::vz {

namespace wire = qo::wire;

namespace {

constexpr std::uint16_t kStartRxCapture = qo::wire::cmd::kStartRxCapture;
constexpr std::uint16_t kStopRxCapture = 0x09;
constexpr std::uint16_t kBertCheck = 0x50;
constexpr std::uint16_t kLargestCaptureWord = 8191;

// Vz55R0 group: control-word bit of capture_flags bits 0 to 21 (bit 31 is always set).
constexpr std::uint8_t kVz55R0FlagBits[] = {7,  15, 14, 13, 12, 11, 10, 9, 8, 19, 20,
                                            21, 22, 23, 24, 25, 26, 27, 0, 6, 16, 17};

// Moves each caller flag to its place in the control word. Flags 0x40001, bits 0 and 18, set bits
// 7 and 0 and give 0x80000081. Flag bits above 21 are dropped.
std::uint32_t Vz55R0ControlWord(std::uint32_t flags) {
  std::uint32_t word = 0x80000000u;
  for (std::size_t bit = 0; bit < std::size(kVz55R0FlagBits); ++bit) {
    if ((flags >> bit & 1u) != 0) word |= 1u << kVz55R0FlagBits[bit];
  }
  return word;
}

// Vz56L7: one of three single bits takes precedence; otherwise the flags pass, bit 15 only
// together with bit 16.
std::uint32_t Vz56L7ControlWord(std::uint32_t flags) {
  // Shift binds tighter than &, so this tests bit 20 alone. When it is set, all other flags are
  // discarded.
  if ((flags & 1u << 20) != 0) return 1u << 20;
  // Bits 3 and 4 trade places on the way out, and bit 3 wins if both are set: flags 0x18 give
  // 0x10.
  if ((flags & 1u << 3) != 0) return 0x10;
  if ((flags & 1u << 4) != 0) return 0x08;
  // The mask keeps bits 0 to 2, 5 to 14 and 16 to 19. Bit 15 is put back below only beside bit 16:
  // 0x18000 passes whole, while 0x8000 alone gives 0.
  std::uint32_t word = flags & 0x000F7FE7u;
  if ((flags & 1u << 16) != 0) word |= flags & 1u << 15;
  return word;
}

std::uint32_t ControlWord(CaptureFlags form, std::uint32_t flags) {
  switch (form) {
    case CaptureFlags::kVz55R0Bits:
      return Vz55R0ControlWord(flags);
    case CaptureFlags::kVz56L7Precedence:
      return Vz56L7ControlWord(flags);
    case CaptureFlags::kConstant:
      // The caller's flags are ignored for this form.
      return 0x80100000u;
    case CaptureFlags::kNotCarried:
      break;
  }
  return 0;
}

// Both limits are inclusive: 8191 passes and 8192 makes the callers return nullopt instead of a
// length, before they write any payload.
bool CaptureWordsInRange(std::uint16_t a, std::uint16_t b) {
  return a <= kLargestCaptureWord && b <= kLargestCaptureWord;
}

}  // namespace

// Each six-byte pattern and mask is split, since the packet groups all the four-byte heads before
// the two-byte tails. For k = 1 the offset is at 28, the pattern at 44 and 74, and the mask at 60
// and 82.
U32 StartRxCapture(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_RXCAPTURE_54_T& r) {
  return Run<94>(t, kStartRxCapture, 0, c, s, p, [&](std::uint8_t* packet) {
    for (std::size_t k = 0; k < 4; ++k) {
      wire::PutU32BE(packet + 24 + 4 * k, r.offset[k]);
      std::memcpy(packet + 40 + 4 * k, r.pattern[k], 4);
      std::memcpy(packet + 72 + 2 * k, r.pattern[k] + 4, 2);
      // Declared inside the loop so that each pattern starts from a cleared mask and keeps nothing
      // from the previous one.
      std::uint8_t mask[6] = {};
      FillLeadingMask(mask, r.mask_bytes[k], sizeof mask);
      std::memcpy(packet + 56 + 4 * k, mask, 4);
      std::memcpy(packet + 80 + 2 * k, mask + 4, 2);
    }
    packet[88] = r.cap_byte_a;
    packet[89] = r.cap_byte_b;
    wire::PutU16BE(packet + 90, r.cap_word_a);
    packet[92] = r.cap_byte_c;
    packet[93] = r.cap_byte_d;
    return 94u;
  });
}

U32 StartRxCapture(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_RXCAPTURE_61_T& r) {
  return Run<84>(t, kStartRxCapture, 0, c, s, p, [&](std::uint8_t* packet) {
    PutTriggers56(r.trigger, packet);
    packet[76] = r.cap_byte_a;
    wire::PutU16BE(packet + 78, r.cap_word_a);
    wire::PutU16BE(packet + 80, r.cap_word_b);
    return 84u;
  });
}

U32 StartRxCapture(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_RXCAPTURE_140_T& r) {
  // The return type is spelled out because nullopt and 200u would otherwise deduce different
  // types.
  return Run<200>(t, kStartRxCapture, 0, c, s, p, [&](std::uint8_t* packet) -> std::optional<U32> {
    if (!CaptureWordsInRange(r.cap_word_a, r.cap_word_b)) return std::nullopt;
    PutTriggers8(r.triggers, packet);
    wire::PutU32BE(packet + 184, ControlWord(t.captureFlags, r.capture_flags));
    // Here cap_word_b goes before cap_word_a, the reverse of the 116 record's order below.
    wire::PutU16BE(packet + 188, r.cap_word_b);
    wire::PutU16BE(packet + 190, r.cap_word_a);
    wire::PutU32BE(packet + 192, r.cap_dword);
    return 200u;
  });
}

U32 StartRxCapture(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_RXCAPTURE_116_T& r) {
  return Run<164>(t, kStartRxCapture, 0, c, s, p, [&](std::uint8_t* packet) -> std::optional<U32> {
    if (!CaptureWordsInRange(r.cap_word_a, r.cap_word_b)) return std::nullopt;
    // The record is handed over as raw bytes, so the triggers depend on its memory layout: moving
    // or resizing its fields changes what is sent.
    PutTriggers112(reinterpret_cast<const std::uint8_t*>(&r), packet);
    wire::PutU32BE(packet + 128, ControlWord(t.captureFlags, r.capture_flags));
    wire::PutU16BE(packet + 132, r.cap_word_a);
    wire::PutU16BE(packet + 134, r.cap_word_b);
    return 164u;
  });
}

U32 StopRxCapture(const VzTraits& t, Chassis c, U8 s, U8 p) { return HeaderOnly(t, kStopRxCapture, c, s, p); }

// Differs from StopRxCapture by sub-command 1 and a parameter. The parameter ends at byte 28, but
// the length sent is 31.
U32 StopRxCaptureNext(const VzTraits& t, Chassis c, U8 s, U8 p, U32 stopParam) {
  return Run<31>(t, kStopRxCapture, 1, c, s, p, [&](std::uint8_t* packet) {
    wire::PutU32BE(packet + 24, stopParam);
    return 31u;
  });
}

// The trigger command's result does not stop the filter.
U32 StartRxFilter(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_RXFILTER_34_T& r) {
  // The trigger goes out first, as a command of its own, before the filter is started.
  StartTriggerCounter(t, c, s, p, r.trigger);
  return Run<28>(t, kStartRxCapture, 0, c, s, p, [&](std::uint8_t* packet) {
    // The filter shares the capture's start command; its payload opens with the word 1.
    wire::PutU16BE(packet + 24, 1);
    packet[26] = r.filter_byte_a;
    packet[27] = r.filter_byte_b;
    return 28u;
  });
}

U32 StartRxFilter(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_RXFILTER_104_T& r) {
  StartTriggerCounter(t, c, s, p, r.trigger);
  return Run<34>(t, kStartRxCapture, 0, c, s, p, [&](std::uint8_t* packet) {
    wire::PutU16BE(packet + 24, 1);
    std::memcpy(packet + 26, r.filter_bytes, sizeof r.filter_bytes);
    return 34u;
  });
}

U32 SetBertReceivedCheck(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_BERTCHECK_T& r) {
  return Run<30>(t, kBertCheck, 1, c, s, p, [&](std::uint8_t* packet) {
    packet[24] = r.bert_a;
    packet[25] = r.bert_b;
    wire::PutU16BE(packet + 26, r.bert_word);
    PutMarker(packet, 28, t.marker);
    return 30u;
  });
}

// Run is given 0 and the sub-command 1 is written into the packet afterwards, whereas the record
// overload passes 1 to Run. This form also sends no end marker.
U32 SetBertReceivedCheck(const VzTraits& t, Chassis c, U8 s, U8 p, U32 checkByte) {
  return Run<25>(t, kBertCheck, 0, c, s, p, [&](std::uint8_t* packet) {
    SetSubcommand(packet, 1);
    // Only the low eight bits are sent: 0x1FF becomes 0xFF.
    packet[24] = static_cast<std::uint8_t>(checkByte);
    return 25u;
  });
}

}  // namespace qo::api::vz
