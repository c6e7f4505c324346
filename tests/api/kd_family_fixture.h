#pragma once
// The Kd family tests' chassis behind a loopback peer, and golden packets written from the
// packet descriptions: a header by hand, then the payload as offsets, fills, marks and the
// bytes of a patterned record (byte i of the record holds Pattern(i)).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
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
inline constexpr Family kKd237{"Kd237", 60, 2}, kKd277{"Kd277", 61, 3}, kKd257{"Kd257", 62, 4}, kKd227{"Kd227", 66, 5},
    kKd247{"Kd247", 67, 6}, kKd267{"Kd267", 68, 7}, kKd487{"Kd487", 54, 8}, kKd497{"Kd497", 55, 9},
    kKd487L{"Kd487L", 57, 10}, kKd427{"Kd427", 52, 11}, kKd427L{"Kd427L", 58, 12}, kKd467{"Kd467", 53, 13},
    kKd467L{"Kd467L", 59, 14}, kKd4W7{"Kd4W7", 70, 15}, kKd647{"Kd647", 87, 16}, kKd647L{"Kd647L", 101, 17},
    kKd6675{"Kd6675", 84, 18}, kKd6675L{"Kd6675L", 100, 19}, kKd667{"Kd667", 88, 20}, kKd667L{"Kd667L", 102, 21},
    kKd617{"Kd617", 89, 22}, kKd617L{"Kd617L", 103, 23};
// Ports 2 (free) and 3 (held by another client) of the Kd237, Kd227, Kd497, Kd487L, Kd647 and
// Kd617L slots; port 3 of the Kd4W7 slot, held.
inline constexpr std::uint8_t kFreePort = 2, kOtherClientsPort = 3;

// Goldens of the record forms that more than one generation sends, from their patterned
// records (the start record below for StartTxPkt).
inline Golden CreditControlPacket(const Family& f) {
  return Golden(3, 3, f.card, 34, f.slot).Swap(4, 24, 2, 2).Swap(8, 28, 4).Mark(32);
}
// The first 64 bytes go out as they stand, port address included; the mode byte at 136 (0xBB)
// takes its parameter (0xC2, limited to 8): 14.
inline Golden ModifyEntryPacket(const Family& f) {
  return Golden(3, 5, f.card, 1276, f.slot)
      .Copy(0, 24, 64)
      .Swap(64, 88, 4, 4)
      .Swap(80, 104, 2, 28)
      .At(160, {0, 14})
      .Swap(138, 162, 2)
      .Swap(140, 164, 2, 8)
      .Swap(156, 180, 2, 4)
      .Fill(188, 32, 0xFF)
      .Swap(164, 220, 4, 2)
      .Copy(172, 228, 20)
      .Swap(192, 248, 2)
      .Fill(250, 1024, 0xFF)
      .Mark(1274);
}
inline constexpr KdModule_STARTTX_T kStartRecord{{}, 0x0102, 0x0304, (1ULL << 32) + 2, 0x05060708, 0x090A, 0x0B0C};
inline Golden StartTxPacket(const Family& f) {
  return Golden(4, 0, f.card, 46, f.slot)
      .At(24, {1, 2, 3, 4, 0, 0, 0, 1, 0, 0, 0, 2, 5, 6, 7, 8, 9, 10, 11, 12})
      .Mark(44);
}
inline Golden ImixPacket(const Family& f) {
  Golden g(4, 17, f.card, 542, f.slot);
  g.Swap(4, 24, 4).Mark(28);
  for (std::size_t k = 0; k < 64; ++k) {
    g.Copy(8 + 8 * k, 30 + 8 * k, 1).Fill(31 + 8 * k, 1, 0xFF);
    g.Swap(10 + 8 * k, 32 + 8 * k, 2).Swap(12 + 8 * k, 34 + 8 * k, 4);
  }
  return g;
}
// The long transmit entry: as many template bytes as `length` leaves; the mode byte s+80
// (0x33) goes out as it is.
inline Golden LongEntryPacket(const Family& f, std::uint16_t headerLength, std::uint32_t length) {
  return Golden(3, 1, f.card, length, f.slot)
      .Swap(4, 24, 4, 5)
      .Swap(24, 44, 2, 27)
      .At(98, {Hi(headerLength), Lo(headerLength), 0, Pattern(80)})
      .Swap(82, 102, 2)
      .Fill(104, 16, 0xFF)
      .Swap(100, 120, 2, 4)
      .Fill(128, 32, 0xFF)
      .Mark(160)
      .Copy(108, 162, length - 162);
}
// The 60-byte transmit configuration, the switch byte as sent.
inline Golden LongTxConfigPacket(const Family& f, std::uint8_t sent) {
  return Golden(3, 2, f.card, 114, f.slot)
      .Copy(4, 24, 20)
      .At(44, {sent})
      .Copy(25, 45, 3)
      .Swap(28, 48, 4, 4)
      .Swap(44, 64, 2, 8)
      .Fill(80, 32, 0xFF)
      .Mark(112);
}
// The capture record but its last word, which the families send at 182 or not.
inline Golden CapturePacket(const Family& f) {
  return Golden(8, 0, f.card, 186, f.slot)
      .Copy(4, 24, 48)
      .Swap(52, 72, 2, 6)
      .Swap(64, 84, 4, 2)
      .Copy(72, 92, 32)
      .Swap(104, 124, 2, 4)
      .Swap(112, 132, 4, 11)
      .Swap(156, 176, 2, 3)
      .Mark(184);
}
// The stream-counter set-up but the four option bytes after the first.
inline Golden StreamCounterPacket(const Family& f) {
  return Golden(0x2B, 0, f.card, 680, f.slot).Swap(4, 24, 4, 2).Copy(12, 32, 128).Copy(652, 672, 1).Mark(678);
}
inline Golden Pingv6Packet(const Family& f) {
  return Golden(0x14, 3, f.card, 100, f.slot)
      .Copy(4, 24, 48)
      .Swap(52, 72, 2, 2)
      .Swap(56, 76, 4, 3)
      .Swap(68, 88, 2, 2)
      .Copy(72, 92, 6)
      .Mark(98);
}
// Every target slot goes out as it stands, its 16-bit word too; the settings big-endian.
inline Golden MultiPingPacket(const Family& f) {
  return Golden(0x14, 6, f.card, 1326, f.slot)
      .Swap(4, 24, 2, 2)
      .Swap(8, 28, 4, 3)
      .Swap(20, 40, 2, 2)
      .Copy(24, 44, 1280)
      .Mark(1324);
}
// The older single entry of the three-try families: the mark between the two groups.
inline Golden AutoArpOldPacket(const Family& f) {
  return Golden(0x21, 0, f.card, 108, f.slot).Copy(4, 24, 18).Mark(42).Copy(22, 44, 64);
}
// LLDP_Config's fixed 0xFF bytes and its last two bytes, FF and `last`.
inline Golden LldpFrame(const Family& f, std::uint8_t last) {
  Golden g(0x94, 0, f.card, 1148, f.slot);
  for (const std::size_t at : {174, 248, 264, 275, 316, 329}) g.Fill(at, 1, 0xFF);
  return g.Fill(562, 24, 0xFF).At(1146, {0xFF, last});
}

// An error-log entry as a test compares it.
struct Entry {
  std::uint16_t card, command;
  std::string text;
  friend bool operator==(const Entry&, const Entry&) = default;
};
inline std::vector<Entry> Entries(const std::vector<api::DebugErrEntry>& entries) {
  std::vector<Entry> out;
  for (const auto& e : entries) out.push_back({e.cardType, e.commandId, e.text});
  return out;
}

// A call of a family's operation and the family it belongs to.
using Call = std::pair<Family, std::function<std::uint32_t()>>;
// Operation `op` of family `model` on port 1 of its slot, with the further arguments.
#define QO_KD_CALL(model, op, ...)                                                                    \
  ::qo::test::Call {                                                                                  \
    ::qo::test::k##model,                                                                             \
        [&] { return Qo_##model##_##op(1, ::qo::test::k##model.slot, 1 __VA_OPT__(, ) __VA_ARGS__); } \
  }

class KdFamilyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Acknowledgement waits of 400 ms: room for a loaded machine.
    qo::platform::SetTimeScale(0.1);
    Qo_SYS_Init(nullptr, 0);
    peer_ = std::make_unique<CommandPeer>(std::initializer_list<PortEntry>{
        {1, 2, 1, 60, 2},   {1, 2, 2, 60, 0},   {1, 2, 3, 60, 1},   {1, 3, 1, 61, 2},   {1, 4, 1, 62, 2},
        {1, 5, 1, 66, 2},   {1, 5, 2, 66, 0},   {1, 5, 3, 66, 1},   {1, 6, 1, 67, 2},   {1, 7, 1, 68, 2},
        {1, 8, 1, 54, 2},   {1, 9, 1, 55, 2},   {1, 9, 2, 55, 0},   {1, 9, 3, 55, 1},   {1, 10, 1, 57, 2},
        {1, 10, 2, 57, 0},  {1, 10, 3, 57, 1},  {1, 11, 1, 52, 2},  {1, 12, 1, 58, 2},  {1, 13, 1, 53, 2},
        {1, 14, 1, 59, 2},  {1, 15, 1, 70, 2},  {1, 15, 3, 70, 2},  {1, 16, 1, 87, 2},  {1, 16, 2, 87, 0},
        {1, 16, 3, 87, 1},  {1, 17, 1, 101, 2}, {1, 18, 1, 84, 2},  {1, 19, 1, 100, 2}, {1, 20, 1, 88, 2},
        {1, 21, 1, 102, 2}, {1, 22, 1, 89, 2},  {1, 23, 1, 103, 2}, {1, 23, 2, 103, 0}, {1, 23, 3, 103, 1}});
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
