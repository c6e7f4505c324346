#pragma once
// The conversions of the generic module command set, and the transmit entry layout that
// the plain and the extended entry share.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "packet_encoder.h"
#include "qo/wire/byte_order.h"

namespace qo::api {

// Card types whose media codes go out as they are.
bool TakesMediaCodeAsIs(std::uint16_t cardType);
// The code's low byte with the upper bits of the kind (2, 1, or any other).
std::uint16_t MediaCodeOfKind(std::uint16_t code, std::uint8_t kind);
// Card types with a 1 KB EEPROM image.
bool HasKilobyteEeprom(std::uint16_t cardType);

// Header modes: the transmit entries convert 3 (with its parameter) and 4; the modifying
// entry converts every mode above 2 but 255.
std::uint16_t EntryHeaderMode(std::uint8_t mode, std::uint8_t parameter);
std::uint16_t ModifyEntryHeaderMode(std::uint8_t mode, std::uint8_t parameter);

// The number of list entries sent: a count above the list's capacity sends none.
inline constexpr std::size_t kMaxListEntries = 30;
constexpr std::size_t ListEntriesSent(std::uint8_t count) { return count <= kMaxListEntries ? count : 0; }

// The descriptor of a transmit entry, shared by the 2048- and the 16000-byte templates.
inline constexpr FieldCopy kTxEntryLayout[] = {Be32(4, 24, 5),     Be16(24, 44, 27),    Be16(78, 98),
                                               Be16(82, 102),      Fill(0xFF, 104, 16), Be16(100, 120, 4),
                                               Fill(0xFF, 128, 32), Mark(160)};
inline constexpr std::size_t kTxEntryTemplateOffset = 162;

// Writes the descriptor and the template bytes the header length asks for (at most the
// template's size); returns the packet length.
template <typename Entry>
std::uint32_t EncodeTxEntry(const Entry& entry, std::uint8_t* packet) {
  EncodeFields(&entry, kTxEntryLayout, packet);
  qo::wire::PutU16BE(packet + 100, EntryHeaderMode(entry.header_mode, entry.header_param));
  const std::size_t sent = std::min<std::size_t>(entry.hearder_len, sizeof entry.header);
  std::memcpy(packet + kTxEntryTemplateOffset, entry.header, sent);
  return static_cast<std::uint32_t>(kTxEntryTemplateOffset + sent);
}

}  // namespace qo::api
