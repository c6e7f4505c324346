/*
 * Finds the MAC address of a gateway by sending ARP requests from a test port and watching the
 * packets captured there. DutMacLookup::Find stores the query, starts the capture, then sends and
 * polls, while Receive parses incoming reports against that query and stores the first match. The
 * mutex guards the query and the answer, which the two share. There is one query slot, so lookups
 * on the same object must run one after another. The QoAPI functions use a single program-wide
 * lookup and the port access set by BindMacLookup.
 */
#include "qo/ports/dut_mac_lookup.h"

#include <algorithm>
#include <cstring>

namespace qo::ports {
namespace {

constexpr std::uint16_t kEtherTypeArp = 0x0806;
constexpr std::uint16_t kEtherTypeVlan = 0x8100;
constexpr std::size_t kEtherTypeAt = 12;
// A VLAN tag moves the EtherType from 12 to 16, and so the ARP body from 14 to 18.
constexpr std::size_t kVlanTagLength = 4;
constexpr std::size_t kArpBodyLength = 28;
// ARP body fields, from the body's start.
constexpr std::size_t kHardwareTypeAt = 0;
constexpr std::size_t kProtocolTypeAt = 2;
constexpr std::size_t kHardwareLengthAt = 4;
constexpr std::size_t kProtocolLengthAt = 5;
constexpr std::size_t kOperationAt = 6;
constexpr std::size_t kSenderMacAt = 8;
constexpr std::size_t kSenderIpAt = 14;
constexpr std::size_t kTargetMacAt = 18;
constexpr std::size_t kTargetIpAt = 24;
constexpr std::uint16_t kHardwareEthernet = 1;
constexpr std::uint16_t kProtocolIPv4 = 0x0800;
constexpr std::uint16_t kArpRequest = 1;
constexpr std::uint16_t kArpReply = 2;

std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value >> 8);
  bytes[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

template <std::size_t N>
bool Equals(std::span<const std::uint8_t> bytes, std::size_t at, const std::array<std::uint8_t, N>& value) {
  return std::equal(value.begin(), value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

std::vector<std::uint8_t> BuildArpRequest(const ArpQuery& query) {
  // The ARP body ends at 14 + 28 = 42, so kMinFrameLength must be at least that; the bytes behind
  // it are zero padding.
  std::vector<std::uint8_t> frame(kMinFrameLength, 0);
  std::fill_n(frame.begin(), 6, 0xFF);
  std::copy(query.portMac.begin(), query.portMac.end(), frame.begin() + 6);
  Put16(frame, kEtherTypeAt, kEtherTypeArp);
  const std::size_t body = kEtherTypeAt + 2;
  Put16(frame, body + kHardwareTypeAt, kHardwareEthernet);
  Put16(frame, body + kProtocolTypeAt, kProtocolIPv4);
  frame[body + kHardwareLengthAt] = 6;
  frame[body + kProtocolLengthAt] = 4;
  Put16(frame, body + kOperationAt, kArpRequest);
  std::copy(query.portMac.begin(), query.portMac.end(), frame.begin() + static_cast<std::ptrdiff_t>(body + kSenderMacAt));
  std::copy(query.portIp.begin(), query.portIp.end(), frame.begin() + static_cast<std::ptrdiff_t>(body + kSenderIpAt));
  // The target MAC stays zero: it is what the request asks for.
  std::copy(query.gateway.begin(), query.gateway.end(), frame.begin() + static_cast<std::ptrdiff_t>(body + kTargetIpAt));
  return frame;
}

// Gives the sender's MAC only for a report from the queried port that holds an ARP reply to this
// query. Anything else gives nullopt, so Find simply keeps waiting. Each size test must stay ahead
// of the reads it covers.
std::optional<MacAddress> ParseArpReply(std::span<const std::uint8_t> message, const ArpQuery& query) {
  if (message.size() < kReportFrameAt) return std::nullopt;
  if (U16(message, 0) != kCapturedPacketReport) return std::nullopt;
  if (U16(message, kReportChassisAt) != query.chassis || message[kReportSlotAt] != query.slot ||
      message[kReportPortAt] != query.port) {
    return std::nullopt;
  }
  const std::span<const std::uint8_t> frame = message.subspan(kReportFrameAt);
  if (frame.size() < kEtherTypeAt + 2) return std::nullopt;
  std::size_t typeAt = kEtherTypeAt;
  // Only one tag is skipped; a frame with a second tag fails the ARP test below.
  if (U16(frame, typeAt) == kEtherTypeVlan) {
    typeAt += kVlanTagLength;
    if (frame.size() < typeAt + 2) return std::nullopt;
  }
  if (U16(frame, typeAt) != kEtherTypeArp) return std::nullopt;
  const std::size_t body = typeAt + 2;
  if (frame.size() < body + kArpBodyLength) return std::nullopt;
  const std::span<const std::uint8_t> arp = frame.subspan(body, kArpBodyLength);
  if (U16(arp, kHardwareTypeAt) != kHardwareEthernet || U16(arp, kProtocolTypeAt) != kProtocolIPv4 ||
      arp[kHardwareLengthAt] != 6 || arp[kProtocolLengthAt] != 4 || U16(arp, kOperationAt) != kArpReply) {
    return std::nullopt;
  }
  // Addressed to the port, from the asked gateway.
  if (!Equals(frame, 0, query.portMac) || !Equals(arp, kSenderIpAt, query.gateway) ||
      !Equals(arp, kTargetIpAt, query.portIp) || !Equals(arp, kTargetMacAt, query.portMac)) {
    return std::nullopt;
  }
  MacAddress sender;
  std::copy_n(arp.begin() + kSenderMacAt, sender.size(), sender.begin());
  if (sender == MacAddress{} || (sender[0] & 1) != 0) return std::nullopt;  // no device has these
  return sender;
}

MacAddress DutMacLookup::Find(const ArpQuery& query, ArpPort& port) {
  {
    // The query is set and the old answer dropped before the capture starts, so an early report is
    // matched against the right query. The lock is released before the waits, or Receive could not
    // store anything.
    std::lock_guard lock(mutex_);
    asked_ = query;
    answer_.reset();
  }
  requestsSent_ = 0;
  const std::vector<std::uint8_t> request = BuildArpRequest(query);
  std::optional<MacAddress> found;
  if (port.StartCapture(query)) {
    const double repeat = Timing::kArpRepeat.Ms();
    const double giveUp = Timing::kArpGiveUp.Ms();
    // Polling no slower than the repeat interval keeps the requests on schedule.
    const double poll = std::min<double>(Timing::kArpPoll.Ms(), repeat);
    double waited = 0;
    double nextRequest = 0;
    // Time is the sum of the requested waits, not a clock reading. With a repeat of 1000, a limit
    // of 3000 and a poll of 100, requests go out at 0, 1000 and 2000. A failed send is not counted
    // and is tried again only at the next repeat.
    while (!found && waited < giveUp) {
      if (waited >= nextRequest) {
        if (port.SendFrame(query, request)) ++requestsSent_;
        nextRequest += repeat;
      }
      port.Wait(poll);
      waited += poll;
      found = Answer();
    }
    port.StopCapture(query);
  }
  std::lock_guard lock(mutex_);
  // From here on Receive drops reports, as no query is open.
  asked_.reset();
  return found.value_or(MacAddress{});
}

void DutMacLookup::Receive(const std::uint8_t* buffer, std::size_t length) {
  if (buffer == nullptr) return;
  std::lock_guard lock(mutex_);
  // The first valid answer stays until the next Find; later ones are ignored.
  if (!asked_ || answer_) return;
  answer_ = ParseArpReply(std::span<const std::uint8_t>(buffer, length), *asked_);
}

std::optional<MacAddress> DutMacLookup::Answer() {
  std::lock_guard lock(mutex_);
  return answer_;
}

namespace {

// Shared by both QoAPI functions: the receiver gets only a buffer, so this object is what links it
// to the waiting lookup.
DutMacLookup& ProgramLookup() {
  static DutMacLookup lookup;
  return lookup;
}

MacLookupBinding& Binding() {
  static MacLookupBinding binding;
  return binding;
}

}  // namespace

// Binding is not locked, so set it before lookups start.
void BindMacLookup(MacLookupBinding binding) { Binding() = std::move(binding); }

}  // namespace qo::ports

// Returns 0 when a MAC was found and 1 otherwise, with six zero bytes in result on failure. It
// blocks while Find waits.
std::uint32_t QoAPI_GetMAC(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port, std::uint32_t gateway,
                           std::uint8_t* result) {
  using namespace qo::ports;
  MacAddress mac{};
  const MacLookupBinding& binding = Binding();
  IPv4Address gatewayBytes;
  // Copies the address in memory order, so on a little-endian machine 0x04030201 becomes the bytes
  // 1, 2, 3, 4.
  std::memcpy(gatewayBytes.data(), &gateway, gatewayBytes.size());
  if (binding.query && binding.port != nullptr) {
    if (const std::optional<ArpQuery> query = binding.query(chassis, slot, port, gatewayBytes)) {
      mac = ProgramLookup().Find(*query, *binding.port);
    }
  }
  if (result != nullptr) std::copy(mac.begin(), mac.end(), result);
  return mac == MacAddress{} ? 1 : 0;
}

void QoAPI_GetMAC_Receiver(const std::uint8_t* buffer, std::size_t length) {
  qo::ports::ProgramLookup().Receive(buffer, length);
}
