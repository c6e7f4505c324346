#pragma once
// The Kd family tests' chassis behind a loopback peer, and golden packets written from the
// packet descriptions: a header by hand, then the payload as offsets, fills, marks and the
// bytes of a patterned record (byte i of the record holds Pattern(i)).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "api_log.h"
#include "command_peer.h"
#include "core_state.h"
#include "expected_packet.h"
#include "qo/platform/timing.h"
#include "qoapi.h"

namespace qo::test {

// The packet of chassis 1 as the frame writes it; the sequence number is the call's.
struct Golden : Expected {
  Golden(std::uint16_t cmd, std::uint16_t sub, std::uint16_t card, std::uint32_t length, std::uint8_t slot,
         std::uint8_t port = 1)
      : Expected(cmd, sub, card, length, 0, slot, port) {}
  Golden& At(std::size_t offset, const Bytes& b) {
    Expected::At(offset, b);
    return *this;
  }
  Golden& Fill(std::size_t offset, std::size_t n, std::uint8_t value) {
    Expected::Fill(offset, n, value);
    return *this;
  }
  Golden& Mark(std::size_t offset) {
    Expected::Mark(offset);
    return *this;
  }
  // Record bytes s .. s+n-1 of a patterned record at P+offset.
  Golden& Copy(std::size_t s, std::size_t offset, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) bytes[offset + i] = Pattern(s + i);
    return *this;
  }
  // `count` host-order fields of `width` bytes from s, big-endian from P+offset.
  Golden& Swap(std::size_t s, std::size_t offset, std::size_t width, std::size_t count = 1) {
    for (std::size_t f = 0; f < count; ++f)
      for (std::size_t i = 0; i < width; ++i) bytes[offset + f * width + i] = Pattern(s + f * width + width - 1 - i);
    return *this;
  }
  std::size_t Size() const { return bytes.size(); }
};

inline std::uint32_t SequenceOf(const Bytes& packet) {
  return static_cast<std::uint32_t>(packet[4]) << 24 | static_cast<std::uint32_t>(packet[5]) << 16 |
         static_cast<std::uint32_t>(packet[6]) << 8 | packet[7];
}

// Card types and slots of the test chassis (chassis 1, port 1 of each slot held by this client).
struct Family {
  const char* name;
  std::uint8_t card;
  std::uint8_t slot;
};
inline constexpr Family kKd237{"Kd237", 60, 2}, kKd277{"Kd277", 61, 3}, kKd257{"Kd257", 62, 4},
    kKd227{"Kd227", 66, 5}, kKd247{"Kd247", 67, 6}, kKd267{"Kd267", 68, 7}, kKd487{"Kd487", 54, 8},
    kKd497{"Kd497", 55, 9}, kKd487L{"Kd487L", 57, 10}, kKd427{"Kd427", 52, 11}, kKd427L{"Kd427L", 58, 12},
    kKd467{"Kd467", 53, 13}, kKd467L{"Kd467L", 59, 14}, kKd4W7{"Kd4W7", 70, 15};
// Ports 2 (free) and 3 (held by another client) of the Kd237, Kd227, Kd497 and Kd487L slots;
// port 3 of the Kd4W7 slot, held.
inline constexpr std::uint8_t kFreePort = 2, kOtherClientsPort = 3;

// A call of a family's operation and the family it belongs to.
using Call = std::pair<Family, std::function<std::uint32_t()>>;
// Operation `op` of family `model` on port 1 of its slot, with the further arguments.
#define QO_KD_CALL(model, op, ...)                                                            \
  ::qo::test::Call {                                                                          \
    ::qo::test::k##model, [&] { return Qo_##model##_##op(1, ::qo::test::k##model.slot, 1 __VA_OPT__(, ) __VA_ARGS__); } \
  }

class KdFamilyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Acknowledgement waits of 400 ms: room for a loaded machine.
    qo::platform::SetTimeScale(0.1);
    Qo_SYS_Init(nullptr, 0);
    peer_ = std::make_unique<CommandPeer>(std::initializer_list<PortEntry>{
        {1, 2, 1, 60, 2},  {1, 2, 2, 60, 0},  {1, 2, 3, 60, 1},  {1, 3, 1, 61, 2},  {1, 4, 1, 62, 2},
        {1, 5, 1, 66, 2},  {1, 5, 2, 66, 0},  {1, 5, 3, 66, 1},  {1, 6, 1, 67, 2},  {1, 7, 1, 68, 2},
        {1, 8, 1, 54, 2},  {1, 9, 1, 55, 2},  {1, 9, 2, 55, 0},  {1, 9, 3, 55, 1},  {1, 10, 1, 57, 2}, {1, 10, 2, 57, 0},
        {1, 10, 3, 57, 1}, {1, 11, 1, 52, 2}, {1, 12, 1, 58, 2}, {1, 13, 1, 53, 2}, {1, 14, 1, 59, 2},
        {1, 15, 1, 70, 2}, {1, 15, 3, 70, 2}});
    errorsBefore_ = api::ApiLog::Instance().DebugErrEntries().size();
  }
  void TearDown() override {
    peer_.reset();
    Qo_SYS_SetMessageHook(nullptr, nullptr);
  }

  // Makes the call and expects exactly one packet on the wire, equal to the golden one with
  // the call's sequence number, and the result 1.
  void ExpectPacket(const Golden& expected, const std::function<std::uint32_t()>& call) {
    const std::uint32_t seq = api::Core().sequence.Peek();
    const std::size_t before = peer_->Count();
    EXPECT_EQ(call(), 1u);
    ASSERT_EQ(peer_->Count(), before + 1);
    Golden sent = expected;
    EXPECT_EQ(peer_->Packets().back(), sent.Seq(seq).bytes);
  }
  // The same golden packet, with each family's card type and slot, from each call.
  void ExpectPackets(std::initializer_list<Call> calls, const std::function<Golden(const Family&)>& golden) {
    for (const auto& [family, call] : calls) {
      SCOPED_TRACE(family.name);
      ExpectPacket(golden(family), call);
    }
  }
  // Makes the call and expects nothing on the wire and the result 0.
  void ExpectNothingSent(const std::function<std::uint32_t()>& call) {
    const std::size_t before = peer_->Count();
    EXPECT_EQ(call(), 0u);
    EXPECT_EQ(peer_->Count(), before);
  }
  std::vector<api::DebugErrEntry> NewErrors() const {
    auto all = api::ApiLog::Instance().DebugErrEntries();
    return std::vector<api::DebugErrEntry>(all.begin() + static_cast<std::ptrdiff_t>(errorsBefore_), all.end());
  }

  std::unique_ptr<CommandPeer> peer_;
  std::size_t errorsBefore_ = 0;
};

}  // namespace qo::test
