#pragma once
// DHCP server settings and the user receive hooks: stored for the application, read by
// nothing else in the library; no packet is sent because of them.
#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "qoapi.h"

namespace qo::api {

struct DhcpLease {
  std::array<std::uint8_t, 6> mac{};
  std::array<std::uint8_t, 4> ip{};
  std::uint16_t value = 0;
  std::uint8_t flag = 0;
};

struct DhcpServerSettings {
  std::uint8_t enabled = 0;
  std::uint16_t valueA = 0;
  std::uint8_t valueB = 2;
  std::uint8_t valueC = 1;
  std::uint8_t valueD = 1;
  std::array<std::uint8_t, 4> serverIp{10, 0, 0, 1};
  std::array<std::uint8_t, 4> subnetMask{255, 255, 255, 0};
  std::array<DhcpLease, 254> leases{};
};

class DhcpSettings {
 public:
  static DhcpSettings& Instance();
  void ResetToDefaults();
  void Store(const QO_SYS_DHCPSERVER_CONFIG_T& config);
  void Start(std::uint16_t a, std::uint8_t b, std::uint8_t c);
  void Stop();
  DhcpServerSettings Get() const;

  bool AppendUserRxPkt(RxPacketCallback f);
  bool RemoveUserRxPkt(RxPacketCallback f);
  std::vector<RxPacketCallback> UserRxPkts() const;

 private:
  mutable std::mutex mutex_;
  DhcpServerSettings settings_;
  std::vector<RxPacketCallback> userHooks_;
};

}  // namespace qo::api
