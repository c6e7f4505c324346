/*
 * Pins down the discovery datagrams and the address rules around them. The builders write probes
 * into a caller's buffer, and the reply checks accept the same layout, so the tests turn a probe
 * into an answer by changing single bytes. A device datagram also carries a CRC, which must be
 * computed again after a change to the bytes it covers; that CRC is compared with a second
 * implementation. The interface filters run on made-up lists, while the last two tests ask the
 * host itself and depend on its loopback interface and resolver.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "qo/wire/crc16.h"
#include "qo/wire/discovery.h"
#include "qo/wire/local_addresses.h"

namespace qo::wire {
namespace {

TEST(DiscoveryDatagrams, ServerInfoProbesGoldenBytes) {
  const std::array<std::uint8_t, 22> qoServer = {'Q', 'o', 'S', 'e', 'r', 'v', 'e', 'r', 1, 0, 0,
                                                 0,   0,   0,   0,   0,   4,   0,   0,   0, 0, 0};
  // The shorter name is padded with zeros to eight bytes, so both probes have the same layout. The
  // last four bytes hold the ports in an answer and are zero in a probe.
  const std::array<std::uint8_t, 22> tolvik = {'T', 'o', 'l', 'v', 'i', 'k', 0, 0, 1, 0, 0,
                                               0,   0,   0,   0,   0,   4,   0, 0, 0, 0, 0};
  std::array<std::uint8_t, 22> buffer;
  // The filler makes a byte that the builder leaves unwritten show up, even where zero is
  // expected.
  buffer.fill(0xAA);
  EXPECT_EQ(BuildQoServerProbe(buffer.data()), 22u);
  EXPECT_EQ(buffer, qoServer);
  buffer.fill(0xAA);
  EXPECT_EQ(BuildTolvikProbe(buffer.data()), 22u);
  EXPECT_EQ(buffer, tolvik);
}

TEST(DiscoveryDatagrams, DeviceProbeGoldenBytes) {
  std::array<std::uint8_t, 192> packet;
  packet.fill(0xAA);
  EXPECT_EQ(BuildDeviceProbe(packet.data()), 192u);
  // Bytes 28 and 29 are the CRC over the 28 bytes before them, high byte first. The remaining 162
  // bytes are zero.
  const std::uint8_t head[30] = {'k', 'o', 'r', 'v', 'a', 'n', 'e', 0x20, 0, 0xFA, 0, 0, 0, 0, 0xCC,
                                 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xE0, 0x2A};
  EXPECT_TRUE(std::equal(head, head + 30, packet.begin()));
  EXPECT_TRUE(std::all_of(packet.begin() + 30, packet.end(), [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(CheckDiscoveryCrc(packet.data()), 0);
  // A probe passes as a reply because the check looks at length, maker word and CRC, none of which
  // tells the direction.
  EXPECT_TRUE(IsDeviceReply(packet.data(), packet.size()));
}

TEST(DiscoveryDatagrams, ReplyChecksLookAtLengthNameAndCrc) {
  std::vector<std::uint8_t> server(22);
  BuildQoServerProbe(server.data());
  server[18] = 0x88;  // ports of an answer: 5000 and 5001, little-endian
  server[19] = 0x13;
  server[20] = 0x89;
  server[21] = 0x13;
  EXPECT_TRUE(IsQoServerReply(server.data(), 22));
  EXPECT_FALSE(IsTolvikReply(server.data(), 22));
  EXPECT_EQ(ReadServerInfoPorts(server.data()).command, 5000);
  EXPECT_EQ(ReadServerInfoPorts(server.data()).receive, 5001);
  std::vector<std::uint8_t> longer(server);
  longer.push_back(0);
  // The length must be exactly 22: one byte more or less is refused even when the content is
  // right.
  EXPECT_FALSE(IsQoServerReply(longer.data(), 23));
  EXPECT_FALSE(IsQoServerReply(server.data(), 21));
  // The comparison covers the last letter of the name and minds its case.
  server[7] = 'R';
  EXPECT_FALSE(IsQoServerReply(server.data(), 22));

  std::vector<std::uint8_t> tolvik(22);
  BuildTolvikProbe(tolvik.data());
  tolvik[6] = 'X';  // only "Tolvik" itself is compared
  EXPECT_TRUE(IsTolvikReply(tolvik.data(), 22));
  EXPECT_FALSE(IsQoServerReply(tolvik.data(), 22));

  std::vector<std::uint8_t> device(192);
  BuildDeviceProbe(device.data());
  // Any content of bytes 7..27 is fine while the CRC covers it.
  device[20] = 0x55;
  // Byte 20 was changed but the stored CRC was not, so the check no longer returns 0 and has bit
  // 15 set.
  EXPECT_NE(CheckDiscoveryCrc(device.data()) & 0x8000, 0);
  EXPECT_FALSE(IsDeviceReply(device.data(), 192));
  // The CRC covers bytes 0 to 27 and is stored right behind them, high byte first, unlike the
  // little-endian ports of the server answers.
  const std::uint16_t crc = CalcCRC16(device.data(), 28);
  device[28] = static_cast<std::uint8_t>(crc >> 8);
  device[29] = static_cast<std::uint8_t>(crc);
  EXPECT_TRUE(IsDeviceReply(device.data(), 192));
  EXPECT_FALSE(IsDeviceReply(device.data(), 191));
  device[1] = 'O';
  EXPECT_FALSE(IsDeviceReply(device.data(), 192)) << "maker word";
}

TEST(Crc16, MatchesTheNibbleFormOnEveryByte) {
  // The nibble-wise form of the same CRC, written out independently.
  auto nibbleCrc = [](const std::vector<std::uint8_t>& data) {
    std::uint16_t table[16];
    // Plain multiplication gives the right table entries because the shifted copies of a four-bit
    // value never overlap in 0x1021, so nothing carries. For 15 the result is 0xF1EF.
    for (unsigned i = 0; i < 16; ++i) table[i] = static_cast<std::uint16_t>(i * 0x1021u);
    unsigned crc = 0;
    for (const std::uint8_t byte : data) {
      for (const unsigned nibble : {static_cast<unsigned>(byte >> 4), static_cast<unsigned>(byte & 0xF)}) {
        // The top four bits of the CRC, combined with the next data nibble, select the table
        // entry. The high nibble of each byte goes first.
        crc = ((crc << 4) & 0xFFFFu) ^ table[(crc >> 12) ^ nibble];
      }
    }
    return static_cast<std::uint16_t>(crc);
  };
  std::vector<std::uint8_t> data;
  for (unsigned i = 0; i < 256; ++i) {
    // 37 is odd, so the 256 steps produce each byte value exactly once. The comparison after each
    // step covers all lengths from 1 to 256.
    data.push_back(static_cast<std::uint8_t>(i * 37 + 11));
    EXPECT_EQ(CalcCRC16(data.data(), data.size()), nibbleCrc(data)) << i;
  }
  const std::uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  // 0x31C3 is the well-known check value of CRC-16/XMODEM for these nine digits.
  EXPECT_EQ(CalcCRC16(check, sizeof check), 0x31C3);
}

TEST(LocalAddresses, FiltersByInterfaceState) {
  // Addresses are numbers with the first octet in the highest byte, so 0x0A000005 is 10.0.0.5. The
  // three flags are up, loopback and broadcast.
  const std::vector<LocalIPv4Address> all = {
      {0x7F000001, "lo", true, true, false},
      {0x0A000005, "eth0", true, false, true},
      {0x0A010005, "eth1", false, false, true},  // down
      {0xC0A80005, "tun0", true, false, false},  // point-to-point, no broadcast
  };
  EXPECT_EQ(BroadcastSourceAddresses(all), (std::vector<std::uint32_t>{0x0A000005}));
  // The point-to-point address counts as reachable although it cannot serve as a broadcast source.
  // Loopback and interfaces that are down appear in neither list.
  EXPECT_EQ(ReachableAddresses(all), (std::vector<std::uint32_t>{0x0A000005, 0xC0A80005}));
  EXPECT_EQ(FormatDottedIPv4(0x0A000005), "10.0.0.5");
}

TEST(LocalAddresses, ProbeSourcesPutTheNetworkFirstAndLoopbackLast) {
  const LocalIPv4Address lo{0x7F000001, "lo", true, true, false};
  const LocalIPv4Address eth0{0xC0000202, "eth0", true, false, true};
  const LocalIPv4Address eth1{0xC6120001, "eth1", true, false, true};
  const LocalIPv4Address eth1Down{0xC6120001, "eth1", false, false, true};
  const LocalIPv4Address eth0Alias{0xC0000203, "eth0", true, false, true};
  struct Case {
    const char* name;
    std::vector<LocalIPv4Address> interfaces;
    std::vector<std::uint32_t> expected;
  };
  // Interfaces that are up keep the order of the list, and loopback moves to the end wherever it
  // stood. Duplicates are dropped by address and not by name, so eth0 and its alias both stay
  // while the second listing of eth0 goes. With nothing up the result is empty, without even
  // loopback.
  const Case cases[] = {
      {"loopback only", {lo}, {0x7F000001}},
      {"one interface, listed after loopback", {lo, eth0}, {0xC0000202, 0x7F000001}},
      {"two interfaces, in the system's order", {eth1, lo, eth0}, {0xC6120001, 0xC0000202, 0x7F000001}},
      {"two interfaces, one down", {lo, eth1Down, eth0}, {0xC0000202, 0x7F000001}},
      {"two addresses on one interface, one listed twice", {eth0, eth0Alias, eth0, lo}, {0xC0000202, 0xC0000203, 0x7F000001}},
      {"no interface up", {LocalIPv4Address{0x7F000001, "lo", false, true, false}, eth1Down}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ProbeSourceAddresses(c.interfaces), c.expected) << c.name;
}

TEST(LocalAddresses, HostListsItsLoopback) {
  std::vector<LocalIPv4Address> all;
  ASSERT_TRUE(ListLocalIPv4Addresses(all));
  const auto lo = std::find_if(all.begin(), all.end(), [](const auto& a) { return a.address == 0x7F000001; });
  // An assertion, because the iterator is dereferenced next.
  ASSERT_NE(lo, all.end());
  EXPECT_TRUE(lo->loopback);
  EXPECT_TRUE(lo->up);
}

TEST(HostTexts, ResolveByTheConnectionRules) {
  struct Case {
    const char* text;
    std::uint32_t expected;
  };
  // A name that cannot be resolved yields the same value as the literal broadcast address, so a
  // caller cannot tell the two apart. The .invalid domain is reserved and never resolves.
  const Case cases[] = {
      {"10.1.2.3", 0x0A010203},
      {"255.255.255.255", kBroadcastIPv4},
      {"localhost", 0x7F000001},
      {"no-such-host.invalid", kBroadcastIPv4},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveHostText(c.text), c.expected) << c.text;
  // No text: the first address of the host's own name (the broadcast address when none).
  std::vector<std::uint32_t> own;
  ASSERT_TRUE(HostNameIPv4Addresses(own));
  // The host's own addresses differ between machines, so the expected value is worked out at run
  // time.
  const std::uint32_t expected = own.empty() ? kBroadcastIPv4 : own.front();
  EXPECT_EQ(ResolveHostText(""), expected);
  EXPECT_EQ(ResolveHostText(nullptr), expected);
  // Each address once, whatever socket types the resolver lists it for.
  for (std::size_t i = 0; i < own.size(); ++i) {
    for (std::size_t j = i + 1; j < own.size(); ++j) EXPECT_NE(own[i], own[j]);
  }
}

}  // namespace
}  // namespace qo::wire
