#include "qo/wire/local_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdio>
#include <cstring>

namespace qo::wire {

bool ListLocalIPv4Addresses(std::vector<LocalIPv4Address>& out) {
  out.clear();
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    sockaddr_in address{};
    std::memcpy(&address, entry->ifa_addr, sizeof address);
    LocalIPv4Address local;
    local.address = ntohl(address.sin_addr.s_addr);
    local.interfaceName = entry->ifa_name != nullptr ? entry->ifa_name : "";
    local.up = (entry->ifa_flags & IFF_UP) != 0;
    local.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
    local.broadcast = (entry->ifa_flags & IFF_BROADCAST) != 0;
    out.push_back(std::move(local));
  }
  freeifaddrs(list);
  return true;
}

std::vector<std::uint32_t> BroadcastSourceAddresses(const std::vector<LocalIPv4Address>& all) {
  std::vector<std::uint32_t> addresses;
  for (const LocalIPv4Address& local : all) {
    if (local.up && local.broadcast && !local.loopback) addresses.push_back(local.address);
  }
  return addresses;
}

std::vector<std::uint32_t> ReachableAddresses(const std::vector<LocalIPv4Address>& all) {
  std::vector<std::uint32_t> addresses;
  for (const LocalIPv4Address& local : all) {
    if (local.up && !local.loopback) addresses.push_back(local.address);
  }
  return addresses;
}

std::string FormatDottedIPv4(std::uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFFu, (address >> 8) & 0xFFu,
                address & 0xFFu);
  return text;
}

}  // namespace qo::wire
