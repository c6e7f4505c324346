// Captured-packet reports of any shape through the ARP reply parser and the look-up's receiver.
// The query is taken from the input where it can be, so that the deeper checks are reached.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "qo/ports/dut_mac_lookup.h"

namespace {

template <std::size_t N>
void Take(const std::vector<std::uint8_t>& m, std::size_t at, std::array<std::uint8_t, N>& out) {
  if (at + N <= m.size()) std::copy_n(m.begin() + static_cast<std::ptrdiff_t>(at), N, out.begin());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qo::ports;
  std::vector<std::uint8_t> m(data, data + size);
  // Half of the inputs are made captured-packet reports.
  if (m.size() >= 2 && (m[1] & 1) == 0) {
    m[0] = 0x02;
    m[1] = 0x00;
  }
  ArpQuery query;
  if (m.size() > kReportPortAt) {
    query.chassis = static_cast<std::uint16_t>(m[kReportChassisAt] << 8 | m[kReportChassisAt + 1]);
    query.slot = m[kReportSlotAt];
    query.port = m[kReportPortAt];
  }
  const std::size_t arp = kReportFrameAt + 14;
  Take(m, kReportFrameAt, query.portMac);
  Take(m, arp + 14, query.gateway);
  Take(m, arp + 24, query.portIp);
  (void)ParseArpReply(m, query);
  DutMacLookup lookup;
  lookup.Receive(m.data(), m.size());
  (void)BuildArpRequest(query);
  return 0;
}
