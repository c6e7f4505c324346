// Captured-packet reports of any shape through the ARP reply parser and the look-up's receiver.
#include <cstddef>
#include <cstdint>

#include "qo/ports/dut_mac_lookup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qo::ports::ArpQuery query;
  if (size >= 40) {
    // Ask for what the input's header names, so that the frame checks are reached.
    query.chassis = static_cast<std::uint16_t>(data[20] << 8 | data[21]);
    query.slot = data[22];
    query.port = data[23];
  }
  if (size >= 52) {
    for (int i = 0; i < 6; ++i) query.portMac[static_cast<std::size_t>(i)] = data[40 + i];
  }
  (void)qo::ports::ParseArpReply({data, size}, query);
  qo::ports::DutMacLookup lookup;
  lookup.Receive(data, size);
  return 0;
}
