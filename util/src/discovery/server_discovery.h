#pragma once
// One discovery run: a broadcast socket and a receive thread per own address, the probes of
// the wanted kinds, a listening window, and the answers that pass their kind's checks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "discovery_kinds.h"
#include "qoapi_hardwarecheck.h"

namespace qo::util {

// A run has room for this many sockets and threads; the lowest addresses take part.
inline constexpr std::size_t kMaxDiscoverySockets = 10;
inline constexpr std::uint32_t kAllDiscoveryKinds = 0xF;
inline constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFF;

struct DiscoveryKindPorts {
  std::vector<std::uint16_t> probePorts;
  std::uint16_t answerPort = 0;
};

// Where and how long a run looks. The default is the host's networks with the standard ports;
// tests point it at loopback addresses and ports of their own.
struct DiscoveryConfig {
  std::vector<std::uint32_t> bindAddresses;      // one socket each
  std::vector<std::uint32_t> ownAddresses;       // answers from these (and bind addresses) are dropped
  std::vector<std::uint32_t> probeDestinations;  // every probe goes to each
  std::array<DiscoveryKindPorts, kDiscoveryKindCount> ports;  // by row of kDiscoveryKinds
  std::uint32_t listenWindowMs = 0;
  std::uint32_t receivePollMs = 0;
  std::uint32_t writableWaitMs = 0;
};

// The host's broadcast-capable networks, all its addresses as own, the limited broadcast
// address, the standard ports and the Timing table.
DiscoveryConfig DefaultDiscoveryConfig();

// kind -> addresses, both ascending.
using DiscoveryMap = std::map<std::uint32_t, std::set<std::uint32_t>>;

class ServerDiscovery {
 public:
  explicit ServerDiscovery(DiscoveryConfig config);

  // One run; the answers from own addresses are left out.
  DiscoveryMap CollectDiscoveryResults(std::uint32_t kinds);

 private:
  void CollectOwnAddresses();
  bool RunDiscovery();
  void DiscoveryReceiveThread(int socket);
  void SendDiscoveryProbes(int socket);
  void ClassifyDiscoveryReply(const std::uint8_t* data, std::size_t length, std::uint32_t address,
                              std::uint16_t port);
  void AddResult(std::uint32_t kind, std::uint32_t address);
  bool HasResult(std::uint32_t kind, std::uint32_t address) const;

  const DiscoveryConfig config_;
  std::uint32_t kinds_ = 0;
  std::set<std::uint32_t> ownAddresses_;
  mutable std::mutex mutex_;  // guards results_
  DiscoveryMap results_;
};

// Writes the map into the record (zeroed first), ordered by kind then address, at most 50
// entries; returns the count.
std::uint32_t WriteDiscoveryResult(const DiscoveryMap& found, DiscoveryResult* result);

// The whole call: a mask without any of the four kinds means all of them.
bool DiscoverServer(DiscoveryResult* result, std::uint32_t kinds, const DiscoveryConfig& config);

}  // namespace qo::util
