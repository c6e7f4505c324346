// Stream counters.
#include <cstring>

#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"
#include "vz_operations.h"

namespace qo::api::vz {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;

U32 SetStreamCounter(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_STREAMCOUNTER_T& r) {
  const bool stored = t.Rules().streamEntriesStored;
  // Sub-command 0 is only a placeholder here, because the payload step overwrites it whatever the
  // family's form. The payload is three 12-byte entries from 24, three dwords from 60, two
  // 512-byte tables from 72 and 584, and the marker in the last two of the 1098 bytes.
  return Run<1098>(t, cmd::kSetStreamCounter, 0, c, s, p, [&](std::uint8_t* packet) {
    // Every family, Vz56L7's 8-bit form included, gets this sub-command big-endian.
    SetSubcommand(packet, r.subcmd_select == 0 ? 1 : 0);
    for (std::size_t i = 0; i < 3; ++i) {
      const Vz_STREAMENTRY_T& e = r.entries[i];
      wire::PutU32BE(packet + 24 + 12 * i, e.entry_word);
      if (stored) {
        std::memcpy(packet + 28 + 12 * i, e.entry_data, 8);
      } else {
        std::memcpy(packet + 28 + 12 * i, e.entry_data, 6);
        // Reading little-endian and writing big-endian reverses the last two data bytes: 34 12
        // goes out as 12 34.
        wire::PutU16BE(packet + 34 + 12 * i, wire::GetU16LE(e.entry_data + 6));
      }
    }
    wire::PutU32BE(packet + 60, r.counter_dword_a);
    wire::PutU32BE(packet + 64, r.counter_dword_b);
    if (stored) {
      // On a little-endian host this sends the dword's bytes as they lie in memory; the other
      // branch reverses them.
      wire::PutU32LE(packet + 68, r.counter_dword_c);
    } else {
      wire::PutU32BE(packet + 68, r.counter_dword_c);
    }
    for (std::size_t j = 0; j < 128; ++j) {
      wire::PutU32BE(packet + 72 + 4 * j, r.table_a[j]);
      wire::PutU32BE(packet + 584 + 4 * j, r.table_b[j]);
    }
    PutMarker(packet, 1096, t.marker);
    return 1098u;
  });
}

U32 StartStreamCounter(const VzTraits& t, Chassis c, U8 s, U8 p, U32 startValue) {
  const U32 length = t.Rules().streamStartLength;
  return Run<31>(t, cmd::kStartStreamCounter, 0, c, s, p, [&](std::uint8_t* packet) {
    // Only the low 16 bits survive, in a 32-bit field: 0x12345 is sent as 00 00 23 45.
    wire::PutU32BE(packet + 24, startValue & 0xFFFF);
    PutMarker(packet, 28, t.marker);
    // The marker fills bytes 28 and 29, so a row needs at least 30 here; template A3's 31 sends
    // one byte more after it.
    return length;
  });
}

U32 StopStreamCounter(const VzTraits& t, Chassis c, U8 s, U8 p) {
  return MarkerOnly(t, cmd::kStopStreamCounter, c, s, p);
}
U32 ReadStreamCounter(const VzTraits& t, Chassis c, U8 s, U8 p) {
  return MarkerOnly(t, cmd::kReadStreamCounter, c, s, p);
}
U32 ClearAllStreamCounter(const VzTraits& t, Chassis c, U8 s, U8 p) {
  return MarkerOnly(t, cmd::kClearStreamCounter, c, s, p);
}

}  // namespace qo::api::vz
