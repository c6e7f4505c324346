#pragma once
// The chassis server protocol: header layout, message ids, limits and system messages.
// Shared by QoAPI, the utility library and the emulator.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "qo/wire/byte_order.h"

namespace qo::wire {

inline constexpr std::size_t kHeaderSize = 24;
inline constexpr std::size_t kMinSendSize = 60;        // shorter packets go out padded to 60
inline constexpr std::size_t kHelloSize = 30;
inline constexpr std::size_t kKeepaliveSize = 24;
inline constexpr std::size_t kMaxPacketSize = 0x4400;  // 17408: largest packet in the stream
inline constexpr std::uint8_t kSendTag = 6;            // hdr_tag of every packet sent through SendPacket
inline constexpr std::uint16_t kEndMarker = 0xEEFF;    // written little-endian: wire bytes FF EE
inline constexpr std::uint16_t kReplyFlag = 0x8000;
inline constexpr std::uint16_t kRequerySubcmd = 0x80;

// The system address of system requests.
inline constexpr std::uint16_t kSystemChassis = 0xFFFF;
inline constexpr std::uint8_t kSystemSlot = 0xFF;
inline constexpr std::uint8_t kSystemPort = 0xFF;

// Port table and reconnect replies use this count when no table follows.
inline constexpr std::uint16_t kNoPortTable = 0xFFFF;
inline constexpr std::size_t kPortTableEntriesOffset = 22;
inline constexpr std::size_t kPortTableEntrySize = 6;

// Header field offsets.
namespace offset {
inline constexpr std::size_t kCmd = 0;
inline constexpr std::size_t kClientId = 2;
inline constexpr std::size_t kSeq = 4;
inline constexpr std::size_t kCardType = 8;
inline constexpr std::size_t kSubcmd = 10;
inline constexpr std::size_t kLength = 12;
inline constexpr std::size_t kHdrTag = 14;
inline constexpr std::size_t kReserved = 15;
inline constexpr std::size_t kGroupKey = 19;
inline constexpr std::size_t kChassis = 20;
inline constexpr std::size_t kSlot = 22;
inline constexpr std::size_t kPort = 23;
inline constexpr std::size_t kPayload = 24;
}  // namespace offset

namespace msg {
// System messages.
inline constexpr std::uint16_t kClientHello = 0x80FD;
inline constexpr std::uint16_t kQueryAck = 0x80FE;  // port table
inline constexpr std::uint16_t kKeepalive = 0x80FF;
inline constexpr std::uint16_t kReconnect = 0x0085;
inline constexpr std::uint16_t kReconnectAck = 0x80F5;
inline constexpr std::uint16_t kServerVersion = 0x00F6;
inline constexpr std::uint16_t kServerVersionAck = 0x80F6;
inline constexpr std::uint16_t kTerminateServer = 0x00F7;
inline constexpr std::uint16_t kQueryClientNumber = 0x00F9;
inline constexpr std::uint16_t kQueryClientNumberAck = 0x80F9;
// Replies and reports the core acts on.
inline constexpr std::uint16_t kLinkStatusServer = 0x80FC;
inline constexpr std::uint16_t kServerTerminated = 0x80F4;
inline constexpr std::uint16_t kReport0400 = 0x0400;
inline constexpr std::uint16_t kPoeSampleReport = 0x0110;
inline constexpr std::uint16_t kTxEndReport = 0x0300;
inline constexpr std::uint16_t kPortStatusReport = 0x0E00;
inline constexpr std::uint16_t kEepromReadReport = 0x1E00;
inline constexpr std::uint16_t kCounterReport = 0x0100;
inline constexpr std::uint16_t kStreamCounterReport = 0x1500;
}  // namespace msg

constexpr std::uint16_t ReplyId(std::uint16_t command) { return static_cast<std::uint16_t>(kReplyFlag | command); }

struct PacketHeader {
  std::uint16_t cmd = 0;
  std::uint16_t client_id = 0;
  std::uint32_t seq = 0;
  std::uint16_t card_type = 0;
  std::uint16_t subcmd = 0;
  std::uint16_t length = 0;
  std::uint8_t hdr_tag = 0;
  std::uint32_t reserved = 0;
  std::uint8_t group_key = 0;
  std::uint16_t chassis = 0;
  std::uint8_t slot = 0;
  std::uint8_t port = 0;

  friend bool operator==(const PacketHeader&, const PacketHeader&) = default;
};

// Writes all 24 header bytes, big-endian.
void EncodeHeader(const PacketHeader& header, std::uint8_t* out);
// Reads 24 header bytes.
PacketHeader DecodeHeader(const std::uint8_t* in);

// What SendPacket does to a packet before it goes out: a length below 60 becomes 60, and the
// length, the tag 6 and the zero reserved word are written. Returns the length to send.
// The buffer must hold at least 60 bytes.
std::uint32_t FinalizeForSend(std::uint8_t* packet, std::uint32_t length);

// One counter for every header the library builds, on both connections and all threads.
class SequenceCounter {
 public:
  std::uint32_t Next() { return value_.fetch_add(1, std::memory_order_relaxed); }
  void Reset() { value_.store(0, std::memory_order_relaxed); }
  std::uint32_t Peek() const { return value_.load(std::memory_order_relaxed); }

 private:
  std::atomic<std::uint32_t> value_{0};
};

// A system request, finalised as it goes out: 60 bytes, length 60, tag 6.
std::array<std::uint8_t, kMinSendSize> BuildSystemRequest(std::uint16_t cmd, std::uint32_t seq);
// The hello: 30 bytes, the command connection's local TCP port as a big-endian u32 at 20.
std::array<std::uint8_t, kHelloSize> BuildHello(std::uint32_t commandLocalPort);
// The keepalive: 24 bytes, cmd only.
std::array<std::uint8_t, kKeepaliveSize> BuildKeepalive();

}  // namespace qo::wire
