#pragma once
// The DHCP server behind the device under test: it answers the DHCP requests that ports
// send raw (NIC-mode send) while capturing, with switches for the faults a client must bear.
#include <array>
#include <cstdint>

namespace qoemu {

using Ipv4Address = std::array<std::uint8_t, 4>;

struct DhcpServerSettings {
  bool enabled = false;
  Ipv4Address pool_start{192, 168, 9, 20};  // clients get consecutive addresses from here
  Ipv4Address router{192, 168, 9, 254};
  Ipv4Address mask{255, 255, 255, 0};
  Ipv4Address server_id{192, 168, 9, 1};
  Ipv4Address second_server_id{192, 168, 9, 2};  // the other server of kSecondServer
  std::uint32_t lease_seconds = 3600;
};

// Per-port faults of the server's answers.
enum class DhcpSwitch : std::uint8_t {
  kSilent,          // no answer at all
  kOfferOnly,       // OFFERs, but no ACK
  kNak,             // a REQUEST gets a NAK
  kSecondServer,    // a second server offers too, right after the first
  kWrongXid,        // answers carry another transaction id
  kWrongChaddr,     // answers name another client
  kUdpPastCapture,  // the UDP length claims more than the frame holds
};

}  // namespace qoemu
