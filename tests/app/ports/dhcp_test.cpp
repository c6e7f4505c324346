// The DHCP client: frames against hand-written bytes, the reply parser's bounds, and one
// port's exchange on a fake clock.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "qo/ports/dhcp.h"

namespace qo::ports {
namespace {

using Bytes = std::vector<std::uint8_t>;

const model::MacAddr kSmac{{0x06, 0xD4, 0xB1, 0x01, 0x02, 0x01}};
// The four bytes all differ, so a transaction id written in the wrong byte order cannot pass.
constexpr std::uint32_t kXid = 0x12345678;

model::IPv4Addr Ip(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) { return {{a, b, c, d}}; }

// The bytes every client frame shares, set field by field.
Bytes ExpectedCommon(std::size_t length, std::uint16_t checksum) {
  // Starting from zeros means that fields not written below are expected to be zero in the built
  // frame as well.
  Bytes f(length, 0);
  // Does not check bounds, so the length passed in must reach past byte 281, where the last field
  // below ends.
  auto put = [&](std::size_t at, std::initializer_list<std::uint8_t> v) { std::copy(v.begin(), v.end(), f.begin() + at); };
  put(0, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  put(6, {0x06, 0xD4, 0xB1, 0x01, 0x02, 0x01});
  put(12, {0x08, 0x00});
  put(14, {0x45, 0x00});
  // The IP total length leaves out the 14-byte Ethernet header: 312 - 14 = 298, which is 012A.
  put(16, {static_cast<std::uint8_t>((length - 14) >> 8), static_cast<std::uint8_t>(length - 14)});
  put(18, {0x00, 0x01, 0x00, 0x00, 64, 17});
  put(24, {static_cast<std::uint8_t>(checksum >> 8), static_cast<std::uint8_t>(checksum)});
  put(26, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
  put(34, {0, 68, 0, 67});
  // The UDP length leaves out the 14-byte Ethernet and 20-byte IP headers: 312 - 34 = 278. The two
  // zeros after it are the UDP checksum, which IPv4 allows to be left unset.
  put(38, {static_cast<std::uint8_t>((length - 34) >> 8), static_cast<std::uint8_t>(length - 34), 0, 0});
  // A BOOTP request for Ethernet with 6-byte addresses, then the transaction id. The flag 0x8000
  // asks the server to broadcast its reply, as the client cannot yet receive on an address of its
  // own.
  put(42, {1, 1, 6, 0, 0x12, 0x34, 0x56, 0x78, 0, 0, 0x80, 0x00});
  put(70, {0x06, 0xD4, 0xB1, 0x01, 0x02, 0x01});
  // The DHCP magic cookie comes after the 236 fixed BOOTP bytes, 42 + 236 = 278, so the options
  // start at 282.
  put(278, {0x63, 0x82, 0x53, 0x63});
  return f;
}

TEST(DhcpFrames, DiscoverMatchesHandWrittenBytes) {
  // Header checksum by hand: 4500 + 012A + 0001 + 4011 + FFFF + FFFF = 2863A -> 863C -> 79C3.
  Bytes expected = ExpectedCommon(312, 0x79C3);
  // These 30 bytes fill the frame exactly, 282 + 30 = 312. A change to an option changes the
  // length passed above and with it the header checksum.
  const Bytes options = {53, 1, 1, 116, 1, 1, 12, 7, 'K', 'o', 'r', 'v', 'a', 'n', 'e',
                         61, 7, 1, 0x06, 0xD4, 0xB1, 0x01, 0x02, 0x01, 55, 3, 1, 3, 6, 255};
  std::copy(options.begin(), options.end(), expected.begin() + 282);
  EXPECT_EQ(BuildDhcpDiscover(kSmac, kXid), expected);
}

TEST(DhcpFrames, RequestMatchesHandWrittenBytes) {
  // 4500 + 0133 + 0001 + 4011 + FFFF + FFFF = 28643 -> 8645 -> 79BA.
  Bytes expected = ExpectedCommon(321, 0x79BA);
  // Options 50 and 54 repeat the offered address and the chosen server. The order also differs
  // from the DISCOVER, with the client identifier ahead of the host name, and the comparison is
  // byte for byte. 282 + 39 gives 321.
  const Bytes options = {53, 1, 3, 61, 7, 1, 0x06, 0xD4, 0xB1, 0x01, 0x02, 0x01, 50, 4, 192, 168, 9, 20,
                         54, 4, 192, 168, 9, 1, 12, 7, 'K', 'o', 'r', 'v', 'a', 'n', 'e', 55, 3, 1, 3, 6, 255};
  std::copy(options.begin(), options.end(), expected.begin() + 282);
  EXPECT_EQ(BuildDhcpRequest(kSmac, kXid, Ip(192, 168, 9, 20), Ip(192, 168, 9, 1)), expected);
}

// A server's reply as a port captures it; the BOOTP message starts at byte 42.
struct Reply {
  // The DHCP message type: 2 is an OFFER and 5 an ACK.
  std::uint8_t kind = 2;
  std::uint32_t xid = kXid;
  model::MacAddr chaddr = kSmac;
  model::IPv4Addr yiaddr = Ip(192, 168, 9, 20);
  Bytes options;  // after the message type; 255 is appended
  // Added to the true UDP length to make the header claim more or less than the frame holds.
  int udpLengthChange = 0;
  std::size_t cut = 0;  // bytes cut from the end of the capture

  Bytes Frame() const {
    Bytes opts = {53, 1, kind};
    opts.insert(opts.end(), options.begin(), options.end());
    opts.push_back(255);
    Bytes f(282 + opts.size(), 0);
    if (f.size() < 282) return f;
    f[12] = 0x08;
    f[14] = 0x45;
    f[23] = 17;
    f[35] = 67;
    f[37] = 68;
    // A negative change turns into a huge unsigned number, but unsigned addition wraps around, so
    // -8 still gives a length that is 8 smaller.
    const std::size_t udpLength = f.size() - 34 + static_cast<std::size_t>(udpLengthChange);
    f[38] = static_cast<std::uint8_t>(udpLength >> 8);
    f[39] = static_cast<std::uint8_t>(udpLength);
    f[42] = 2;
    f[43] = 1;
    f[44] = 6;
    // Writes the id with its highest byte first: shifts of 24, 16, 8 and 0 yield 12, 34, 56 and
    // 78.
    for (int i = 0; i < 4; ++i) f[46 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(xid >> (24 - 8 * i));
    std::copy(yiaddr.bytes.begin(), yiaddr.bytes.end(), f.begin() + 58);
    std::copy(chaddr.bytes.begin(), chaddr.bytes.end(), f.begin() + 70);
    f[278] = 0x63;
    f[279] = 0x82;
    f[280] = 0x53;
    f[281] = 0x63;
    std::copy(opts.begin(), opts.end(), f.begin() + 282);
    // The cut comes last, after the UDP length has been written, so the header still counts the
    // bytes that were removed.
    f.resize(f.size() - cut);
    return f;
  }
};

const Bytes kServer1 = {54, 4, 192, 168, 9, 1};
const Bytes kMask = {1, 4, 255, 255, 0, 0};
// Lists two routers in one option, 8 value bytes in all. The parser is expected to report the
// first one.
const Bytes kRouter = {3, 8, 192, 168, 9, 254, 10, 0, 0, 1};

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(DhcpReplyParser, ReadsTheValuesAndFallsBackWhereOptionsAreMissing) {
  struct Case {
    const char* name;
    Reply reply;
    model::IPv4Addr address, server, mask, router;
  };
  const model::IPv4Addr none;
  const Case cases[] = {
      {"option 50 wins over yiaddr", {2, kXid, kSmac, Ip(192, 168, 9, 20), Join({{50, 4, 10, 1, 1, 7}, kServer1})},
       Ip(10, 1, 1, 7), Ip(192, 168, 9, 1), none, none},
      {"no option 50: yiaddr", {2, kXid, kSmac, Ip(192, 168, 9, 20), kServer1}, Ip(192, 168, 9, 20),
       Ip(192, 168, 9, 1), none, none},
      {"no option 54: server 0.0.0.0", {2, kXid, kSmac, Ip(192, 168, 9, 20), {}}, Ip(192, 168, 9, 20), none, none,
       none},
      {"ACK with mask and first router, pads between", {5, kXid, kSmac, Ip(192, 168, 9, 20),
       Join({{0, 0}, kMask, {0}, kRouter, kServer1})}, Ip(192, 168, 9, 20), Ip(192, 168, 9, 1),
       Ip(255, 255, 0, 0), Ip(192, 168, 9, 254)},
      {"ACK without options 1 and 3", {5, kXid, kSmac, Ip(192, 168, 9, 20), kServer1}, Ip(192, 168, 9, 20),
       Ip(192, 168, 9, 1), none, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes frame = c.reply.Frame();
    const auto parsed = ParseDhcpReply(frame, kBootpOffsetInFrame);
    // Stops before the result is dereferenced below if the parser refused the frame.
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->kind, static_cast<DhcpMessageKind>(c.reply.kind));
    EXPECT_EQ(parsed->xid, kXid);
    EXPECT_EQ(parsed->chaddr, kSmac);
    EXPECT_EQ(parsed->address, c.address);
    EXPECT_EQ(parsed->server, c.server);
    EXPECT_EQ(parsed->mask, c.mask);
    EXPECT_EQ(parsed->router, c.router);
  }
}

TEST(DhcpReplyParser, RefusesRepliesThatLeaveTheCaptureOrTheUdpLength) {
  struct Case {
    const char* name;
    Bytes frame;
    std::size_t bootpOffset;
  };
  Reply udp247;
  udp247.options = kServer1;
  Bytes short247 = udp247.Frame();
  short247[38] = 0;
  // One byte less than the smallest possible message: 8 for the UDP header, 236 fixed BOOTP bytes
  // and 4 for the cookie make 248.
  short247[39] = 247;
  Reply pastCapture;
  pastCapture.udpLengthChange = 1;
  Reply optionPastEnd;
  optionPastEnd.options = {54, 4, 192, 168};
  optionPastEnd.cut = 1;  // drops the end option, the value runs past the capture
  Reply lengthBytePastEnd;
  lengthBytePastEnd.options = {54};
  lengthBytePastEnd.cut = 1;
  Reply cutByUdpLength;  // the option fits the capture but not the UDP length
  cutByUdpLength.options = Join({kServer1, {0, 0, 0}});
  // The options take 13 bytes, so 8 fewer leaves 5: the message type and the first two bytes of
  // option 54. Its value is in the capture but lies beyond the stated length.
  cutByUdpLength.udpLengthChange = -8;
  // A plain reply is 286 bytes long, so offset 400 is outside it. Offset 4 leaves no room for the
  // 8-byte UDP header in front of the message.
  const Case cases[] = {
      {"UDP length 247", short247, kBootpOffsetInFrame},
      {"UDP length past the capture", pastCapture.Frame(), kBootpOffsetInFrame},
      {"option value past the end", optionPastEnd.Frame(), kBootpOffsetInFrame},
      {"option length byte past the end", lengthBytePastEnd.Frame(), kBootpOffsetInFrame},
      {"option past the UDP length", cutByUdpLength.Frame(), kBootpOffsetInFrame},
      {"BOOTP offset past the frame", Reply{}.Frame(), 400},
      {"BOOTP offset before a UDP header", Reply{}.Frame(), 4},
      {"frame shorter than the BOOTP message", Bytes(200, 0), kBootpOffsetInFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    // A refusal must also explain itself, so the reason string has to be filled in on each of
    // these paths.
    EXPECT_FALSE(ParseDhcpReply(c.frame, c.bootpOffset, &why).has_value());
    EXPECT_FALSE(why.empty());
  }
}

// A clock that only moves when the exchange waits; events fire when their time comes.
class FakeClock final : public DhcpClock {
 public:
  std::int64_t NowMs() override { return now_; }
  // Time jumps to the end of the wait before the due events run, so an event sees that later time
  // and not the one it was scheduled for.
  void WaitMs(int ms) override {
    now_ += ms;
    while (!events_.empty() && events_.begin()->first <= now_) {
      // The event is copied out and removed before it runs, because it may schedule further
      // events. The loop then looks at the earliest entry again, so a new event that is already
      // due fires within the same wait.
      auto event = events_.begin()->second;
      events_.erase(events_.begin());
      event();
    }
  }
  void At(std::int64_t ms, std::function<void()> event) { events_.emplace(ms, std::move(event)); }

 private:
  std::int64_t now_ = 0;
  // Ordered by time, and several events may share one time. Those run in the order in which they
  // were added.
  std::multimap<std::int64_t, std::function<void()>> events_;
};

struct SentFrame {
  std::int64_t atMs;
  std::uint8_t messageType;  // option 53 of the frame
  Bytes frame;
};

// One port's exchange with a scripted server behind it.
class DhcpExchangeTest : public ::testing::Test {
 protected:
  // The send callback uses members declared after exchange_, so it must not run until the whole
  // fixture has been constructed.
  DhcpExchangeTest()
      : exchange_(kSmac, kXid, [this](std::span<const std::uint8_t> f) {
          // Copies the frame, since a span only refers to the sender's bytes. Byte 284 is the
          // value of option 53, which comes first in both client frames, after its code at 282 and
          // its length at 283.
          sent_.push_back({clock_.NowMs(), f[284], Bytes(f.begin(), f.end())});
          if (onSend_) onSend_(f[284]);
        }) {}

  void Deliver(std::int64_t atMs, const Reply& reply) {
    // The reply is captured by value because the event fires long after the caller's object may be
    // gone. Nothing is added to outcomes_ until the clock reaches the given time.
    clock_.At(atMs, [this, reply] {
      const Bytes frame = reply.Frame();
      const auto parsed = ParseDhcpReply(frame, kBootpOffsetInFrame);
      ASSERT_TRUE(parsed.has_value());
      outcomes_.push_back(exchange_.TakeReply(*parsed));
    });
  }
  static Reply Offer(const Bytes& server = kServer1) { return {2, kXid, kSmac, Ip(192, 168, 9, 20), server}; }
  static Reply Ack(const Bytes& server = kServer1) {
    return {5, kXid, kSmac, Ip(192, 168, 9, 20), Join({kMask, kRouter, server})};
  }
  bool Run() { return RunDhcpDiscovery(exchange_, clock_, DhcpTimings{}); }

  FakeClock clock_;
  DhcpPortExchange exchange_;
  std::vector<SentFrame> sent_;
  std::vector<DhcpReplyOutcome> outcomes_;
  std::function<void(std::uint8_t)> onSend_;
};

TEST_F(DhcpExchangeTest, SilenceGivesThreeDiscoversApartThenFails) {
  EXPECT_FALSE(Run());
  ASSERT_EQ(sent_.size(), 3u);
  for (std::size_t i = 0; i < sent_.size(); ++i) {
    // The attempts go out at 0, 1500 and 3000 ms. The last one gets its full wait as well, which
    // is why the run ends at 4500.
    EXPECT_EQ(sent_[i].atMs, static_cast<std::int64_t>(1500 * i));
    EXPECT_EQ(sent_[i].messageType, 1);
  }
  EXPECT_EQ(clock_.NowMs(), 4500);
  EXPECT_EQ(exchange_.State(), kDhcpDiscoverSent);
}

TEST_F(DhcpExchangeTest, OfferAndAckComplete) {
  Deliver(100, Offer());
  onSend_ = [this](std::uint8_t type) {
    // The ACK is put on the clock instead of being handed over directly, so the exchange does not
    // receive a reply while it is still inside its send callback.
    if (type == 3) Deliver(clock_.NowMs() + 60, Ack());
  };
  EXPECT_TRUE(Run());
  EXPECT_EQ(exchange_.State(), kDhcpComplete);
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[1].messageType, 3);
  EXPECT_EQ(sent_[1].frame, BuildDhcpRequest(kSmac, kXid, Ip(192, 168, 9, 20), Ip(192, 168, 9, 1)));
  EXPECT_EQ(exchange_.Lease().router, Ip(192, 168, 9, 254));
  EXPECT_EQ(exchange_.Lease().mask, Ip(255, 255, 0, 0));
  // The ACK is due about 160 ms in, so this shows that the run ends soon after it and does not sit
  // out the 1500 ms wait.
  EXPECT_LT(clock_.NowMs(), 300);
}

TEST_F(DhcpExchangeTest, AnOfferStopsFurtherDiscoversEvenWithoutAck) {
  Deliver(100, Offer());
  EXPECT_FALSE(Run());
  ASSERT_EQ(sent_.size(), 2u);  // one DISCOVER, one REQUEST
  // The state is a set of flags that accumulate, so the earlier steps stay visible after the
  // exchange has failed.
  EXPECT_EQ(exchange_.State(), kDhcpDiscoverSent | kDhcpOfferTaken | kDhcpRequestSent);
}

TEST_F(DhcpExchangeTest, AckAloneFails) {
  Deliver(100, Ack());
  EXPECT_FALSE(Run());
  // Without an accepted offer there is no server or address to confirm, so the ACK is dropped and
  // the DISCOVERs go on to the third.
  EXPECT_EQ(outcomes_, std::vector<DhcpReplyOutcome>{DhcpReplyOutcome::Ignored});
  EXPECT_EQ(sent_.size(), 3u);
}

TEST_F(DhcpExchangeTest, OnlyTheFirstOfferGetsARequestAndTheAckMustNameItsServer) {
  const Bytes server2 = {54, 4, 192, 168, 9, 2};
  Deliver(100, Offer());
  Deliver(120, Offer(server2));
  Deliver(200, Ack(server2));
  Deliver(300, Ack());
  Deliver(400, Ack());
  EXPECT_TRUE(Run());
  // Only four outcomes for five scheduled replies: the ACK at 300 completes the run, so the clock
  // never reaches the one at 400. The ACK at 200 is ignored because it names the second server,
  // while the request went to the first.
  EXPECT_EQ(outcomes_, (std::vector<DhcpReplyOutcome>{DhcpReplyOutcome::RequestSent, DhcpReplyOutcome::Ignored,
                                                      DhcpReplyOutcome::Ignored, DhcpReplyOutcome::Acked}));
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(exchange_.Lease().server, Ip(192, 168, 9, 1));
}

TEST_F(DhcpExchangeTest, RepliesForAnotherXidOrClientCountForNothing) {
  Reply wrongXid = Offer();
  wrongXid.xid = kXid + 1;
  Reply wrongClient = Offer();
  // The client address ends in 01, so this reply differs from a valid one in a single byte.
  wrongClient.chaddr.bytes[5] = 0x02;
  Deliver(100, wrongXid);
  Deliver(200, wrongClient);
  EXPECT_FALSE(Run());
  EXPECT_EQ(outcomes_, (std::vector<DhcpReplyOutcome>{DhcpReplyOutcome::Ignored, DhcpReplyOutcome::Ignored}));
  EXPECT_EQ(sent_.size(), 3u);
}

TEST(DhcpXid, NeverZero) {
  std::vector<std::uint32_t> draws = {0, 0, 7};
  std::size_t next = 0;
  // Two zeros are drawn and rejected before 7 is taken. The drawing has to stop there, as the list
  // holds no fourth value.
  EXPECT_EQ(NonzeroXid([&] { return draws[next++]; }), 7u);
}

}  // namespace
}  // namespace qo::ports
