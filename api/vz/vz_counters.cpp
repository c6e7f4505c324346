// Counter statistics and trigger counters.
#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"
#include "vz_operations.h"
#include "vz_triggers.h"

namespace qo::api::vz {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;

namespace {

constexpr std::uint16_t kStartTriggerCounter = 0x1C;
constexpr std::uint16_t kStopTriggerCounter = 0x1D;

}  // namespace

U32 StartCounterStatistics(const VzTraits& t, Chassis c, U8 s, U8 p, U32 interval) {
  // The family's length, not the fields written below, decides how much is sent; it must not
  // exceed the 31-byte buffer.
  const U32 length = t.Rules().counterStartLength;
  return Run<31>(t, cmd::kStartCounterStatistics, 0, c, s, p, [&](std::uint8_t* packet) {
    wire::PutU32BE(packet + 24, t.Rules().wholeCounterInterval ? interval : LowHalfOneAsTwo(interval));
    PutMarker(packet, 28, t.marker);
    return length;
  });
}

U32 StopCounterStatistics(const VzTraits& t, Chassis c, U8 s, U8 p) {
  return MarkerOnly(t, cmd::kStopCounterStatistics, c, s, p);
}
U32 ReadCounterStatistics(const VzTraits& t, Chassis c, U8 s, U8 p) {
  return MarkerOnly(t, cmd::kReadCounterStatistics, c, s, p);
}
U32 ClearCounterStatistics(const VzTraits& t, Chassis c, U8 s, U8 p) {
  return MarkerOnly(t, cmd::kClearCounterStatistics, c, s, p);
}
U32 StopTriggerCounter(const VzTraits& t, Chassis c, U8 s, U8 p) { return MarkerOnly(t, kStopTriggerCounter, c, s, p); }

U32 StartTriggerCounter(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_TRIGGERCOUNTER_56_T& r) {
  return Run<78>(t, kStartTriggerCounter, 0, c, s, p, [&](std::uint8_t* packet) {
    PutTriggers56(r, packet);
    PutMarker(packet, 76, t.marker);
    return 78u;
  });
}

U32 StartTriggerCounter(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_TRIGGERCOUNTER_32_T& r) {
  return Run<64>(t, kStartTriggerCounter, 0, c, s, p, [&](std::uint8_t* packet) {
    // Two blocks of 20 bytes start at 24 and 44 and end at 64, which is the whole command: this
    // record sends no marker.
    for (std::size_t k = 0; k < 2; ++k) {
      // Bit k of trigger_enable belongs to trigger k, so a value of 2 enables only the second.
      const MaskedTrigger trigger{(r.trigger_enable >> k & 1u) != 0, r.offset[k], r.pattern_length[k], r.pattern[k], 6};
      PutMaskedTrigger(trigger, t.triggerMask, packet + 24 + 20 * k);
    }
    return 64u;
  });
}

U32 StartTriggerCounter(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_TRIGGERCOUNTER_96_T& r) {
  return Run<170>(t, kStartTriggerCounter, 0, c, s, p, [&](std::uint8_t* packet) {
    for (std::size_t k = 0; k < 8; ++k) {
      // The first four triggers take their pattern from pattern6, the last four from pattern4,
      // whose index restarts at 0.
      const bool wide = k < 4;
      const MaskedTrigger trigger{(r.trigger_enable >> k & 1u) != 0, r.offset[k], r.pattern_length[k],
                                  wide ? r.pattern6[k] : r.pattern4[k - 4], static_cast<std::uint8_t>(wide ? 6 : 4)};
      // Wide blocks lie 20 bytes apart from 24, narrow ones 16 bytes apart from 104: trigger 5
      // lands at 120, and trigger 7 ends at 168, where the marker goes.
      PutMaskedTrigger(trigger, t.triggerMask, packet + (wide ? 24 + 20 * k : 104 + 16 * (k - 4)));
    }
    PutMarker(packet, 168, t.marker);
    return 170u;
  });
}

U32 StartTriggerCounter(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_TRIGGERCOUNTER_136_T& r) {
  // This overload passes 1 after the command code, where the other StartTriggerCounter overloads
  // pass 0.
  return Run<196>(t, kStartTriggerCounter, 1, c, s, p, [&](std::uint8_t* packet) {
    PutTriggers8(r.triggers, packet);
    wire::PutU32BE(packet + 184, r.control_a);
    PutMarker(packet, 188, t.marker);
    // The control fields continue behind the marker, so here the marker does not end the command.
    packet[191] = r.control_b;
    wire::PutU32BE(packet + 192, r.control_c);
    return 196u;
  });
}

U32 StartTriggerCounter(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_TRIGGERCOUNTER_112_T& r) {
  return Run<134>(t, kStartTriggerCounter, 0, c, s, p, [&](std::uint8_t* packet) {
    // The record is handed over as raw bytes, so the encoding rests on its memory layout and its
    // members must keep their places.
    PutTriggers112(reinterpret_cast<const std::uint8_t*>(&r), packet);
    // The enable bits travel as one whole word here, while the 32 and 96 records split them up per
    // trigger.
    wire::PutU32BE(packet + 128, r.trigger_enable);
    PutMarker(packet, 132, t.marker);
    return 134u;
  });
}

}  // namespace qo::api::vz
