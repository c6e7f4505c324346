/*
 * Runs DiscoverServer against fake devices on loopback addresses and compares the whole 254-byte
 * record it fills. Rig reserves the ports, points the configuration at them and owns the devices.
 * A test changes Config and adds devices first, then calls Run, and reads the probe counts after
 * Run has stopped the devices. The last tests need no devices: they check the record writer, the
 * default configuration and the exported entry point.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fake_devices.h"
#include "qo/platform/clock.h"
#include "qo/wire/crc16.h"
#include "qo/wire/discovery.h"
#include "qoapi_hardwarecheck.h"
#include "server_discovery.h"
#include "timing.h"

namespace qo::util {
namespace {

using testing::BoundSocket;
using testing::FakeDevice;
using testing::FakeDeviceSpec;
using testing::Loopback;

// A run that has sockets listens for at least this long, so the value sets the pace of the tests.
constexpr std::uint32_t kListenWindowMs = 250;

std::vector<std::uint8_t> QoServerReply() {
  std::vector<std::uint8_t> reply(qo::wire::kServerInfoSize);
  qo::wire::BuildQoServerProbe(reply.data());
  // Port 5000 is 0x1388, stored low byte first.
  reply[18] = 0x88;  // a real answer carries its TCP ports
  reply[19] = 0x13;
  return reply;
}

std::vector<std::uint8_t> TolvikReply() {
  std::vector<std::uint8_t> reply(qo::wire::kServerInfoSize);
  qo::wire::BuildTolvikProbe(reply.data());
  return reply;
}

// A device answer with its own content in bytes 7..27, covered by a correct CRC.
std::vector<std::uint8_t> DeviceReply() {
  std::vector<std::uint8_t> reply(qo::wire::kDeviceDiscoverySize);
  qo::wire::BuildDeviceProbe(reply.data());
  reply[16] = 0x42;
  reply[27] = 0x99;
  // The checksum covers bytes 0 to 27, so it has to be computed after the edits above. It is
  // stored high byte first in bytes 28 and 29.
  const std::uint16_t crc = qo::wire::CalcCRC16(reply.data(), 28);
  reply[28] = static_cast<std::uint8_t>(crc >> 8);
  reply[29] = static_cast<std::uint8_t>(crc);
  return reply;
}

// Discovery pointed at loopback addresses 127.<net>.x.y with ports of its own: the kinds' ports
// are reserved on 127.<net>.0.254; the run binds to 127.<net>.0.1 unless told otherwise.
class Rig {
 public:
  // `net` is the second part of every address in the rig; different values keep the datagrams of
  // different tests apart.
  explicit Rig(std::uint8_t net) : net_(net) {
    // Port 0 lets the system pick a free port. The sockets stay open as long as the rig does, so
    // the chosen numbers stay reserved.
    for (auto& holder : holders_) holder = std::make_unique<BoundSocket>(Address(0, 254), 0);
    config_.bindAddresses = {Address(0, 1)};
    // Kind 1 is probed on three ports, but an answer counts only when it comes from the first.
    config_.ports[0] = {{Port(0), Port(1), Port(2)}, Port(0)};
    config_.ports[1] = {{Port(3)}, Port(3)};
    config_.ports[2] = {{Port(4)}, Port(4)};
    config_.ports[3] = {{Port(5)}, Port(5)};
    config_.listenWindowMs = kListenWindowMs;
    config_.receivePollMs = timing::kDiscoveryReceivePoll.designMs;
    config_.writableWaitMs = timing::kDiscoveryWritableWait.designMs;
  }

  std::uint32_t Address(std::uint8_t c, std::uint8_t d) const { return Loopback(net_, c, d); }
  // Kind-1 probe ports 0..2 (answers from 0), kind 2: 3, kind 4: 4, kind 8: 5.
  std::uint16_t Port(int i) const { return holders_[static_cast<std::size_t>(i)]->Port(); }
  // Gives an index for Port(), not a port number. A value other than 1, 2 or 4 is taken as kind 8.
  static int AnswerPortOf(std::uint32_t kind) { return kind == 1 ? 0 : kind == 2 ? 3 : kind == 4 ? 4 : 5; }

  // An answerPort of 0 means that the device answers from the port it listens on. The returned
  // reference stays valid as more devices are added, because the vector holds pointers.
  FakeDevice& Add(std::uint32_t address, std::uint16_t listenPort, std::vector<std::uint8_t> reply,
                  std::uint16_t answerPort = 0) {
    devices_.push_back(std::make_unique<FakeDevice>(FakeDeviceSpec{address, listenPort, answerPort, std::move(reply)}));
    // Each call adds a destination, even for an address already listed, so two fakes on one
    // address double the probes sent there.
    config_.probeDestinations.push_back(address);
    return *devices_.back();
  }
  FakeDevice& AddKind(std::uint32_t kind, std::uint32_t address) {
    // Kinds 2 and 4 share the same answer bytes, so the port is what tells them apart.
    const std::vector<std::uint8_t> reply = kind == 1 ? QoServerReply() : kind == 8 ? TolvikReply() : DeviceReply();
    return Add(address, Port(AnswerPortOf(kind)), reply);
  }

  bool Run(DiscoveryResult& result, std::uint32_t kinds) {
    // The fill makes a byte that discovery leaves unwritten differ from the expected record.
    std::memset(&result, 0xAA, sizeof result);
    const bool found = DiscoverServer(&result, kinds, config_);
    // Stopping comes before the return, so the counts a test reads afterwards no longer change.
    for (auto& device : devices_) device->Stop();
    return found;
  }

  DiscoveryConfig& Config() { return config_; }

 private:
  std::uint8_t net_;
  std::array<std::unique_ptr<BoundSocket>, 6> holders_;
  DiscoveryConfig config_;
  std::vector<std::unique_ptr<FakeDevice>> devices_;
};

struct Entry {
  std::uint32_t address;
  std::uint8_t kind;
};

// The 254 bytes a record holding these entries must have.
std::array<std::uint8_t, 254> RecordBytes(const std::vector<Entry>& entries) {
  // Unused entries are expected to be zero, which the empty initializer provides.
  std::array<std::uint8_t, 254> bytes{};
  const auto count = static_cast<std::uint32_t>(entries.size());
  std::memcpy(bytes.data(), &count, 4);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Entries follow the 4-byte count at 5 bytes each without padding, so the third one starts at
    // 4 + 5 * 2 = 14. Fifty entries fill 254 bytes.
    std::uint8_t* at = bytes.data() + 4 + 5 * i;
    at[0] = static_cast<std::uint8_t>(entries[i].address >> 24);
    at[1] = static_cast<std::uint8_t>(entries[i].address >> 16);
    at[2] = static_cast<std::uint8_t>(entries[i].address >> 8);
    at[3] = static_cast<std::uint8_t>(entries[i].address);
    at[4] = entries[i].kind;
  }
  return bytes;
}

std::array<std::uint8_t, 254> BytesOf(const DiscoveryResult& result) {
  std::array<std::uint8_t, 254> bytes;
  // Copies the record as raw bytes, so the comparison includes the count and the unused entries.
  std::memcpy(bytes.data(), &result, sizeof result);
  return bytes;
}

TEST(Discovery, ListsAllFourKindsByKindThenAddress) {
  Rig rig(201);
  // Two local networks: every device hears each probe from both and is listed once.
  rig.Config().bindAddresses = {rig.Address(0, 2), rig.Address(0, 1)};
  FakeDevice& server10 = rig.AddKind(1, rig.Address(0, 10));
  rig.AddKind(1, rig.Address(1, 1));
  rig.AddKind(1, rig.Address(0, 9));
  FakeDevice& brell = rig.AddKind(2, rig.Address(0, 5));
  rig.AddKind(4, rig.Address(0, 5));  // one device answering as two kinds
  rig.AddKind(8, rig.Address(0, 7));

  DiscoveryResult result;
  EXPECT_TRUE(rig.Run(result, 0));
  // Addresses sort as numbers, so .9 precedes .10, although the devices were added in another
  // order. The device at 0.5 appears twice because the kind is part of what makes an entry
  // distinct.
  EXPECT_EQ(BytesOf(result), RecordBytes({{rig.Address(0, 9), 1},
                                          {rig.Address(0, 10), 1},
                                          {rig.Address(1, 1), 1},
                                          {rig.Address(0, 5), 2},
                                          {rig.Address(0, 5), 4},
                                          {rig.Address(0, 7), 8}}));
  // Each probe goes out twice, from each of the two sockets.
  EXPECT_EQ(server10.ProbeCount(), 4u);
  EXPECT_EQ(server10.ProbeLengths(), (std::set<std::size_t>{22}));
  // Shows that both sockets sent probes; the count alone would not tell.
  EXPECT_EQ(server10.ProbeSources(), (std::set<std::uint32_t>{rig.Address(0, 1), rig.Address(0, 2)}));
  EXPECT_EQ(brell.ProbeLengths(), (std::set<std::size_t>{192}));
}

TEST(Discovery, MaskOneSendsOnlyTheSixServerProbes) {
  Rig rig(202);
  FakeDevice& server = rig.AddKind(1, rig.Address(0, 3));
  // The empty replies make these two mere listeners that count the probes reaching the second and
  // third port.
  FakeDevice& second = rig.Add(rig.Address(0, 3), rig.Port(1), {});
  FakeDevice& third = rig.Add(rig.Address(0, 3), rig.Port(2), {});
  FakeDevice& brell = rig.AddKind(2, rig.Address(0, 4));
  FakeDevice& tolvik = rig.AddKind(8, rig.Address(0, 4));

  DiscoveryResult result;
  EXPECT_TRUE(rig.Run(result, KindQoServer));
  EXPECT_EQ(BytesOf(result), RecordBytes({{rig.Address(0, 3), 1}}));
  // Two probes to each of the three ports per own address (the destination list holds the
  // device's address once per fake, so three times here).
  EXPECT_EQ(server.ProbeCount() + second.ProbeCount() + third.ProbeCount(), 3u * 6u);
  // Equal shares of the 18 come to 6 per port: two probes to each of the three listed
  // destinations.
  EXPECT_EQ(server.ProbeCount(), second.ProbeCount());
  EXPECT_EQ(server.ProbeCount(), third.ProbeCount());
  EXPECT_EQ(brell.ProbeCount(), 0u);
  EXPECT_EQ(tolvik.ProbeCount(), 0u);
}

TEST(Discovery, MaskWithoutAnyKindMeansAll) {
  // 0 and 0xF0 contain none of the four kind bits and must act like 0xF.
  for (const std::uint32_t mask : {0u, 0xF0u, 0xFu}) {
    SCOPED_TRACE(mask);
    // Nets 203 and 204 are used. 0 and 0xF0 can share 203 because each rig is destroyed before the
    // next is built.
    Rig rig(static_cast<std::uint8_t>(203 + (mask & 1)));
    rig.AddKind(1, rig.Address(0, 3));
    rig.AddKind(2, rig.Address(0, 4));
    rig.AddKind(4, rig.Address(0, 5));
    rig.AddKind(8, rig.Address(0, 6));
    DiscoveryResult result;
    EXPECT_TRUE(rig.Run(result, mask));
    EXPECT_EQ(BytesOf(result), RecordBytes({{rig.Address(0, 3), 1},
                                            {rig.Address(0, 4), 2},
                                            {rig.Address(0, 5), 4},
                                            {rig.Address(0, 6), 8}}));
  }
}

TEST(Discovery, RejectedAnswersAddNothing) {
  struct Case {
    const char* what;
    std::uint32_t kinds;
    bool fromOwnAddress;
    int listenPort;  // index into the rig's ports
    int answerPort;  // -1: the listening port
    std::vector<std::uint8_t> reply;
  };
  // One byte more and one byte less than a valid answer show that the length has to match exactly.
  std::vector<std::uint8_t> longer = QoServerReply();
  longer.push_back(0);
  std::vector<std::uint8_t> shorter = QoServerReply();
  shorter.pop_back();
  std::vector<std::uint8_t> renamed = QoServerReply();
  renamed[7] = 'R';
  std::vector<std::uint8_t> broken = DeviceReply();
  // Flipping one bit without recomputing the checksum leaves the stored value wrong for the
  // content.
  broken[20] ^= 0x01;
  std::vector<std::uint8_t> otherMaker = DeviceReply();
  otherMaker[0] = 'K';
  const Case cases[] = {
      {"server answering from its second port", 1, false, 1, -1, QoServerReply()},
      {"server answering from its third port", 1, false, 2, -1, QoServerReply()},
      {"answer from another port than the probed one", 1, false, 0, 3, QoServerReply()},
      {"23-byte answer", 1, false, 0, -1, longer},
      {"21-byte answer", 1, false, 0, -1, shorter},
      {"other name", 1, false, 0, -1, renamed},
      {"Tolvik answer on the server port", 1 | 8, false, 0, -1, TolvikReply()},
      {"broken checksum", 2, false, 3, -1, broken},
      {"other maker word", 4, false, 4, -1, otherMaker},
      {"device answer on the Tolvik port", 8 | 2, false, 5, -1, DeviceReply()},
      {"server on an own address", 1, true, 0, -1, QoServerReply()},
  };
  std::uint8_t net = 210;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a net of its own, from 210 upwards, so a late datagram from one case cannot
    // reach the next.
    Rig rig(net++);
    // A good server in the same run shows that the run heard answers at all.
    rig.AddKind(1, rig.Address(0, 2));
    // Address(0, 1) is the one the run itself binds to, so an answer from there counts as coming
    // from this host.
    const std::uint32_t address = c.fromOwnAddress ? rig.Address(0, 1) : rig.Address(0, 3);
    const std::uint16_t answerFrom = c.answerPort < 0 ? 0 : rig.Port(c.answerPort);
    FakeDevice& bad = rig.Add(address, rig.Port(c.listenPort), c.reply, answerFrom);
    DiscoveryResult result;
    // Kind 1 is added to every mask so that the good server is always asked for; its entry alone
    // must remain in the record.
    EXPECT_TRUE(rig.Run(result, c.kinds | 1));
    EXPECT_GT(bad.ProbeCount(), 0u) << "the rejected device was probed";
    EXPECT_EQ(BytesOf(result), RecordBytes({{rig.Address(0, 2), 1}}));
  }
}

TEST(Discovery, NoInterfacesGivesAZeroRecordAtOnce) {
  Rig rig(230);
  rig.AddKind(1, rig.Address(0, 3));
  rig.Config().bindAddresses.clear();
  DiscoveryResult result;
  const std::uint64_t start = qo::platform::MonotonicMs();
  EXPECT_FALSE(rig.Run(result, 0));
  // With nothing to listen on, the run must end before even one listen window has passed.
  EXPECT_LT(qo::platform::MonotonicMs() - start, kListenWindowMs);
  // Run filled the record with 0xAA, so a failed discovery still has to clear it.
  EXPECT_EQ(BytesOf(result), (std::array<std::uint8_t, 254>{}));
}

TEST(Discovery, AnAddressWithoutSocketLeavesTheOthersWorking) {
  Rig rig(231);
  // 192.0.2.1 belongs to no interface of the test host: binding fails and it takes no part.
  rig.Config().bindAddresses = {0xC0000201, rig.Address(0, 1)};
  rig.AddKind(1, rig.Address(0, 3));
  DiscoveryResult result;
  EXPECT_TRUE(rig.Run(result, 1));
  EXPECT_EQ(BytesOf(result), RecordBytes({{rig.Address(0, 3), 1}}));
}

TEST(Discovery, ReturnsWithinItsWindowPlusASmallMargin) {
  Rig rig(232);
  // Several sockets must share one listen window: the upper limit below allows a single window,
  // one writable wait, one receive poll and 200 ms of slack.
  rig.Config().bindAddresses = {rig.Address(0, 1), rig.Address(0, 2), rig.Address(0, 3)};
  rig.AddKind(1, rig.Address(0, 4));
  DiscoveryResult result;
  const std::uint64_t start = qo::platform::MonotonicMs();
  EXPECT_TRUE(rig.Run(result, 0));
  const std::uint64_t elapsed = qo::platform::MonotonicMs() - start;
  const DiscoveryConfig& config = rig.Config();
  EXPECT_GE(elapsed, kListenWindowMs);
  EXPECT_LE(elapsed, kListenWindowMs + config.writableWaitMs + config.receivePollMs + 200);
}

TEST(Discovery, AtMostTenSocketsFromTheLowestAddresses) {
  Rig rig(233);
  rig.Config().bindAddresses.clear();
  // Twelve addresses go in from highest to lowest. Taking the first ten as listed would give 112
  // to 103, so the expected 101 to 110 require sorting before the cut.
  for (std::uint8_t d = 112; d >= 101; --d) rig.Config().bindAddresses.push_back(rig.Address(0, d));
  FakeDevice& server = rig.AddKind(1, rig.Address(0, 3));
  DiscoveryResult result;
  EXPECT_TRUE(rig.Run(result, 1));
  std::set<std::uint32_t> lowest;
  for (std::uint8_t d = 101; d <= 110; ++d) lowest.insert(rig.Address(0, d));
  EXPECT_EQ(server.ProbeSources(), lowest);
}

TEST(DiscoveryResultRecord, KeepsTheFirstFiftyInOrder) {
  DiscoveryMap found;
  // Kind 2 goes in first and with falling addresses, so the order of the record cannot come from
  // the order of insertion.
  for (std::uint32_t i = 0; i < 40; ++i) found[2].insert(0x0A000000u + 40 - i);
  for (std::uint32_t i = 0; i < 40; ++i) found[1].insert(0x0B000000u + i);
  DiscoveryResult result;
  EXPECT_EQ(WriteDiscoveryResult(found, &result), 50u);
  // The unary plus hands the check a copy of the value instead of a reference to the record's
  // field.
  EXPECT_EQ(+result.count, 50u);
  EXPECT_EQ(result.entries[0].kind, 1);
  EXPECT_EQ(result.entries[39].address[3], 39);
  // Kind 1 fills entries 0 to 39, and the ten left go to the lowest addresses of kind 2, ending in
  // 1 to 10. The other thirty are dropped.
  EXPECT_EQ(result.entries[40].kind, 2);
  EXPECT_EQ(result.entries[40].address[3], 1);
  EXPECT_EQ(result.entries[49].address[3], 10);
}

TEST(DiscoveryConfigDefaults, StandardPortsBroadcastAndHostNetworks) {
  const DiscoveryConfig config = DefaultDiscoveryConfig();
  EXPECT_EQ(config.ports[0].probePorts, (std::vector<std::uint16_t>{8787, 8788, 8789}));
  EXPECT_EQ(config.ports[0].answerPort, 8787);
  EXPECT_EQ(config.ports[1].probePorts, (std::vector<std::uint16_t>{8000}));
  EXPECT_EQ(config.ports[1].answerPort, 8000);
  EXPECT_EQ(config.ports[2].probePorts, (std::vector<std::uint16_t>{9000}));
  EXPECT_EQ(config.ports[2].answerPort, 9000);
  EXPECT_EQ(config.ports[3].probePorts, (std::vector<std::uint16_t>{8972}));
  EXPECT_EQ(config.ports[3].answerPort, 8972);
  // The single destination is the broadcast address 255.255.255.255.
  EXPECT_EQ(config.probeDestinations, (std::vector<std::uint32_t>{0xFFFFFFFFu}));
  for (const std::uint32_t address : config.bindAddresses) EXPECT_NE(address >> 24, 127u);
  EXPECT_NE(std::find(config.ownAddresses.begin(), config.ownAddresses.end(), 0x7F000001u), config.ownAddresses.end());
  EXPECT_EQ(config.listenWindowMs, timing::kDiscoveryListenWindow.Ms());
}

// The exported function has to report "nothing found" for a null record instead of writing through
// it.
TEST(DiscoverServerExport, NullRecordFindsNothing) { EXPECT_FALSE(QoAPI_DiscoverServer(nullptr, 1)); }

}  // namespace
}  // namespace qo::util
