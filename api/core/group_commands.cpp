// The group-key command set: one table row per operation. A call packs its arguments, in
// order and in host order, into one block; the row's payload rows copy the block into the
// packet, after an optional conversion of the arguments.
#include <array>
#include <cstring>
#include <span>
#include <type_traits>

#include "group_framing.h"
#include "kd_module_encoding.h"
#include "packet_encoder.h"
#include "port_lists.h"
#include "qoapi.h"
#include "timing.h"

namespace qo::api {

namespace wire = qo::wire;

namespace {

// Bounds the packed arguments of one call and the authorize payload that replaces them. It must
// also cover the fixed number of bytes that kAuthorizeLayout reads.
constexpr std::size_t kArgumentCapacity = 1536;

// The call's arguments, one after another as the caller's bytes.
struct Arguments {
  // Starts zeroed, so kAuthorizeLayout, which copies a fixed count, finds zeros behind a shorter
  // payload.
  std::array<std::uint8_t, kArgumentCapacity> bytes{};
  // Counts the bytes Append has packed. Put leaves it alone, so a conversion may write behind it,
  // as StartMode does when it turns two bytes into four.
  std::size_t size = 0;
  bool refused = false;  // a null pointer was passed

  // Packs values back to back without padding between them, so an offset is the sum of the sizes
  // before it: KdMediaType has value at 0 and kind at 4, KdSetRxXTrailer has its three values at
  // 0, 2 and 6. A record goes in whole, with whatever padding its struct has. For a pointer, the
  // value it points to is packed.
  template <typename T>
  void Append(const T& value) {
    if constexpr (std::is_pointer_v<T>) {
      if (value == nullptr) {
        // Only marks the call. RunRow tests the flag before a header is built, so this refusal,
        // unlike one by a conversion, takes no sequence number.
        refused = true;
      } else {
        Append(*value);
      }
    } else {
      // memcpy is defined only for such types; a record with a std::string member would stop the
      // build here.
      static_assert(std::is_trivially_copyable_v<T>);
      std::memcpy(bytes.data() + size, &value, sizeof value);
      size += sizeof value;
    }
  }
  // Copies instead of casting the address, because a packed value may lie at an offset that is not
  // aligned for T.
  template <typename T>
  T Get(std::size_t at) const {
    T v;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
  }
  // Callers spell out T so that they choose the width written, not the expression: MediaFamilyCode
  // stores two bytes although its sum has 32 bits.
  template <typename T>
  void Put(std::size_t at, T v) {
    std::memcpy(bytes.data() + at, &v, sizeof v);
  }
};

// The port address the port commands' records begin with, so that a group record packed
// behind it reads like the port command's record.
constexpr QO_SYS_SIMPLE_TYPE_T kNoAddress{};

// Converts the arguments before they are copied, and may set the length; false refuses the
// call after the header took its sequence number.
using Prepare = bool (*)(Arguments& args, std::uint32_t& length);

// kResetTxEnds acts while the packet is being filled, kPauseAfter once the command has returned
// nonzero; RunRow carries out both.
enum class SideEffect : std::uint8_t { kNone, kResetTxEnds, kPauseAfter };

// One operation as data. The length counts the whole packet with its header and is a starting
// value that prepare may replace, as AuthorizePayload does. The payload is a view, so the layout
// behind it must outlive the row, as the namespace-level arrays below do. A null prepare leaves
// the arguments as packed.
struct GroupRow {
  GroupFrame frame;
  std::uint32_t length;
  std::span<const FieldCopy> payload;
  Prepare prepare;
  SideEffect effect;
};

// ---- Conversions ------------------------------------------------------------------------

// Capability mask by media code 0..13.
constexpr std::uint16_t kMediaCapability[] = {0x01, 0x03, 0x07, 0x0F, 0x01, 0x03, 0x07,
                                              0x0F, 0x2F, 0x2F, 0x2F, 0x2F, 0x6F, 0x6F};

// Keeps the low four bits of the code and puts its capability mask at offset 2, over the caller's
// unused argument, whose two bytes reserve the place. Code 0x18 becomes 8 and gets 0x2F. Codes 14
// and 15 have no table entry and refuse the call.
bool MediaCapability(Arguments& args, std::uint32_t&) {
  const std::uint16_t code = args.Get<std::uint16_t>(0) & 0x0F;
  if (code >= std::size(kMediaCapability)) return false;
  args.Put<std::uint16_t>(0, code);
  args.Put<std::uint16_t>(2, kMediaCapability[code]);
  return true;
}

// Adds a base chosen by kind: 0x9000 for 2, 0x8000 for 1 and 0x4000 for the rest. Value 0x12 with
// kind 1 gives 0x8012. Just the low 16 bits of the sum are kept, so 0xC000 with kind 0 wraps to 0.
bool MediaFamilyCode(Arguments& args, std::uint32_t&) {
  const auto value = args.Get<std::uint32_t>(0);
  const auto kind = args.Get<std::uint8_t>(4);
  const std::uint32_t family = kind == 2 ? 0x9000 : kind == 1 ? 0x8000 : 0x4000;
  // Stored as two bytes because kKdMediaLayout reads a 16-bit value from offset 0; a 32-bit Put
  // would leave the upper half there on a big-endian host.
  args.Put<std::uint16_t>(0, static_cast<std::uint16_t>(value + family));
  return true;
}

// Turns 0x1F and 0x3F into 0x2F and 0x7F into 0x6F, which clears bit 4 and leaves bit 5 set. Other
// masks, 0x0F for one, pass unchanged. Both tests look at the mask as passed, so a replacement is
// not mapped again.
bool VornMask(Arguments& args, std::uint32_t&) {
  const auto mask = args.Get<std::uint16_t>(2);
  if (mask == 0x1F || mask == 0x3F) args.Put<std::uint16_t>(2, 0x2F);
  if (mask == 0x7F) args.Put<std::uint16_t>(2, 0x6F);
  return true;
}

// Sends mode 1 as 2 and other modes unchanged, so 1 and 2 give the same value in the packet. The
// 16-bit argument is widened in place because kWordThenMark reads four bytes from offset 0.
bool StartMode(Arguments& args, std::uint32_t&) {
  const auto mode = args.Get<std::uint16_t>(0);
  args.Put<std::uint32_t>(0, mode == 1 ? 2u : mode);
  return true;
}

// An interval of 0 goes out as 1, while 5 stays 5. Both counter layouts read a 32-bit word, hence
// the wider Put.
bool CounterInterval(Arguments& args, std::uint32_t&) {
  const auto interval = args.Get<std::uint16_t>(0);
  args.Put<std::uint32_t>(0, interval == 0 ? 1u : interval);
  return true;
}

// Condenses the 32-bit value to two flags: bit 0 when its low half is nonzero, bit 1 when its high
// half is. 0x00020000 gives 2 and 0x00020001 gives 3. The second argument stays at offset 4, where
// kTrailerLayout looks for it.
bool TrailerFlags(Arguments& args, std::uint32_t&) {
  const auto value = args.Get<std::uint32_t>(0);
  const std::uint16_t flags = ((value & 0xFFFFu) != 0 ? 1 : 0) | (value > 0xFFFFu ? 2 : 0);
  args.Put<std::uint16_t>(0, flags);
  return true;
}

// Fixes the byte order whatever the host's, as kLoopBackLayout copies the two bytes raw: 0x0102
// goes out as 02 01, the reverse of a Be16 field.
bool LowByteFirst(Arguments& args, std::uint32_t&) {
  const auto value = args.Get<std::uint16_t>(0);
  args.bytes[0] = static_cast<std::uint8_t>(value);
  args.bytes[1] = static_cast<std::uint8_t>(value >> 8);
  return true;
}

// Reduces a nonzero argument to 1 before the layout sends a single byte. Copying the first byte
// alone would turn 0x0100 into 0 on a little-endian host.
bool OnOff(Arguments& args, std::uint32_t&) {
  args.bytes[0] = args.Get<std::uint16_t>(0) != 0 ? 1 : 0;
  return true;
}

// Drops the upper half but keeps the 32-bit width the layout reads: 0x12345 goes out as 0x2345.
bool Low16(Arguments& args, std::uint32_t&) {
  args.Put<std::uint32_t>(0, args.Get<std::uint32_t>(0) & 0xFFFFu);
  return true;
}

// Fills the block with the loaded payload; the row packs no arguments, so nothing of the caller's
// is overwritten. The row's own length of 24 is replaced by the header size plus the payload's
// size.
bool AuthorizePayload(Arguments& args, std::uint32_t& length) {
  const std::optional<std::vector<std::uint8_t>> payload = LoadAuthorizePayload();
  if (!payload) return false;
  std::memcpy(args.bytes.data(), payload->data(), payload->size());
  length = static_cast<std::uint32_t>(wire::kHeaderSize + payload->size());
  return true;
}

// The row packs kNoAddress ahead of the caller's record, so the offset used for the port command's
// record also fits here. The converted byte replaces the original in the block before the layout
// is applied.
bool TxConfigModeByte(Arguments& args, std::uint32_t&) {
  args.bytes[kTxConfigModeOffset] = TxConfigMode(args.bytes[kTxConfigModeOffset]);
  return true;
}

// GROUP_STARTTX_T's value16 behind the port address.
constexpr std::size_t kStartTxValue16 = sizeof(QO_SYS_SIMPLE_TYPE_T) + 16;

// Applies StartMode's rule to the record form: 1 becomes 2, other values stay. The offset lies 16
// bytes into the record plus the address packed ahead of it; without that term the test would read
// another field.
bool StartTxValue(Arguments& args, std::uint32_t&) {
  if (args.Get<std::uint16_t>(kStartTxValue16) == 1) args.Put<std::uint16_t>(kStartTxValue16, 2);
  return true;
}

// ---- Payloads -------------------------------------------------------------------------------

constexpr std::span<const FieldCopy> kNoPayload{};
// For commands that send nothing but the key. The payload begins at offset 24, and StopTxPkt's
// length of 26 leaves two bytes for the mark.
constexpr FieldCopy kMarkOnly[] = {Mark(24)};
// Sends the code at 24 and the mask at 26, taken from block offsets 0 and 2, where MediaCapability
// and VornMask leave them.
constexpr FieldCopy kMediaLayout[] = {Be16(0, 24, 2), Mark(28)};
constexpr FieldCopy kKdMediaLayout[] = {Be16(0, 24), Fill(0xFF, 26, 2), Mark(30)};
constexpr FieldCopy kWordThenMark[] = {Be32(0, 24), Mark(28)};
// Differs from kWordThenMark by a byte of 1 at offset 30, the last of the row's 31 bytes.
constexpr FieldCopy kKdCounterLayout[] = {Be32(0, 24), Mark(28), Fill(1, 30, 1)};
// The register goes to 26 and the value to 28; the layout does not write 24 and 25. kReadPhyLayout
// puts the register at the same place.
constexpr FieldCopy kWritePhyLayout[] = {Be16(0, 26, 2)};
constexpr FieldCopy kReadPhyLayout[] = {Be16(0, 26)};
constexpr FieldCopy kTwoWords[] = {Be32(0, 24, 2)};
constexpr FieldCopy kOneWord[] = {Be32(0, 24)};
// Copies the four bytes in host order, where kOneWord would make them big-endian.
constexpr FieldCopy kHostWord[] = {Raw(0, 24, 4)};
// Takes the flags from block offset 0 and the second argument from 4. Bytes 2 and 3 still hold
// part of the caller's value and are not sent.
constexpr FieldCopy kTrailerLayout[] = {Be16(0, 24), Be16(4, 26)};
// The first value goes to 24, 0xFF fills 26 and 27, and the other two, which lie side by side at
// block offsets 2 and 6, go together to 28 through 35. All three keep host order.
constexpr FieldCopy kKdTrailerLayout[] = {Raw(0, 24, 2), Fill(0xFF, 26, 2), Raw(2, 28, 8), Mark(36)};
constexpr FieldCopy kLoopBackLayout[] = {Raw(0, 24, 2), Mark(26)};
constexpr FieldCopy kOnOffLayout[] = {Raw(0, 24, 1)};
constexpr FieldCopy kLldpSendLayout[] = {Be32(0, 24, 2), Mark(32)};
// The sixteen 0xFF bytes fill 24 to 39, so the mark at 40 closes a packet of 42 bytes.
constexpr FieldCopy kEepromReadLayout[] = {Fill(0xFF, 24, 16), Mark(40)};
// The count is fixed because a layout is a constant; the length that AuthorizePayload sets decides
// how much of the copy belongs to the packet.
constexpr FieldCopy kAuthorizeLayout[] = {Raw(0, 24, kGroupBufferSize - wire::kHeaderSize)};
// Ten 16-bit values take packet bytes 32 to 51, a word 52 to 55, eight more 16-bit values 58 to 73
// and a single byte 74. Bytes 32 and 33 of the record are not copied; 0xFF stands at 56 and 57 in
// their place, and again from 75 up to the mark at 94.
constexpr FieldCopy kPortConfigLayout[] = {Raw(0, 24, 8),    Be16(8, 32, 10),    Be32(28, 52),
                                           Fill(0xFF, 56, 2), Be16(34, 58, 8),    Raw(50, 74, 1),
                                           Fill(0xFF, 75, 19), Mark(94)};
// Bytes 36 to 43 of the record are skipped and eight 0xFF bytes go out at 60 to 67 instead. The
// 100 bytes from 44 then land at 68 to 167, right before the mark.
constexpr FieldCopy kLldpConfigLayout[] = {Be16(0, 24, 6), Raw(12, 36, 24), Fill(0xFF, 60, 8), Raw(44, 68, 100),
                                           Mark(168)};
// Four 6-byte values: their first four bytes together, then their last two.
constexpr FieldCopy kTriggerLayout[] = {Be32(0, 24, 4),  Raw(16, 40, 4), Raw(22, 44, 4), Raw(28, 48, 4),
                                        Raw(34, 52, 4),  Raw(20, 56, 2), Raw(26, 58, 2), Raw(32, 60, 2),
                                        Raw(38, 62, 2),  Be16(40, 64, 4), Be32(48, 72),  Mark(76)};
// Each target is its source plus 24, so block bytes 0 to 87 map onto packet bytes 24 to 111
// without a gap, and just the byte order of the 16-bit and 32-bit fields changes. Capture and
// receive configuration share this part, so a change of its length moves the point where both
// continue.
constexpr std::array<FieldCopy, 6> kFilterLayout = {Raw(0, 24, 24),  Be16(24, 48, 4), Be32(32, 56, 2),
                                                    Raw(40, 64, 16), Be16(56, 80, 4), Be32(64, 88, 6)};
// The filter part ends at 111, so the mark follows at 112 and the row's length is 114.
constexpr auto kRxConfigLayout = Join(kFilterLayout, std::array{Mark(112)});
// Continues where the filter part stops, in the block as in the packet: four words from 88 go to
// 112 through 127, four 16-bit values from 104 go to 128 through 135, and the mark follows.
constexpr auto kCaptureLayout = Join(kFilterLayout, std::array{Be32(88, 112, 4), Be16(104, 128, 4), Mark(136)});

// Short names for the table's later columns. The row enum and the export macros discard those
// columns, so the table needs these names just where kGroupRows is built.
constexpr GroupHeaderRule kHeld = GroupHeaderRule::kHeldMember;
constexpr GroupHeaderRule kAny = GroupHeaderRule::kAnyMember;
constexpr GroupMembers kHeldMembers = GroupMembers::kHeld;
constexpr GroupMembers kEveryMember = GroupMembers::kEvery;
constexpr SideEffect kNone = SideEffect::kNone;
constexpr SideEffect kResetTxEnds = SideEffect::kResetTxEnds;
constexpr SideEffect kPauseAfter = SideEffect::kPauseAfter;

// X(row, names, parameters, arguments, command, sub-command, header rule, members, length,
//   payload, conversion, side effect). A row's names are one operation.
#define QO_GROUP_COMMANDS(X)                                                                                          \
  X(StopTx, (StopTxPkt, KdStopTxPkt), (uint8_t key), (key), 0x05, 0, kHeld, kHeldMembers, 26, kMarkOnly, nullptr,     \
    kNone)                                                                                                            \
  X(PauseTx, (PauseTxPkt, KdPauseTxPkt), (uint8_t key), (key), 0x06, 0, kHeld, kHeldMembers, 26, kMarkOnly, nullptr,  \
    kNone)                                                                                                            \
  X(ResumeTx, (ResumeTxPkt, KdResumeTxPkt), (uint8_t key), (key), 0x07, 0, kHeld, kHeldMembers, 26, kMarkOnly,        \
    nullptr, kNone)                                                                                                   \
  X(StopCapture, (StopRxCapture, KdStopRxCapture, KdStopCapture), (uint8_t key), (key), 0x09, 0, kHeld, kHeldMembers, \
    26, kMarkOnly, nullptr, kNone)                                                                                    \
  X(StopCounters, (StopCounterStatistics, KdStopCounterStatistics), (uint8_t key), (key), 0x0B, 0, kHeld,             \
    kHeldMembers, 26, kMarkOnly, nullptr, kNone)                                                                      \
  X(ReadCounters, (ReadCounterStatistics, KdReadCounterStatistics), (uint8_t key), (key), 0x0C, 0, kHeld,             \
    kHeldMembers, 26, kMarkOnly, nullptr, kNone)                                                                      \
  X(ClearCounters, (ClearCounterStatistics, KdClearCounterStatistics), (uint8_t key), (key), 0x0D, 0, kHeld,          \
    kHeldMembers, 26, kMarkOnly, nullptr, kNone)                                                                      \
  X(LinkStatus, (LinkStatus, KdLinkStatus), (uint8_t key), (key), 0x0F, 0, kAny, kEveryMember, 26, kMarkOnly,         \
    nullptr, kNone)                                                                                                   \
  X(StopTrigger, (StopTriggerCounter), (uint8_t key), (key), 0x1D, 0, kHeld, kHeldMembers, 26, kMarkOnly, nullptr,    \
    kNone)                                                                                                            \
  X(StopAutoArp, (StopAutoARPReply, KdStopAutoARPReply), (uint8_t key), (key), 0x22, 0, kHeld, kHeldMembers, 26,      \
    kMarkOnly, nullptr, kNone)                                                                                        \
  X(StopStreams, (KdStopStreamCounter), (uint8_t key), (key), 0x2D, 0, kHeld, kHeldMembers, 26, kMarkOnly, nullptr,   \
    kNone)                                                                                                            \
  X(ReadStreams, (KdReadStreamCounter), (uint8_t key), (key), 0x2E, 0, kHeld, kHeldMembers, 26, kMarkOnly, nullptr,   \
    kNone)                                                                                                            \
  X(ClearAllStreams, (KdClearAllStreamCounter), (uint8_t key), (key), 0x2F, 0, kHeld, kHeldMembers, 26, kMarkOnly,    \
    nullptr, kNone)                                                                                                   \
  X(ClearTxStreams, (KdClearTxStreamCounter), (uint8_t key), (key), 0x2F, 1, kHeld, kHeldMembers, 26, kMarkOnly,      \
    nullptr, kNone)                                                                                                   \
  X(ClearRx0Streams, (KdClearRx0StreamCounter), (uint8_t key), (key), 0x2F, 2, kHeld, kHeldMembers, 26, kMarkOnly,    \
    nullptr, kNone)                                                                                                   \
  X(ClearRx1Streams, (KdClearRx1StreamCounter), (uint8_t key), (key), 0x2F, 3, kHeld, kHeldMembers, 26, kMarkOnly,    \
    nullptr, kNone)                                                                                                   \
  X(ClearLatencyStreams, (KdClearLatencyStreamCounter), (uint8_t key), (key), 0x2F, 4, kHeld, kHeldMembers, 26,       \
    kMarkOnly, nullptr, kNone)                                                                                        \
  X(GetTrailer, (GetRxXTrailer), (uint8_t key), (key), 0x1B, 0, kHeld, kHeldMembers, 24, kMarkOnly, nullptr, kNone)   \
  X(BoardStatus, (BoardStatus, KdBoardStatus), (uint8_t key), (key), 0x10, 0, kAny, kEveryMember, 24, kNoPayload,     \
    nullptr, kNone)                                                                                                   \
  X(MptStopLearning, (MPTStopLearning), (uint8_t key), (key), 0x32, 0, kHeld, kHeldMembers, 24, kNoPayload, nullptr,  \
    kNone)                                                                                                            \
  X(MptStartTest, (MPTStartTest), (uint8_t key), (key), 0x33, 0, kHeld, kHeldMembers, 24, kNoPayload, nullptr, kNone) \
  X(MptStopTest, (MPTStopTest), (uint8_t key), (key), 0x34, 0, kHeld, kHeldMembers, 24, kNoPayload, nullptr, kNone)   \
  X(ConnectRefresh, (ConnectRefresh), (void), (0), 0x01, 0, kHeld, kHeldMembers, 20, kNoPayload, nullptr, kNone)      \
  X(FillTx, (FillTxPkt), (uint8_t key), (key), 0x03, 0, kHeld, kHeldMembers, 124, kNoPayload, nullptr, kNone)         \
  X(Ping, (Ping), (uint8_t key), (key), 0x14, 0, kHeld, kHeldMembers, 124, kNoPayload, nullptr, kNone)                \
  X(StartAutoArp, (StartAutoARPReply), (uint8_t key), (key), 0x21, 0, kHeld, kHeldMembers, 124, kNoPayload, nullptr,  \
    kNone)                                                                                                            \
  X(PingSend, (Ping_Send), (uint8_t key), (key), 0x14, 1, kHeld, kHeldMembers, 126, kMarkOnly, nullptr, kNone)        \
  X(Pingv6Send, (Pingv6_Send), (uint8_t key), (key), 0x14, 4, kHeld, kHeldMembers, 126, kMarkOnly, nullptr, kNone)    \
  X(EepromRead, (Kd93C56_Read), (uint8_t key), (key), 0xE0, 0, kHeld, kHeldMembers, 42, kEepromReadLayout, nullptr,   \
    kNone)                                                                                                            \
  X(MptStartLearning, (MPTStartLearning), (uint8_t key), (key), 0x31, 0, kHeld, kHeldMembers, 24, kAuthorizeLayout,   \
    AuthorizePayload, kNone)                                                                                          \
  X(MediaType, (MediaType), (uint8_t key, uint16_t code, uint16_t unused), (key, code, unused), 0x02, 0, kHeld,       \
    kHeldMembers, 30, kMediaLayout, MediaCapability, kNone)                                                           \
  X(KdMediaType, (KdMediaType), (uint8_t key, uint32_t value, uint8_t kind), (key, value, kind), 0x02, 0, kHeld,      \
    kHeldMembers, 30, kKdMediaLayout, MediaFamilyCode, kNone)                                                         \
  X(VornMediaType, (Vorn_MediaType), (uint8_t key, uint16_t value, uint16_t mask), (key, value, mask), 0x02, 0,       \
    kHeld, kHeldMembers, 30, kMediaLayout, VornMask, kNone)                                                           \
  X(StartTx, (StartTxPkt), (uint8_t key, uint16_t mode), (key, mode), 0x04, 0, kHeld, kHeldMembers, 30,               \
    kWordThenMark, StartMode, kResetTxEnds)                                                                           \
  X(StopCaptureNext, (KdStopRxCaptureNext), (uint8_t key, uint32_t value), (key, value), 0x09, 1, kHeld,              \
    kHeldMembers, 30, kWordThenMark, nullptr, kNone)                                                                  \
  X(StartCounters, (StartCounterStatistics), (uint8_t key, uint16_t interval), (key, interval), 0x0A, 0, kHeld,       \
    kHeldMembers, 31, kWordThenMark, CounterInterval, kNone)                                                          \
  X(KdStartCounters, (KdStartCounterStatistics), (uint8_t key, uint16_t interval), (key, interval), 0x0A, 0, kHeld,   \
    kHeldMembers, 31, kKdCounterLayout, CounterInterval, kNone)                                                       \
  X(WritePhy, (WritePhy), (uint8_t key, uint16_t reg, uint16_t value), (key, reg, value), 0x11, 0, kHeld,             \
    kHeldMembers, 30, kWritePhyLayout, nullptr, kPauseAfter)                                                          \
  X(ReadPhy, (ReadPhy), (uint8_t key, uint16_t reg), (key, reg), 0x12, 0, kHeld, kHeldMembers, 28, kReadPhyLayout,    \
    nullptr, kNone)                                                                                                   \
  X(DebugWrite, (DBGWrite), (uint8_t key, uint32_t address, uint32_t value), (key, address, value), 0x15, 0, kHeld,   \
    kHeldMembers, 32, kTwoWords, nullptr, kNone)                                                                      \
  X(DebugRead, (DBGRead), (uint8_t key, const uint32_t* value), (key, value), 0x16, 0, kHeld, kHeldMembers, 28,       \
    kHostWord, nullptr, kNone)                                                                                        \
  X(SetTimeStamp, (SetTimeStamp), (uint8_t key, uint32_t timeStamp), (key, timeStamp), 0x19, 0, kHeld, kHeldMembers,  \
    28, kOneWord, nullptr, kNone)                                                                                     \
  X(SetTrailer, (SetRxXTrailer), (uint8_t key, uint32_t value, uint16_t second), (key, value, second), 0x1A, 0,       \
    kHeld, kHeldMembers, 28, kTrailerLayout, TrailerFlags, kNone)                                                     \
  X(KdSetTrailer, (KdSetRxXTrailer), (uint8_t key, uint16_t first, uint32_t second, uint32_t third),                  \
    (key, first, second, third), 0x1A, 0, kHeld, kHeldMembers, 38, kKdTrailerLayout, nullptr, kNone)                  \
  X(SetLoopBack, (SetLoopBack), (uint8_t key, uint16_t loopBack), (key, loopBack), 0x1F, 0, kHeld, kHeldMembers, 28,  \
    kLoopBackLayout, LowByteFirst, kNone)                                                                             \
  X(PauseControl, (PauseControl), (uint8_t key, uint16_t onOff), (key, onOff), 0x23, 0, kHeld, kHeldMembers, 25,      \
    kOnOffLayout, OnOff, kNone)                                                                                       \
  X(StartStreams, (KdStartStreamCounter), (uint8_t key, uint32_t value), (key, value), 0x2C, 0, kHeld, kHeldMembers,  \
    31, kWordThenMark, Low16, kNone)                                                                                  \
  X(LldpSend, (KdLLDP_Send), (uint8_t key, uint32_t first, uint32_t second), (key, first, second), 0x94, 1, kHeld,    \
    kHeldMembers, 34, kLldpSendLayout, nullptr, kNone)                                                                \
  X(KdTxConfig, (KdFillTxPkt_TxConfig), (uint8_t key, GROUP_TXCONFIG_T record), (key, kNoAddress, record), 0x03, 2,   \
    kHeld, kHeldMembers, 114, kTxConfigLayout, TxConfigModeByte, kNone)                                               \
  X(KdStartTx, (KdStartTxPkt), (uint8_t key, GROUP_STARTTX_T record), (key, kNoAddress, record), 0x04, 0, kHeld,      \
    kHeldMembers, 46, kStartTxLayout, StartTxValue, kResetTxEnds)                                                     \
  X(KdStreamCounter, (KdSetStreamCounter), (uint8_t key, GROUP_STREAMCOUNTER_T record), (key, kNoAddress, record),    \
    0x2B, 0, kHeld, kHeldMembers, 680, kStreamCounterLayout, nullptr, kNone)                                          \
  X(PortConfig, (PortConfig), (uint8_t key, GROUP_PORTCONFIG_T record), (key, record), 0x93, 0, kHeld, kHeldMembers,  \
    96, kPortConfigLayout, nullptr, kNone)                                                                            \
  X(LldpConfig, (KdLLDP_Config), (uint8_t key, GROUP_LLDPCONFIG_T record), (key, record), 0x94, 0, kHeld,             \
    kHeldMembers, 170, kLldpConfigLayout, nullptr, kNone)                                                             \
  X(StartTrigger, (StartTriggerCounter), (uint8_t key, GROUP_TRIGGERCOUNTER_T record), (key, record), 0x1C, 0, kHeld, \
    kHeldMembers, 78, kTriggerLayout, nullptr, kNone)                                                                 \
  X(StartCapture, (KdStartCapture), (uint8_t key, GROUP_CAPTURE_T record), (key, record), 0x08, 0, kHeld,             \
    kHeldMembers, 252, kCaptureLayout, nullptr, kNone)                                                                \
  X(RxConfig, (KdRxConfiguration_SetSDFR), (uint8_t key, GROUP_RXCONFIG_T record), (key, record), 0x50, 0, kHeld,     \
    kHeldMembers, 114, kRxConfigLayout, nullptr, kNone)

// Expanded from the same table as kGroupRows, so an enumerator is the index of its row: kRowStopTx
// is 0, kRowPauseTx is 1. Rows can be added or moved without updating either by hand.
enum GroupRowId : std::size_t {
#define QO_GROUP_ROW_ID(row, ...) kRow##row,
  QO_GROUP_COMMANDS(QO_GROUP_ROW_ID)
#undef QO_GROUP_ROW_ID
};

// Keeps the columns needed at run time and drops names, parameters and arguments, which serve the
// exported functions. The rows are constant and each call converts its own Arguments, so calls
// share no changing state through this table.
constexpr GroupRow kGroupRows[] = {
#define QO_GROUP_ROW(row, names, params, args, command, subcommand, rule, members, length, payload, prepare, effect) \
  GroupRow{{command, subcommand, rule, members}, length, payload, prepare, effect},
    QO_GROUP_COMMANDS(QO_GROUP_ROW)
#undef QO_GROUP_ROW
};

// Returns RunGroupCommand's result, or 0 when a null pointer was passed. The payload work is
// handed over as a callback, which writes into the packet it is given and answers with the length,
// or with nullopt to refuse the command.
std::uint32_t RunRow(const GroupRow& row, std::uint8_t key, Arguments& args) {
  if (args.refused) return 0;
  const std::uint32_t result = RunGroupCommand(row.frame, key, [&](std::uint8_t* packet) -> std::optional<std::uint32_t> {
    std::uint32_t length = row.length;
    // The conversion must come before EncodeFields, which reads the same block. It gets a local
    // copy of the length, so the row itself stays unchanged.
    if (row.prepare != nullptr && !row.prepare(args, length)) return std::nullopt;
    EncodeFields(args.bytes.data(), row.payload, packet);
    // Done before the length is returned, and so before the packet can go out; a reset after
    // sending could wipe the end event of the transmission just started. A refused conversion
    // returns earlier and leaves the events as they were.
    if (row.effect == kResetTxEnds) ResetGroupTxEndEvents(key);
    return length;
  });
  // A result of 0 skips the wait. WritePhy is the row that asks for this pause.
  if (result != 0 && row.effect == kPauseAfter) SleepUnlessAborted(timing::kGroupPhyWritePause.Ms());
  return result;
}

// Because Row is a template argument, naming a row that does not exist fails at compile time. The
// key travels beside the block and is not packed, so the source offsets in the layouts start with
// the argument after it.
template <GroupRowId Row, typename... Rest>
std::uint32_t RunGroupRow(std::uint8_t key, const Rest&... rest) {
  // The comma fold below runs left to right, so the block's order is that of the table's argument
  // list; the offsets used by conversions and layouts depend on it.
  Arguments args;
  (args.Append(rest), ...);
  return RunRow(kGroupRows[Row], key, args);
}

}  // namespace

}  // namespace qo::api

using qo::api::kNoAddress;

extern "C" {

// The table's args column keeps its parentheses and so becomes the argument list of the call:
// Qo_PauseControl calls RunGroupRow for kRowPauseControl with key and onOff. ConnectRefresh has no
// parameters and passes a literal 0 as its key.
#define QO_GROUP_EXPORT(row, params, args, name) \
  QOAPI_EXPORT uint32_t Qo_##name params { return qo::api::RunGroupRow<qo::api::kRow##row> args; }
#define QO_GROUP_EXPORT_1(row, params, args, a) QO_GROUP_EXPORT(row, params, args, a)
// Exports the first name and leaves the rest to the macro one step smaller, since the preprocessor
// does not expand a macro inside its own expansion.
#define QO_GROUP_EXPORT_2(row, params, args, a, ...) \
  QO_GROUP_EXPORT(row, params, args, a) QO_GROUP_EXPORT_1(row, params, args, __VA_ARGS__)
#define QO_GROUP_EXPORT_3(row, params, args, a, ...) \
  QO_GROUP_EXPORT(row, params, args, a) QO_GROUP_EXPORT_2(row, params, args, __VA_ARGS__)
// Yields its fourth argument. The names in front push the list along: one name brings
// QO_GROUP_EXPORT_1 to fourth place, two bring QO_GROUP_EXPORT_2 and three QO_GROUP_EXPORT_3. A
// fourth name would be picked itself, so a row with four names needs another export macro and a
// longer list here.
#define QO_GROUP_PICK(_1, _2, _3, chosen, ...) chosen
// The trailing word unused keeps the variadic part of QO_GROUP_PICK from being empty when a row
// has a single name.
#define QO_GROUP_EACH_NAME(row, params, args, ...)                                                  \
  QO_GROUP_PICK(__VA_ARGS__, QO_GROUP_EXPORT_3, QO_GROUP_EXPORT_2, QO_GROUP_EXPORT_1, unused)(row, params, args, \
                                                                                             __VA_ARGS__)
// Strips the parentheses around a row's names, so that (StopTxPkt, KdStopTxPkt) arrives in
// QO_GROUP_EACH_NAME as two names and not as one.
#define QO_GROUP_NAMES(...) __VA_ARGS__
// The columns after args fall into the variadic part and are dropped. The args column is expanded
// outside the namespace, which is why kNoAddress needs the using declaration above.
#define QO_GROUP_DEFINE(row, names, params, args, ...) QO_GROUP_EACH_NAME(row, params, args, QO_GROUP_NAMES names)
// Defines one exported function per name. Qo_StopRxCapture, Qo_KdStopRxCapture and
// Qo_KdStopCapture, for example, get the same body and run the same row, so a change to that row
// changes all three.
QO_GROUP_COMMANDS(QO_GROUP_DEFINE)
#undef QO_GROUP_DEFINE
#undef QO_GROUP_NAMES
#undef QO_GROUP_EACH_NAME
#undef QO_GROUP_PICK
#undef QO_GROUP_EXPORT_3
#undef QO_GROUP_EXPORT_2
#undef QO_GROUP_EXPORT_1
#undef QO_GROUP_EXPORT

}
