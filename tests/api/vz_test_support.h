#pragma once
// What the Vz family tests share: a chassis with one slot per Vz model, a fixture with a
// loopback peer that acknowledges every command, and expected packets written out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "command_peer.h"
#include "core_state.h"
#include "qo/platform/timing.h"
#include "expected_packet.h"
#include "qoapi.h"

namespace qo::test::vz {

using qo::test::Bytes;

// Slot of each model on chassis 1; ports 1 and 2 are this client's, port 3 another's.
struct Model {
  const char* name;
  std::uint8_t slot;
  std::uint8_t cardType;
};
inline constexpr Model kVz5535{"Vz5535", 2, 1}, kVz5937{"Vz5937", 3, 2}, kVz5937G{"Vz5937G", 4, 3},
    kVz55L6{"Vz55L6", 5, 8}, kVz59L0{"Vz59L0", 6, 9}, kVz59L0G{"Vz59L0G", 7, 10}, kVz55R0{"Vz55R0", 8, 21},
    kVz55R0F{"Vz55R0F", 9, 29}, kVz59R5{"Vz59R5", 10, 23}, kVz59R5G{"Vz59R5G", 11, 33}, kVz56L7{"Vz56L7", 12, 18},
    kVz56L7A{"Vz56L7A", 13, 41}, kVz56L7CX0{"Vz56L7CX0", 14, 22}, kVz5LE5A_53{"Vz5LE5A_53", 15, 43},
    kVz5WL7{"Vz5WL7", 16, 30};
inline constexpr std::uint8_t kMine = 1, kMineToo = 2, kOthers = 3;

#define QO_VZ_SLOT(m) \
  {1, m.slot, 1, m.cardType, 2}, {1, m.slot, 2, m.cardType, 2}, { 1, m.slot, 3, m.cardType, 1 }
inline const std::initializer_list<PortEntry> kChassis = {
    QO_VZ_SLOT(kVz5535),  QO_VZ_SLOT(kVz5937),  QO_VZ_SLOT(kVz5937G),   QO_VZ_SLOT(kVz55L6),     QO_VZ_SLOT(kVz59L0),
    QO_VZ_SLOT(kVz59L0G), QO_VZ_SLOT(kVz55R0),  QO_VZ_SLOT(kVz55R0F),   QO_VZ_SLOT(kVz59R5),     QO_VZ_SLOT(kVz59R5G),
    QO_VZ_SLOT(kVz56L7),  QO_VZ_SLOT(kVz56L7A), QO_VZ_SLOT(kVz56L7CX0), QO_VZ_SLOT(kVz5LE5A_53), QO_VZ_SLOT(kVz5WL7)};
#undef QO_VZ_SLOT

// A packet as the server must receive it: the header, then the given bytes at their
// offsets, zeros elsewhere, at least 60 bytes.
struct Wire {
  std::uint16_t cmd;
  std::uint16_t sub;
  Model model;
  std::uint32_t length;
  std::vector<std::pair<std::size_t, Bytes>> at;
  std::uint8_t port = kMine;

  Bytes Build(std::uint32_t seq) const {
    Expected e(cmd, sub, model.cardType, length, seq, model.slot, port);
    for (const auto& [offset, bytes] : at) {
      if (offset + bytes.size() > e.bytes.size()) {
        ADD_FAILURE() << "expected bytes beyond the packet at " << offset;
      } else {
        e.At(offset, bytes);
      }
    }
    return e.bytes;
  }
};

inline Bytes Repeat(std::size_t n, std::uint8_t value) { return Bytes(n, value); }

// A record whose byte i is PatternByte(i).
inline std::uint8_t PatternByte(std::size_t i) { return static_cast<std::uint8_t>(i * 7 + 3); }
template <typename Record>
Record Patterned() {
  return FilledRecord<Record>(PatternByte);
}

// Pattern bytes of a host-order field of `width` bytes at record offset n, as sent big-endian.
inline Bytes PatternSwapped(std::size_t n, std::size_t width) {
  Bytes out;
  for (std::size_t i = width; i-- > 0;) out.push_back(PatternByte(n + i));
  return out;
}
// Pattern bytes at record offsets n .. n + count - 1, as stored.
inline Bytes PatternCopied(std::size_t n, std::size_t count) {
  Bytes out;
  for (std::size_t i = 0; i < count; ++i) out.push_back(PatternByte(n + i));
  return out;
}

class VzPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Acknowledgement waits of 400 ms, pauses a tenth of theirs.
    qo::platform::SetTimeScale(0.1);
    Qo_SYS_Init(nullptr, 0);
    peer_ = std::make_unique<CommandPeer>(kChassis);
  }
  void TearDown() override {
    peer_.reset();
    Qo_SYS_SetMessageHook(nullptr, nullptr);
  }
  static std::uint32_t Seq() { return qo::api::Core().sequence.Peek(); }
  std::size_t Sent() const { return peer_->Count(); }
  Bytes Last() const {
    const auto packets = peer_->Packets();
    return packets.empty() ? Bytes{} : packets.back();
  }
  // Runs the call and expects 1 and exactly the given packets, the n-th with the n-th next
  // sequence number.
  template <typename Call>
  void ExpectPackets(Call&& call, const std::vector<Wire>& expected) {
    const std::uint32_t seq = Seq();
    const std::size_t before = Sent();
    EXPECT_EQ(call(), 1u);
    const auto packets = peer_->Packets();
    ASSERT_EQ(packets.size() - before, expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(packets[before + i], expected[i].Build(seq + static_cast<std::uint32_t>(i))) << "packet " << i;
    }
  }
  template <typename Call>
  void ExpectPacket(Call&& call, const Wire& expected) {
    ExpectPackets(call, {expected});
  }
  // Runs the call and expects 0, `seqSpent` sequence numbers taken and nothing sent: an
  // acknowledged command afterwards is the only packet the peer gets.
  template <typename Call>
  void ExpectNothingSent(Call&& call, std::uint32_t seqSpent) {
    const std::uint32_t seq = Seq();
    const std::size_t before = Sent();
    EXPECT_EQ(call(), 0u);
    EXPECT_EQ(Seq(), seq + seqSpent);
    ASSERT_EQ(Qo_Vz5535_PauseTxPkt(1, kVz5535.slot, kMine), 1u);
    EXPECT_EQ(Sent(), before + 1);
  }

  std::unique_ptr<CommandPeer> peer_;
};

}  // namespace qo::test::vz
