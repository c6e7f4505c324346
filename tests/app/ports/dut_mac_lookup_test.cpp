/*
 * Checks the ARP look-up of a gateway's MAC address, from the bytes of a request and the parsing
 * of a captured reply up to whole look-ups. Query and Reply build a matching question and report,
 * so a case can spoil a single detail. FakePort takes frames through SendFrame and hands reports
 * to the look-up's Receive from inside Wait, so neither threads nor real time are needed. The last
 * case goes through the free functions, whose shared binding has to be set before QoAPI_GetMAC and
 * cleared before the objects it points to are gone.
 */
#include "qo/ports/dut_mac_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace qo::ports {
namespace {

ArpQuery Query() {
  ArpQuery q;
  // The two chassis bytes differ, so a report written or read in the wrong byte order would not
  // match.
  q.chassis = 0x0102;
  q.slot = 5;
  q.port = 2;
  q.portMac = {0x06, 0xD4, 0xB1, 0x00, 0x01, 0x01};
  q.portIp = {192, 168, 1, 10};
  q.gateway = {192, 168, 1, 1};
  return q;
}

const MacAddress kDeviceMac = {0x00, 0x1B, 0x21, 0xAA, 0xBB, 0xCC};

// A captured-packet report holding an ARP reply of `sender` for `senderIp` to the query's port.
std::vector<std::uint8_t> Reply(const ArpQuery& to, const MacAddress& sender, const IPv4Address& senderIp,
                                bool vlan = false) {
  std::vector<std::uint8_t> m(kReportFrameAt, 0);
  m[0] = 0x02;
  // The chassis goes high byte first: 0x0102 is stored as 01 02.
  m[kReportChassisAt] = static_cast<std::uint8_t>(to.chassis >> 8);
  m[kReportChassisAt + 1] = static_cast<std::uint8_t>(to.chassis);
  m[kReportSlotAt] = to.slot;
  m[kReportPortAt] = to.port;
  std::vector<std::uint8_t> f(to.portMac.begin(), to.portMac.end());
  f.insert(f.end(), sender.begin(), sender.end());
  // The four tag bytes sit between the source address and the EtherType and move the whole ARP
  // part along by four.
  if (vlan) f.insert(f.end(), {0x81, 0x00, 0x00, 0x64});
  // EtherType ARP, then hardware type 1 (Ethernet), protocol 0x0800 (IPv4), address sizes 6 and 4,
  // and operation 2 for a reply.
  f.insert(f.end(), {0x08, 0x06, 0, 1, 0x08, 0x00, 6, 4, 0, 2});
  f.insert(f.end(), sender.begin(), sender.end());
  f.insert(f.end(), senderIp.begin(), senderIp.end());
  f.insert(f.end(), to.portMac.begin(), to.portMac.end());
  f.insert(f.end(), to.portIp.begin(), to.portIp.end());
  // Untagged content is 14 + 28 = 42 bytes; zeros fill it up to the minimum frame length. The max
  // keeps a longer frame from being cut.
  f.resize(std::max<std::size_t>(f.size(), kMinFrameLength), 0);
  m.insert(m.end(), f.begin(), f.end());
  return m;
}

TEST(ArpRequest, AsksForTheGatewayFromThePortsAddresses) {
  const std::vector<std::uint8_t> expected = {
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x06, 0xD4, 0xB1, 0x00, 0x01, 0x01,  // broadcast from the port
      0x08, 0x06, 0x00, 0x01, 0x08, 0x00, 0x06, 0x04, 0x00, 0x01,              // ARP request
      0x06, 0xD4, 0xB1, 0x00, 0x01, 0x01, 192, 168, 1, 10,                     // sender: the port
      0, 0, 0, 0, 0, 0, 192, 168, 1, 1};                                       // target: the gateway
  std::vector<std::uint8_t> padded = expected;
  // The 42 bytes above are followed by 18 zeros.
  padded.resize(60, 0);
  EXPECT_EQ(BuildArpRequest(Query()), padded);
}

TEST(ArpReply, OnlyTheGatewaysReplyToTheAskedPortCounts) {
  const ArpQuery q = Query();
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> change;
    bool accepted;
  };
  const std::size_t f = kReportFrameAt;
  // The ARP part follows the 14-byte Ethernet header. Within it the operation ends at 7, the
  // sender MAC starts at 8, and the sender IP, target MAC and target IP end at 17, 23 and 27. The
  // cases below use these offsets.
  const std::size_t arp = f + 14;
  // Each refused case alters one byte of an otherwise good report, so a refusal can be put down to
  // that one check.
  const Case cases[] = {
      {"as sent", [](auto&) {}, true},
      {"another message", [](auto& m) { m[0] = 0x05; }, false},
      {"another chassis", [](auto& m) { m[kReportChassisAt + 1] ^= 1; }, false},
      {"another slot", [](auto& m) { m[kReportSlotAt] = 6; }, false},
      {"another port", [](auto& m) { m[kReportPortAt] = 1; }, false},
      {"not ARP", [f](auto& m) { m[f + 13] = 0x00; }, false},
      {"a request", [arp](auto& m) { m[arp + 7] = 1; }, false},
      {"another sender", [arp](auto& m) { m[arp + 17] = 2; }, false},
      {"for another address", [arp](auto& m) { m[arp + 27] = 11; }, false},
      {"to another MAC", [arp](auto& m) { m[arp + 23] = 0x02; }, false},
      {"to another frame address", [f](auto& m) { m[f + 5] = 0x02; }, false},
      {"not Ethernet", [arp](auto& m) { m[arp + 1] = 6; }, false},
      {"a six-byte protocol address", [arp](auto& m) { m[arp + 5] = 6; }, false},
      {"a multicast sender", [arp](auto& m) { m[arp + 8] = 0x01; }, false},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so that one change does not carry over into the next.
    std::vector<std::uint8_t> m = Reply(q, kDeviceMac, q.gateway);
    c.change(m);
    const auto mac = ParseArpReply(m, q);
    EXPECT_EQ(mac.has_value(), c.accepted) << c.name;
    if (c.accepted && mac) EXPECT_EQ(*mac, kDeviceMac) << c.name;
  }
  // The same reply with a VLAN tag has to parse too, which means the ARP offset cannot be fixed.
  EXPECT_EQ(ParseArpReply(Reply(q, kDeviceMac, q.gateway, true), q), kDeviceMac);
}

TEST(ArpReply, EveryCutShortReportIsRefused) {
  const ArpQuery q = Query();
  for (bool vlan : {false, true}) {
    const std::vector<std::uint8_t> whole = Reply(q, kDeviceMac, q.gateway, vlan);
    // The last byte that matters is the end of the target IP: 42 bytes into the frame, or 46 when
    // tagged. A report that has lost only padding is therefore still accepted.
    const std::size_t needed = kReportFrameAt + 14 + (vlan ? 4 : 0) + 28;
    for (std::size_t length = 0; length < whole.size(); ++length) {
      const auto mac = ParseArpReply(std::span(whole.data(), length), q);
      EXPECT_EQ(mac.has_value(), length >= needed) << length << (vlan ? " tagged" : "");
    }
  }
}

// A port whose device answers the n-th request (0: never) with a given reply.
class FakePort final : public ArpPort {
 public:
  // Keeps a reference to the look-up, which must outlive the port.
  FakePort(DutMacLookup& lookup, int answerTo, std::vector<std::uint8_t> reply)
      : lookup_(lookup), answerTo_(answerTo), reply_(std::move(reply)) {}
  bool StartCapture(const ArpQuery&) override {
    ++starts;
    return captureWorks;
  }
  bool SendFrame(const ArpQuery&, std::span<const std::uint8_t> frame) override {
    sent.emplace_back(frame.begin(), frame.end());
    // The count includes the frame just added, so the first request is number 1 and an answerTo of
    // 0 never matches.
    if (static_cast<int>(sent.size()) == answerTo_) pending_ = true;
    return true;
  }
  void StopCapture(const ArpQuery&) override { ++stops; }
  void Wait(double ms) override {
    waited += ms;
    // Unrelated traffic arrives all the time.
    const std::vector<std::uint8_t> noise(100, 0x11);
    // Noise comes before the reply at every wait, so a look-up that ended on any report at all
    // would fail here.
    lookup_.Receive(noise.data(), noise.size());
    if (pending_) {
      lookup_.Receive(reply_.data(), reply_.size());
      // Cleared after delivery, so a request is answered once.
      pending_ = false;
    }
  }
  bool captureWorks = true;
  int starts = 0;
  int stops = 0;
  double waited = 0;
  std::vector<std::vector<std::uint8_t>> sent;

 private:
  DutMacLookup& lookup_;
  int answerTo_;
  std::vector<std::uint8_t> reply_;
  bool pending_ = false;
};

TEST(DutMacLookupTest, RepeatsTheRequestUntilTheGatewayAnswers) {
  DutMacLookup lookup;
  const ArpQuery q = Query();
  FakePort port(lookup, 2, Reply(q, kDeviceMac, q.gateway));
  EXPECT_EQ(lookup.Find(q, port), kDeviceMac);
  EXPECT_EQ(port.sent.size(), 2u);
  EXPECT_EQ(port.sent[0], BuildArpRequest(q));
  EXPECT_EQ(port.starts, 1);
  EXPECT_EQ(port.stops, 1);
  // The answer ends the look-up early instead of letting it wait out the full time.
  EXPECT_LT(port.waited, Timing::kArpGiveUp.Ms());
}

TEST(DutMacLookupTest, ASilentOrForeignDeviceGivesZeroAfterTheTimeOut) {
  const ArpQuery q = Query();
  const IPv4Address otherHost = {192, 168, 1, 77};
  for (int answerTo : {0, 1}) {
    SCOPED_TRACE(answerTo);
    DutMacLookup lookup;
    FakePort port(lookup, answerTo, Reply(q, kDeviceMac, otherHost));
    EXPECT_EQ(lookup.Find(q, port), MacAddress{});
    EXPECT_GE(port.waited, Timing::kArpGiveUp.Ms());
    // Requests go out at time 0 and after each repeat interval until the limit. A limit of 1000
    // with a repeat of 300, for example, would give four, at 0, 300, 600 and 900.
    EXPECT_EQ(static_cast<double>(port.sent.size()),
              std::ceil(double(Timing::kArpGiveUp.Ms()) / double(Timing::kArpRepeat.Ms())));
    EXPECT_EQ(port.stops, 1);
  }
  // A reply after the look-up ended is not kept for the next one.
  DutMacLookup lookup;
  const auto late = Reply(q, kDeviceMac, q.gateway);
  // This reply would match the query below, but it arrives while no look-up is running.
  lookup.Receive(late.data(), late.size());
  FakePort silent(lookup, 0, {});
  EXPECT_EQ(lookup.Find(q, silent), MacAddress{});
}

TEST(DutMacLookupTest, NoCaptureMeansNoRequest) {
  DutMacLookup lookup;
  const ArpQuery q = Query();
  FakePort port(lookup, 1, Reply(q, kDeviceMac, q.gateway));
  port.captureWorks = false;
  EXPECT_EQ(lookup.Find(q, port), MacAddress{});
  EXPECT_TRUE(port.sent.empty());
  // A capture that did not start is not stopped either; stops are paired with successful starts.
  EXPECT_EQ(port.stops, 0);
}

TEST(GetMacTest, TheProgramsLookUpAsksThroughTheBindingAndHearsTheReceiver) {
  const ArpQuery q = Query();
  // The port answers through the program's receiver, as the receive callback would.
  struct Port final : ArpPort {
    explicit Port(std::vector<std::uint8_t> r) : reply(std::move(r)) {}
    bool StartCapture(const ArpQuery&) override { return true; }
    bool SendFrame(const ArpQuery&, std::span<const std::uint8_t>) override { return true; }
    void StopCapture(const ArpQuery&) override {}
    // Each wait delivers the reply, which reaches the look-up only through the free receiver
    // function, as this port has no reference to a look-up.
    void Wait(double) override { QoAPI_GetMAC_Receiver(reply.data(), reply.size()); }
    std::vector<std::uint8_t> reply;
  } port(Reply(q, kDeviceMac, q.gateway));
  IPv4Address asked{};
  // The binding pairs a function that turns chassis, slot and port into a query with the port to
  // ask through. An empty optional means the port cannot be asked.
  BindMacLookup({[&](std::uint16_t chassis, std::uint8_t slot, std::uint8_t p, const IPv4Address& gateway)
                     -> std::optional<ArpQuery> {
                   asked = gateway;
                   if (chassis != q.chassis || slot != q.slot || p != q.port) return std::nullopt;
                   return q;
                 },
                 &port});
  std::uint32_t gateway = 0;
  std::memcpy(&gateway, q.gateway.data(), 4);  // the four bytes as stored
  MacAddress result{};
  // The non-zero fill shows that the call writes all six bytes, both here on success and below on
  // failure.
  result.fill(0x77);
  EXPECT_EQ(QoAPI_GetMAC(q.chassis, q.slot, q.port, gateway, result.data()), 0u);
  EXPECT_EQ(result, kDeviceMac);
  EXPECT_EQ(asked, q.gateway);
  // A port the binding cannot ask for: all zero.
  result.fill(0x77);
  // Slot 9 makes the binding return no query; the call reports 1 and clears the result.
  EXPECT_EQ(QoAPI_GetMAC(q.chassis, 9, 1, gateway, result.data()), 1u);
  EXPECT_EQ(result, MacAddress{});
  // The binding holds references and a pointer to this test's locals, so it is cleared before they
  // go out of scope.
  BindMacLookup({});
  EXPECT_EQ(QoAPI_GetMAC(q.chassis, q.slot, q.port, gateway, result.data()), 1u);
}

}  // namespace
}  // namespace qo::ports
