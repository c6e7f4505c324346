#pragma once
// The chassis model without sockets, on a clock the test moves, with the device under test
// between its ports; and the commands a client sends it, built from the protocol by hand.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "chassis_model.h"
#include "qo/platform/timing.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/protocol.h"
#include "raw_client.h"

namespace qoemu::test {

using Bytes = std::vector<std::uint8_t>;

// Collects what the model sends, in order; timers run when the clock passes them.
class ModelClock final : public Outbox {
 public:
  struct Sent {
    std::uint16_t client;
    bool reply;
    Packet packet;
  };

  void Reply(std::uint16_t clientId, std::uint16_t, PortAddress, Packet packet) override {
    sent.push_back({clientId, true, std::move(packet)});
  }
  void Report(std::uint16_t clientId, Packet packet) override { sent.push_back({clientId, false, std::move(packet)}); }
  void ReportToAll(Packet packet) override { sent.push_back({0, false, std::move(packet)}); }
  void After(std::uint32_t ms, std::function<void()> task) override { timers.emplace(now + ms, std::move(task)); }
  std::uint64_t NowMs() const override { return now; }

  // Moves the clock on by `ms`, running every timer that falls due, in time order.
  void Advance(std::uint64_t ms) {
    const std::uint64_t end = now + ms;
    while (!timers.empty() && timers.begin()->first <= end) {
      const auto due = timers.begin();
      now = std::max(now, due->first);
      auto task = std::move(due->second);
      timers.erase(due);
      task();
    }
    now = end;
  }

  std::vector<Packet> Reports(std::uint16_t id) const { return Matching(false, id); }
  std::vector<Packet> Replies(std::uint16_t id) const { return Matching(true, id); }

  std::uint64_t now = 1000000;
  std::multimap<std::uint64_t, std::function<void()>> timers;
  std::vector<Sent> sent;

 private:
  std::vector<Packet> Matching(bool reply, std::uint16_t id) const {
    std::vector<Packet> out;
    for (const auto& s : sent) {
      if (s.reply == reply && qo::wire::GetU16BE(s.packet.data()) == id) out.push_back(s.packet);
    }
    return out;
  }
};

inline constexpr std::uint16_t kClient = 1;
inline constexpr PortAddress kController{1, 1, 1};
// Kd487 ports at 1G on the device.
inline constexpr PortAddress kA{1, 2, 1};
inline constexpr PortAddress kB{1, 2, 2};
inline constexpr PortAddress kC{1, 2, 3};
// Kd467 ports at 1G on the device.
inline constexpr PortAddress kKd467{1, 3, 1};
inline constexpr PortAddress kKd467Second{1, 3, 2};
// A Kd667 port at 10G on the device.
inline constexpr PortAddress kTenGig{1, 4, 1};
// Kd487 ports cabled to each other.
inline constexpr PortAddress kCabled{1, 5, 1};
inline constexpr PortAddress kCabledPeer{1, 5, 2};

inline MacAddress MacOf(PortAddress p) { return {0x02, 0x00, 0x00, 0x00, p.slot, p.port}; }
inline std::array<std::uint8_t, 4> Ipv4Of(PortAddress p) { return {10, 0, p.slot, p.port}; }
inline std::array<std::uint8_t, 16> Ipv6Of(PortAddress p) {
  return {0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0, p.slot, 0, p.port};
}

// The IPv4 header checksum, written here from its definition.
inline std::uint16_t HeaderChecksum(const std::uint8_t* header, std::size_t length) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i + 1 < length; i += 2) sum += (header[i] << 8) | header[i + 1];
  while (sum > 0xFFFF) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum);
}

inline Bytes Ethernet(const MacAddress& to, const MacAddress& from, std::uint16_t type) {
  Bytes b(to.begin(), to.end());
  b.insert(b.end(), from.begin(), from.end());
  b.push_back(static_cast<std::uint8_t>(type >> 8));
  b.push_back(static_cast<std::uint8_t>(type));
  return b;
}

// Ethernet, IPv4 and UDP headers of a test frame of `frameLength` bytes without the check
// sequence, as the program's frame builder lays them out.
inline Bytes Ipv4UdpHeader(const MacAddress& to, const MacAddress& from, std::array<std::uint8_t, 4> source,
                           std::array<std::uint8_t, 4> destination, std::uint8_t ttl, std::uint16_t frameLength,
                           bool rightChecksum = true) {
  Bytes b = Ethernet(to, from, 0x0800);
  const std::uint16_t total = static_cast<std::uint16_t>(frameLength - 14);
  const std::uint8_t ip[20] = {0x45, 0, static_cast<std::uint8_t>(total >> 8), static_cast<std::uint8_t>(total), 0, 0, 0, 0,
                               ttl, 17, 0, 0, source[0], source[1], source[2], source[3], destination[0],
                               destination[1], destination[2], destination[3]};
  b.insert(b.end(), std::begin(ip), std::end(ip));
  const std::uint16_t checksum = static_cast<std::uint16_t>(HeaderChecksum(b.data() + 14, 20) + (rightChecksum ? 0 : 1));
  b[24] = static_cast<std::uint8_t>(checksum >> 8);
  b[25] = static_cast<std::uint8_t>(checksum);
  const std::uint16_t udp = static_cast<std::uint16_t>(total - 20);
  const std::uint8_t udpHeader[8] = {0x04, 0x00, 0x04, 0x00, static_cast<std::uint8_t>(udp >> 8), static_cast<std::uint8_t>(udp), 0, 0};
  b.insert(b.end(), std::begin(udpHeader), std::end(udpHeader));
  return b;
}

// Ethernet and IPv6 headers with no next header and 46 bytes of payload.
inline Bytes Ipv6Header(const MacAddress& to, const MacAddress& from, const std::array<std::uint8_t, 16>& source,
                        const std::array<std::uint8_t, 16>& destination, std::uint8_t hopLimit) {
  Bytes b = Ethernet(to, from, 0x86DD);
  const std::uint8_t fixed[8] = {0x60, 0, 0, 0, 0x00, 0x2E, 0x3B, hopLimit};
  b.insert(b.end(), std::begin(fixed), std::end(fixed));
  b.insert(b.end(), source.begin(), source.end());
  b.insert(b.end(), destination.begin(), destination.end());
  return b;
}

struct EntrySpec {
  std::uint32_t index = 0;
  std::uint16_t length = 60;
  std::uint32_t gap_bits = 96;  // 12 bytes: the line rate
  std::uint16_t next = 0;
  std::uint16_t tag = 0;
  Bytes header;
  std::uint16_t payload_control = 0;
};

// A transmit entry as the library lays it out: 162 bytes of descriptor and the template.
inline Packet TxEntryPacket(PortAddress port, const EntrySpec& e) {
  Packet p = ModuleCommand(0x03, 1, port.chassis, port.slot, port.port, 162 + e.header.size());
  qo::wire::PutU32BE(p.data() + 24, e.index);
  qo::wire::PutU32BE(p.data() + 28, e.gap_bits);
  qo::wire::PutU32BE(p.data() + 32, e.gap_bits);
  qo::wire::PutU32BE(p.data() + 36, 1);
  qo::wire::PutU16BE(p.data() + 46, e.payload_control);
  qo::wire::PutU16BE(p.data() + 58, e.length);
  qo::wire::PutU16BE(p.data() + 60, e.next);
  qo::wire::PutU16BE(p.data() + 64, e.tag);
  qo::wire::PutU16BE(p.data() + 98, static_cast<std::uint16_t>(e.header.size()));
  std::copy(e.header.begin(), e.header.end(), p.begin() + 162);
  return p;
}

inline Packet StartTxPacket(PortAddress port, std::uint64_t frames, bool atOnce) {
  Packet p = ModuleCommand(0x04, 0, port.chassis, port.slot, port.port, 46);
  qo::wire::PutU64BE(p.data() + 28, frames);
  qo::wire::PutU16BE(p.data() + 42, atOnce ? 1 : 0);
  return p;
}

// The chassis-wide start of the slot-1 controller: bit slot x 4 + port - 9 of a u32 at 28.
inline Packet GlobalStartPacket(const std::vector<PortAddress>& ports) {
  Packet p = ModuleCommand(0xA1, 1, kController.chassis, kController.slot, kController.port, 32);
  std::uint32_t mask = 0;
  for (const auto& a : ports) mask |= 1u << (a.slot * 4 + a.port - 9);
  qo::wire::PutU32BE(p.data() + 28, mask);
  return p;
}

// One address-resolution packet: entries of 58 bytes from 32 (MAC, 8 bytes, IPv4, gateway,
// IPv6, gateway, prefixes, flags).
inline Packet AutoArpPacket(PortAddress port, std::uint16_t first, const std::vector<PortAddress>& owners,
                            std::uint32_t seq = 0) {
  Packet p = ModuleCommand(0x21, 0, port.chassis, port.slot, port.port, 1426, seq);
  p[24] = 1;
  p[25] = 1;
  p[27] = 1;
  qo::wire::PutU16BE(p.data() + 28, first);
  qo::wire::PutU16BE(p.data() + 30, static_cast<std::uint16_t>(owners.size()));
  for (std::size_t i = 0; i < owners.size(); ++i) {
    std::uint8_t* e = p.data() + 32 + 58 * i;
    const auto mac = MacOf(owners[i]);
    const auto v4 = Ipv4Of(owners[i]);
    const auto v6 = Ipv6Of(owners[i]);
    std::copy(mac.begin(), mac.end(), e);
    std::fill(e + 6, e + 14, 0xFF);
    std::copy(v4.begin(), v4.end(), e + 14);
    std::copy(v6.begin(), v6.end(), e + 22);
    e[54] = 24;
    e[55] = 64;
    qo::wire::PutU16BE(e + 56, 0x8801);
  }
  return p;
}

// A chassis of ports on the device and one cabled pair, all held by kClient.
class DeviceModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qo::platform::SetTimeScale(1.0);
    ChassisConfig config = MakeChassis(1, 49, {{2, 54, 4}, {3, 53, 2}, {4, 88, 2}, {5, 54, 2}});
    for (auto& p : config.ports) {
      p.owner = kClient;
      if (p.address == kCabled) p.peer = kCabledPeer;
      if (p.address == kCabledPeer) p.peer = kCabled;
    }
    model_ = std::make_unique<ChassisModel>(config);
  }

  void Send(Packet packet) {
    if (packet.size() < qo::wire::kMinSendSize) packet.resize(qo::wire::kMinSendSize, 0);
    qo::wire::FinalizeForSend(packet.data(), static_cast<std::uint32_t>(packet.size()));
    model_->HandlePortCommand(kClient, packet, clock_);
  }
  void Command(std::uint16_t command, PortAddress port, std::uint16_t subcommand = 0) {
    Send(ModuleCommand(command, subcommand, port.chassis, port.slot, port.port));
  }
  void Apply(const DeviceSettings& settings) {
    std::string error;
    ASSERT_TRUE(model_->device().Apply(settings, &error)) << error;
  }
  // The port answers address resolution for its own MAC, IPv4 and IPv6 addresses.
  void Teach(PortAddress port) { Send(AutoArpPacket(port, 0, {port})); }
  void SetStreamBase(PortAddress port, std::uint32_t base) {
    Packet p = ModuleCommand(0x2B, 0, port.chassis, port.slot, port.port, 680);
    qo::wire::PutU32BE(p.data() + 24, base);
    Send(p);
  }
  // The port as it is now: running transmissions brought up to the clock first.
  PortState& Port(PortAddress address) {
    model_->AdvanceTraffic(clock_.now);
    return *model_->Find(address);
  }

  std::unique_ptr<ChassisModel> model_;
  ModelClock clock_;
};

}  // namespace qoemu::test
