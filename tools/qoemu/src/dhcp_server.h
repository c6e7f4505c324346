#pragma once
// The answers of the DHCP server to one frame a port sent; socket-free.
#include <map>
#include <set>
#include <span>
#include <vector>

#include "qoemu/device.h"
#include "qoemu/dhcp_server.h"
#include "qoemu/port_address.h"

namespace qoemu {

class DhcpResponder {
 public:
  void Configure(const DhcpServerSettings& settings) { settings_ = settings; }
  const DhcpServerSettings& Settings() const { return settings_; }
  void SetSwitch(PortAddress port, DhcpSwitch which, bool on);
  bool Has(PortAddress port, DhcpSwitch which) const;
  // The frames the server sends back to `port` for `frame` (none unless it is a DISCOVER or
  // REQUEST and the server is enabled), from `serverMac`.
  std::vector<std::vector<std::uint8_t>> Answer(PortAddress port, std::span<const std::uint8_t> frame,
                                                const MacAddress& serverMac);

 private:
  Ipv4Address LeaseFor(const MacAddress& client);

  DhcpServerSettings settings_;
  std::set<std::pair<PortAddress, DhcpSwitch>> switches_;
  std::map<MacAddress, Ipv4Address> leases_;
};

}  // namespace qoemu
