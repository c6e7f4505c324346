/*
 * Stores a packet, cut to the slot size; a 60-byte packet after a 100-byte one zeroes only bytes
 * 60 to 99.
 */
#include "rx_slot.h"

#include <algorithm>
#include <cstring>

namespace qo::api {

void RxSlot::Assign(const std::uint8_t* data, std::uint32_t n) {
  n = std::min<std::uint32_t>(n, static_cast<std::uint32_t>(bytes.size()));
  if (n > 0) std::memcpy(bytes.data(), data, n);
  if (length > n) std::memset(bytes.data() + n, 0, length - n);
  length = n;
}

}  // namespace qo::api
