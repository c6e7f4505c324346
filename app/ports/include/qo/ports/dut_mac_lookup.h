#pragma once
// The DUT MAC look-up through a test port: the port captures what it receives, sends an ARP
// request for the gateway from its own MAC and IPv4 address (NIC-mode send), repeats it until
// a reply arrives or the time is up, and stops the capture. The receive callback hands every
// server message to Receive; only an ARP reply captured on the asked port, from the asked
// gateway and to the port's own addresses, is taken.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "qo/platform/timing.h"

namespace qo::ports {

using MacAddress = std::array<std::uint8_t, 6>;
using IPv4Address = std::array<std::uint8_t, 4>;

namespace Timing {
using qo::platform::TimingConstant;
// The ARP request goes out again this often while no reply has come.
inline constexpr TimingConstant kArpRepeat{"ArpRepeat", 500};
// No reply by then: the device is taken as silent.
inline constexpr TimingConstant kArpGiveUp{"ArpGiveUp", 2000};
// The pumped wait between two looks for a reply.
inline constexpr TimingConstant kArpPoll{"ArpPoll", 20};
}  // namespace Timing

struct ArpQuery {
  std::uint16_t chassis = 0;
  std::uint8_t slot = 0;
  std::uint8_t port = 0;
  MacAddress portMac{};
  IPv4Address portIp{};
  IPv4Address gateway{};
};

// Server message layout of a captured-packet report: the header's address, the frame.
inline constexpr std::uint16_t kCapturedPacketReport = 0x0200;
inline constexpr std::size_t kReportChassisAt = 20;
inline constexpr std::size_t kReportSlotAt = 22;
inline constexpr std::size_t kReportPortAt = 23;
inline constexpr std::size_t kReportFrameAt = 40;
// An Ethernet frame's shortest length without its check sequence.
inline constexpr std::size_t kMinFrameLength = 60;

// Who-has gateway, tell the port: broadcast, from the port's MAC, padded to 60 bytes.
std::vector<std::uint8_t> BuildArpRequest(const ArpQuery& query);
// The gateway's MAC when the message is a captured-packet report of the query's port that
// holds an ARP reply (optionally VLAN-tagged) from the gateway to the port.
std::optional<MacAddress> ParseArpReply(std::span<const std::uint8_t> message, const ArpQuery& query);

// What the look-up needs of the chassis; each call reports whether the library accepted it.
class ArpPort {
 public:
  virtual ~ArpPort() = default;
  virtual bool StartCapture(const ArpQuery& query) = 0;
  virtual bool SendFrame(const ArpQuery& query, std::span<const std::uint8_t> frame) = 0;
  virtual void StopCapture(const ArpQuery& query) = 0;
  // A wait that keeps the caller's events (and the receive callback's deliveries) flowing.
  virtual void Wait(double ms) = 0;
};

class DutMacLookup {
 public:
  // The gateway's MAC, or all zero when none answered in time. GUI thread; one at a time.
  MacAddress Find(const ArpQuery& query, ArpPort& port);
  // Any thread: a received server message, read only during the call.
  void Receive(const std::uint8_t* buffer, std::size_t length);
  // Requests sent by the last Find.
  int RequestsSent() const { return requestsSent_; }

 private:
  std::optional<MacAddress> Answer();

  mutable std::mutex mutex_;
  std::optional<ArpQuery> asked_;     // guarded by mutex_
  std::optional<MacAddress> answer_;  // guarded by mutex_
  int requestsSent_ = 0;
};

// What the program's look-up uses: the port's own addresses for a query (nothing when the
// port cannot ask, e.g. it has no IPv4 address) and the chassis through which it asks.
struct MacLookupBinding {
  std::function<std::optional<ArpQuery>(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                        const IPv4Address& gateway)>
      query;
  ArpPort* port = nullptr;
};
// Replaces the binding (an empty one ends the look-ups). GUI thread.
void BindMacLookup(MacLookupBinding binding);

}  // namespace qo::ports

// The look-up as the protocol grid calls it: the gateway's four bytes as stored; the result's
// six bytes stay all zero when no device answered. Returns 0 when found, 1 otherwise.
std::uint32_t QoAPI_GetMAC(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port, std::uint32_t gateway,
                           std::uint8_t* result);
// Every received server message while the look-up may run; any thread.
void QoAPI_GetMAC_Receiver(const std::uint8_t* buffer, std::size_t length);
