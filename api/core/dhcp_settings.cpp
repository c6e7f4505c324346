/*
 * Keeps one process-wide copy of the DHCP settings and a list of receive hooks behind a single
 * mutex. Each operation on the instance takes the lock, and the getters return copies, so a caller
 * can read or iterate without holding it. The lease table starts out zeroed and is filled by
 * ResetToDefaults or Store.
 */
#include "dhcp_settings.h"

#include <algorithm>
#include <cstring>

namespace qo::api {

namespace {

// Lease i: hardware address 06:D4:B1:00:02:i, address in the server's subnet with host i + 1.
DhcpServerSettings Defaults() {
  DhcpServerSettings s;
  for (std::size_t i = 0; i < s.leases.size(); ++i) {
    DhcpLease& lease = s.leases[i];
    lease.mac = {0x06, 0xD4, 0xB1, 0x00, 0x02, static_cast<std::uint8_t>(i)};
    for (std::size_t b = 0; b < 3; ++b) lease.ip[b] = s.serverIp[b] & s.subnetMask[b];
    lease.ip[3] = static_cast<std::uint8_t>(i + 1);
  }
  return s;
}

}  // namespace

DhcpSettings& DhcpSettings::Instance() {
  static DhcpSettings settings;
  return settings;
}

void DhcpSettings::ResetToDefaults() {
  std::lock_guard lock(mutex_);
  settings_ = Defaults();
}

// Leaves enabled as it was, so storing a configuration neither starts nor stops the server
// setting.
void DhcpSettings::Store(const QO_SYS_DHCPSERVER_CONFIG_T& c) {
  std::lock_guard lock(mutex_);
  settings_.valueA = c.value_a;
  settings_.valueB = c.value_b;
  settings_.valueC = c.value_c;
  settings_.valueD = c.value_d;
  std::memcpy(settings_.serverIp.data(), c.server_ip, 4);
  std::memcpy(settings_.subnetMask.data(), c.subnet_mask, 4);
  for (std::size_t i = 0; i < settings_.leases.size(); ++i) {
    DhcpLease& lease = settings_.leases[i];
    std::memcpy(lease.mac.data(), c.leases[i].mac, 6);
    std::memcpy(lease.ip.data(), c.leases[i].ip, 4);
    lease.value = c.leases[i].value;
    lease.flag = c.leases[i].flag;
  }
}

// Replaces three values and keeps valueD, the addresses and the leases from the last Store or
// reset.
void DhcpSettings::Start(std::uint16_t a, std::uint8_t b, std::uint8_t c) {
  std::lock_guard lock(mutex_);
  settings_.enabled = 1;
  settings_.valueA = a;
  settings_.valueB = b;
  settings_.valueC = c;
}

void DhcpSettings::Stop() {
  std::lock_guard lock(mutex_);
  settings_.enabled = 0;
}

DhcpServerSettings DhcpSettings::Get() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

// Refusing a duplicate keeps each hook in the list at most once, which is why RemoveUserRxPkt can
// stop after erasing one entry.
bool DhcpSettings::AppendUserRxPkt(RxPacketCallback f) {
  std::lock_guard lock(mutex_);
  if (std::find(userHooks_.begin(), userHooks_.end(), f) != userHooks_.end()) return false;
  userHooks_.push_back(f);
  return true;
}

bool DhcpSettings::RemoveUserRxPkt(RxPacketCallback f) {
  std::lock_guard lock(mutex_);
  auto it = std::find(userHooks_.begin(), userHooks_.end(), f);
  if (it == userHooks_.end()) return false;
  userHooks_.erase(it);
  return true;
}

std::vector<RxPacketCallback> DhcpSettings::UserRxPkts() const {
  std::lock_guard lock(mutex_);
  return userHooks_;
}

}  // namespace qo::api
