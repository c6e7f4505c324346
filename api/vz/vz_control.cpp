// Transmit control, time stamp and receive trailers.
#include <cstring>
#include <initializer_list>

#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"
#include "vz_operations.h"

namespace qo::api::vz {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;

namespace {

constexpr std::uint16_t kPauseControl = 0x23;
constexpr std::uint16_t kSetTimeStamp = 0x19;
constexpr std::uint16_t kSetRxTrailer = 0x1A;
constexpr std::uint16_t kGetRxTrailer = 0x1B;

// Bit k of the flags word is set when flag k is non-zero.
std::uint16_t TrailerFlags(std::initializer_list<std::uint16_t> flags) {
  unsigned word = 0;
  unsigned bit = 1;
  for (std::uint16_t f : flags) {
    if (f != 0) word |= bit;
    // The bit advances past zero flags too, so a flag's place in the list fixes its bit: {0, 5}
    // gives 2 and {1, 0, 1} gives 5.
    bit <<= 1;
  }
  return static_cast<std::uint16_t>(word);
}

}  // namespace

// Built step by step instead of through Run, because the index from StartCommand is needed between
// filling the packet and sending it, and again after a failure.
U32 StartTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p, U32 mode) {
  Packet<30> packet;
  const int index = StartCommand(packet, t.header, cmd::kStartTx, 0, c, s, p);
  // Without an index nothing is sent, and the transmit-end state is left as it was.
  if (index < 0) return 0;
  wire::PutU32BE(packet.data() + 24, t.Rules().wholeStartMode ? mode : LowHalfOneAsTwo(mode));
  PutMarker(packet.data(), 28, t.marker);
  // Done before the send, since clearing later could erase the end of the very transmission this
  // command starts.
  ClearTxEnd(index);
  if (SendCommandAndWait(packet.data(), 30, index, ReplyTo(cmd::kStartTx))) return 1;
  // Some families also signal the end when the start fails, yet the result stays 0.
  if (t.startTxSignalsOnFailure) SignalTxEndEvent(index);
  return 0;
}

U32 StopTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p) { return MarkerOnly(t, cmd::kStopTx, c, s, p); }
U32 PauseTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p) { return HeaderOnly(t, cmd::kPauseTx, c, s, p); }
U32 ResumeTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p) { return HeaderOnly(t, cmd::kResumeTx, c, s, p); }
U32 GetRxXTrailer(const VzTraits& t, Chassis c, U8 s, U8 p) { return HeaderOnly(t, kGetRxTrailer, c, s, p); }

U32 PauseControl(const VzTraits& t, Chassis c, U8 s, U8 p, U32 on) {
  const U32 acknowledged = Run<25>(t, kPauseControl, 0, c, s, p, [&](std::uint8_t* packet) {
    // Only the low 16 bits decide, so 0x10000 counts as off.
    packet[24] = (on & 0xFFFF) != 0 ? 1 : 0;
    return 25u;
  });
  // The family's pause runs only after an acknowledged command; a failed one returns 0 at once.
  return acknowledged != 0 ? PauseAfterSuccess(t.pauseControlPause) : 0;
}

U32 SetTimeStamp(const VzTraits& t, Chassis c, U8 s, U8 p, U32 value) {
  return Run<28>(t, kSetTimeStamp, 0, c, s, p, [&](std::uint8_t* packet) {
    wire::PutU32BE(packet + 24, value);
    return 28u;
  });
}

U32 SetRxXTrailer(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_SETRXXTRAILER_T& r) {
  return Run<28>(t, kSetRxTrailer, 0, c, s, p, [&](std::uint8_t* packet) {
    wire::PutU16BE(packet + 24, TrailerFlags({r.first_flag, r.second_flag}));
    wire::PutU16BE(packet + 26, r.trailer_value);
    return 28u;
  });
}

U32 SetRxXTrailer(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_SETRXXTRAILER3_T& r) {
  return Run<36>(t, kSetRxTrailer, 0, c, s, p, [&](std::uint8_t* packet) {
    wire::PutU16BE(packet + 24, TrailerFlags({r.first_flag, r.second_flag, r.third_flag}));
    wire::PutU16BE(packet + 26, r.trailer_value);
    // The copy size follows the record's array, which may hold at most 8 bytes to stay within the
    // 36 that are sent.
    std::memcpy(packet + 28, r.trailer_data, sizeof r.trailer_data);
    return 36u;
  });
}

}  // namespace qo::api::vz
