// Rapid and smart matrix of Vz56L7A.
#include <cstring>
#include <optional>

#include "packet_encoder.h"
#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"
#include "vz_operations.h"

namespace qo::api::vz {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;

namespace {

constexpr std::uint16_t kMatrixModeSub = 1;
constexpr std::uint16_t kMatrixSetupSub = 2;
constexpr std::uint16_t kMatrixControlSub = 3;
constexpr std::uint16_t kRapidMatrix = 0x91;
constexpr std::uint32_t kRapidMatrixLength = 94;
// The map starts at 32 and fills the rest of the packet: 32 + 62 gives the 94 of
// kRapidMatrixLength.
constexpr std::size_t kCounterMapBytesSent = 62;

// The action word at offset 24. Each value is a separate bit, and each Rm call below passes a
// single one.
enum RapidMatrixAction : std::uint32_t {
  kStartTx = 0x80000000u,
  kStopTx = 0x40000000u,
  kPauseTx = 0x20000000u,
  kResumeTx = 0x10000000u,
  kClearCounters = 0x02000000u,
  kStartCounters = 0x00800000u,
  kStopCounters = 0x00400000u,
  kSetCounterMap = 0x00200000u,
};

// A row gives record offset, packet offset and count, in words for Be32 and Be16 and in bytes for
// Raw. Packet offsets run 20 ahead of record offsets: Be32(4, 24, 3) fills 24 to 35. Bytes 56 and
// 57 have no row; the raw block runs from 58 up to 186, the packet length.
constexpr FieldCopy kRapidMatrixLayout[] = {
    Be32(4, 24, 3), Be16(16, 36, 3), Raw(22, 42, 4), Be16(26, 46, 3), Be32(32, 52), Raw(38, 58, 128),
};
// These rows leave no gap: the 2000 raw bytes at 76 end at 2076, the size SetupSmartMatrix must
// pass.
constexpr FieldCopy kSmartMatrixLayout[] = {
    Be32(4, 24, 4), Raw(20, 40, 4),  Be32(24, 44, 2), Be16(32, 52, 2),
    Raw(36, 56, 2), Be16(38, 58, 5), Be32(48, 68, 2), Raw(56, 76, 2000),
};
// The rows end at 48, two bytes short of the 50 that SetupRapidMatrixCtrl sends.
constexpr FieldCopy kRapidMatrixControlLayout[] = {Be32(4, 24, 2), Raw(12, 32, 16)};

// The length stays 94 with or without a map; without one, bytes 32 to 93 are not written here.
U32 RapidMatrix(const VzTraits& t, Chassis c, U8 s, U8 p, std::uint32_t action, std::uint32_t argument,
                const std::uint8_t* counterMap = nullptr) {
  return Run<kRapidMatrixLength>(t, kRapidMatrix, 0, c, s, p, [&](std::uint8_t* packet) {
    wire::PutU32BE(packet + 24, action);
    wire::PutU32BE(packet + 28, argument);
    if (counterMap != nullptr) std::memcpy(packet + 32, counterMap, kCounterMapBytesSent);
    return kRapidMatrixLength;
  });
}

// Size is both the buffer size and the length sent, so it has to reach the end of the last row.
// Rows address the record by plain byte offsets, so the compiler does not notice a layout paired
// with the wrong record type.
template <std::size_t Size, typename Record, std::size_t Rows>
U32 MatrixSetup(const VzTraits& t, std::uint16_t sub, Chassis c, U8 s, U8 p, const Record& r,
                const FieldCopy (&layout)[Rows]) {
  return Run<Size>(t, cmd::kFillTxPacket, sub, c, s, p, [&](std::uint8_t* packet) {
    EncodeFields(&r, layout, packet);
    return U32{Size};
  });
}

}  // namespace

U32 SetMatrixMode(const VzTraits& t, Chassis c, U8 s, U8 p, U32 mode) {
  return Run<30>(t, cmd::kFillTxPacket, kMatrixModeSub, c, s, p, [&](std::uint8_t* packet) -> std::optional<U32> {
    if (mode > 1) return std::nullopt;  // refused once the header has its sequence number
    wire::PutU32BE(packet + 24, mode);
    return 30u;
  });
}

// Goes out under the same command and subcommand as SetupSmartMatrix; only the length and the
// layout differ.
U32 SetupRapidMatrix(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_SETUPRAPIDMATRIX_T& r) {
  return MatrixSetup<186>(t, kMatrixSetupSub, c, s, p, r, kRapidMatrixLayout);
}
U32 SetupSmartMatrix(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_SETUPSMARTMATRIX_T& r) {
  return MatrixSetup<2076>(t, kMatrixSetupSub, c, s, p, r, kSmartMatrixLayout);
}
U32 SetupRapidMatrixCtrl(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_SETUPRAPIDMATRIXCTRL_T& r) {
  return MatrixSetup<50>(t, kMatrixControlSub, c, s, p, r, kRapidMatrixControlLayout);
}

U32 RmStartTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p) { return RapidMatrix(t, c, s, p, kStartTx, 0); }
U32 RmStopTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p) { return RapidMatrix(t, c, s, p, kStopTx, 0); }
U32 RmPauseTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p) { return RapidMatrix(t, c, s, p, kPauseTx, 0); }
U32 RmResumeTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p) { return RapidMatrix(t, c, s, p, kResumeTx, 0); }
U32 RmClearCounterStatistics(const VzTraits& t, Chassis c, U8 s, U8 p) {
  return RapidMatrix(t, c, s, p, kClearCounters, 0);
}
// The value travels in the argument word at 28, which the plain start, stop, pause, resume and
// clear actions send as 0.
U32 RmStartCounterStatistics(const VzTraits& t, Chassis c, U8 s, U8 p, U32 value) {
  return RapidMatrix(t, c, s, p, kStartCounters, value);
}
U32 RmStopCounterStatistics(const VzTraits& t, Chassis c, U8 s, U8 p) {
  return RapidMatrix(t, c, s, p, kStopCounters, 0);
}
U32 RmSetCounterStatisticsMap(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_MATRIXCOUNTERMAP_T& r) {
  return RapidMatrix(t, c, s, p, kSetCounterMap, r.map_value, r.counter_map);
}

}  // namespace qo::api::vz
