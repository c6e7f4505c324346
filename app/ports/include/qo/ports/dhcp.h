#pragma once
// The port settings page's DHCP client: the DISCOVER and REQUEST frames sent out of a test
// port, the parser of the replies the port captures, and one port's exchange.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "qo/model/address.h"

namespace qo::ports {

inline constexpr std::size_t kDhcpDiscoverLength = 312;
inline constexpr std::size_t kDhcpRequestLength = 321;
inline constexpr std::size_t kBootpOffsetInFrame = 42;  // the BOOTP message in our own frames

// DhcpState bits.
inline constexpr std::uint8_t kDhcpDiscoverSent = 1;
inline constexpr std::uint8_t kDhcpOfferTaken = 2;
inline constexpr std::uint8_t kDhcpRequestSent = 4;
inline constexpr std::uint8_t kDhcpAckTaken = 8;
inline constexpr std::uint8_t kDhcpComplete = 15;

std::vector<std::uint8_t> BuildDhcpDiscover(const model::MacAddr& smac, std::uint32_t xid);
std::vector<std::uint8_t> BuildDhcpRequest(const model::MacAddr& smac, std::uint32_t xid,
                                           const model::IPv4Addr& requested, const model::IPv4Addr& server);

enum class DhcpMessageKind : std::uint8_t { None = 0, Offer = 2, Ack = 5, Nak = 6 };

struct DhcpReply {
  std::uint32_t xid = 0;
  model::MacAddr chaddr;
  DhcpMessageKind kind = DhcpMessageKind::None;
  model::IPv4Addr address;  // option 50, else yiaddr
  model::IPv4Addr mask;
  model::IPv4Addr router;
  model::IPv4Addr dns;
  model::IPv4Addr server;  // option 54; 0.0.0.0 when absent
  std::uint32_t leaseSeconds = 0;
};

// Reads the reply whose BOOTP message starts at `bootpOffset` of the captured frame. The UDP
// header, the BOOTP message and every option must lie within the frame and within the UDP
// length, which must leave room for the options (at least 248); otherwise nothing, with the
// reason in `why`.
std::optional<DhcpReply> ParseDhcpReply(std::span<const std::uint8_t> frame, std::size_t bootpOffset,
                                        std::string* why = nullptr);

// What a reply did to the exchange.
enum class DhcpReplyOutcome : std::uint8_t {
  Ignored,      // already complete, not ours, or a kind we do not act on
  RequestSent,  // the first OFFER: a REQUEST went out
  Acked,        // the lease is taken
};

// One port's exchange during one run. The worker thread sends DISCOVERs and waits; the GUI
// thread hands in the replies. The state bits change atomically.
class DhcpPortExchange {
 public:
  using FrameSender = std::function<void(std::span<const std::uint8_t>)>;
  DhcpPortExchange(const model::MacAddr& smac, std::uint32_t xid, FrameSender send);

  // Builds a DISCOVER, sets the DISCOVER bit and sends it.
  void SendDiscover();
  // A reply counts only when its xid and chaddr are ours; only the first OFFER gets a REQUEST,
  // and an ACK naming a server must name that OFFER's.
  DhcpReplyOutcome TakeReply(const DhcpReply& reply);

  std::uint8_t State() const { return state_.load(); }
  bool Complete() const { return State() == kDhcpComplete; }
  std::uint32_t Xid() const { return xid_; }
  // The ACK's values, valid once Complete().
  const DhcpReply& Lease() const { return lease_; }

 private:
  model::MacAddr smac_;
  std::uint32_t xid_;
  FrameSender send_;
  std::atomic<std::uint8_t> state_{0};
  std::optional<model::IPv4Addr> offerServer_;
  DhcpReply lease_;
};

// Time as the exchange sees it: a real clock or a test's fake one.
class DhcpClock {
 public:
  virtual ~DhcpClock() = default;
  virtual std::int64_t NowMs() = 0;
  // Waits about `ms`, letting replies come in meanwhile.
  virtual void WaitMs(int ms) = 0;
};

struct DhcpTimings {
  int attempts = 3;
  int replyWaitMs = 1500;
  int pollMs = 20;
};

// The worker's part for one port: up to `attempts` DISCOVERs, each only while no reply was
// taken, each followed by a wait in `pollMs` steps until the exchange completes or
// `replyWaitMs` pass. Returns whether the exchange completed.
bool RunDhcpDiscovery(DhcpPortExchange& exchange, DhcpClock& clock, const DhcpTimings& timings);

// A nonzero transaction id from the given random source.
std::uint32_t NonzeroXid(const std::function<std::uint32_t()>& random);

}  // namespace qo::ports
