/*
 * Encodes a transmit entry's descriptor from its layout and adds the header-mode word, which has
 * to be converted first.
 */
#include "module_payloads.h"

#include <algorithm>

#include "qo/wire/byte_order.h"

namespace qo::api {

std::uint16_t ConvertHeaderMode(std::uint8_t mode, std::uint16_t parameter) {
  switch (mode) {
    case 3:
      // The clamp keeps the result within 8 to 14: parameter 5 gives 3 | 8 = 11, 0 is raised to 2
      // and gives 8, and 20 is lowered to 8 and gives 14.
      return static_cast<std::uint16_t>((std::clamp<std::uint16_t>(parameter, 2, 8) - 2) | 8);
    case 4:
      return 3;
    case 255:
      return 0xFFFF;
    default:
      return mode;
  }
}

void EncodeTxEntryDescriptor(const std::uint8_t* record, std::uint8_t* packet) {
  EncodeFields(record, kTxEntryLayout, packet);
  // The layout's rows leave the word at 100 free, between those at 98 and 102.
  qo::wire::PutU16BE(packet + 100, ConvertHeaderMode(record[kTxEntryModeOffset], record[kTxEntryParameterOffset]));
}

}  // namespace qo::api
