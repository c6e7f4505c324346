/*
 * Lists the host's IPv4 addresses, filters them by interface flags, and turns host texts into
 * addresses. Values are converted from network to host order as they are read, so the filters,
 * comparisons and formatting work on plain integers. The filters use a list the caller has already
 * fetched and query nothing themselves.
 */
#include "qo/wire/local_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstring>

namespace qo::wire {

namespace {

// Every IPv4 address the resolver gives for the name, in its order, each once.
std::vector<std::uint32_t> ResolveName(const char* name) {
  std::vector<std::uint32_t> addresses;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Without a socket type the resolver may return the same address once for each type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  // A failed lookup gives an empty list, which ResolveHostText turns into the broadcast address.
  if (getaddrinfo(name, nullptr, &hints, &result) != 0) return addresses;
  for (const addrinfo* entry = result; entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_addr == nullptr || entry->ai_family != AF_INET) continue;
    sockaddr_in address{};
    std::memcpy(&address, entry->ai_addr, sizeof address);
    const std::uint32_t value = ntohl(address.sin_addr.s_addr);
    if (std::find(addresses.begin(), addresses.end(), value) == addresses.end()) addresses.push_back(value);
  }
  freeaddrinfo(result);
  return addresses;
}

bool ReadHostName(char (&name)[256]) {
  if (gethostname(name, sizeof name) != 0) return false;
  // gethostname may leave a truncated name unterminated.
  name[sizeof name - 1] = '\0';
  return true;
}

}  // namespace

bool ListLocalIPv4Addresses(std::vector<LocalIPv4Address>& out) {
  out.clear();
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    // An interface without an address has a null ifa_addr, so that is tested before the family.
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
    // Unlike ProbeSourceAddresses, this keeps an address twice if two interfaces carry it.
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

std::vector<std::uint32_t> ProbeSourceAddresses(const std::vector<LocalIPv4Address>& all) {
  std::vector<std::uint32_t> addresses;
  for (const bool loopback : {false, true}) {
    for (const LocalIPv4Address& local : all) {
      if (!local.up || local.loopback != loopback) continue;
      if (std::find(addresses.begin(), addresses.end(), local.address) == addresses.end()) addresses.push_back(local.address);
    }
  }
  return addresses;
}

bool HostNameIPv4Addresses(std::vector<std::uint32_t>& out) {
  out.clear();
  char name[256];
  if (!ReadHostName(name)) return false;
  out = ResolveName(name);
  return true;
}

std::uint32_t ResolveHostText(const char* text) {
  // Declared outside the if because text may point into it until the function returns.
  char name[256];
  if (text == nullptr || *text == '\0') {
    if (!ReadHostName(name)) return kBroadcastIPv4;
    text = name;
  }
  in_addr dotted{};
  if (inet_pton(AF_INET, text, &dotted) == 1) return ntohl(dotted.s_addr);
  const std::vector<std::uint32_t> resolved = ResolveName(text);
  return resolved.empty() ? kBroadcastIPv4 : resolved.front();
}

std::string FormatDottedIPv4(std::uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFFu, (address >> 8) & 0xFFu,
                address & 0xFFu);
  return text;
}

}  // namespace qo::wire
